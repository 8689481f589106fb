/*
 * Plays a timed popup in which a progress bar grows open, fills from the old to the new pack
 * progress and then gives way to the NewPack popup. Build creates the widgets and stores the
 * pointers that OnEnter relies on, so it has to run first. OnEnter reads the progress, sets the
 * starting picture, does the unlock and leaves the rest to tweens and delayed calls. Those
 * callbacks hold weak references and look the popup up again when they fire.
 */
#include "screens/StateNewPackProgress.h"

#include "board/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "progression/NewPackController.h"
#include "progression/PackProgress.h"
#include "screens/PopupParts.h"
#include "common/ScreenNames.h"
#include "screens/StateManager.h"
#include "widgets/UiKit.h"

namespace tt {
namespace {

constexpr glm::vec2 kPanelSize{900, 760};

}  // namespace

StateNewPackProgress& StateNewPackProgress::Build(eng::Scene& scene) {
  UiKit::Popup frame = UiKit::PopupFrame(scene, ScreenNames::NewPackProgress, "New Toys", kPanelSize);
  auto& s = frame.root->gameObject().AddComponent<StateNewPackProgress>();
  s.moveablePanel = frame.panel;
  s.background = frame.backdrop;
  eng::Transform& panel = frame.panel->transform();

  PopupParts::Medallion(scene, panel, "gift", UiKit::kRibbon, {0, 140}, 260);
  s._caption = &UiKit::Label(scene, panel, "Caption", "", 46, UiKit::kInk, {0, -50}, {780, 70});
  s._caption->shadowColor.a = 0.f;

  // The bar grows open from nothing; its fill and text fade in once it has.
  s._bar = &UiKit::Rect(scene, "Progress", &panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -200}, {kBarWidth, kBarHeight});
  UiKit::Panel(*s._bar, UiKit::Hex(0x3A2E7A), kBarHeight * 0.5f, 8, UiKit::kWhite).raycastTarget = false;
  s._barContent = &s._bar->gameObject().AddComponent<eng::CanvasGroup>();
  auto& fill = UiKit::Rect(scene, "Fill", &s._bar->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                           {kBarWidth - 28, kBarHeight - 28});
  // The fill is 28 units smaller than the bar both ways, leaving a 14 unit rim: 732 x 122 inside
  // 760 x 150, with a corner radius of 61.
  s._fill = &UiKit::Panel(fill, UiKit::kGreen, (kBarHeight - 28) * 0.5f);
  s._fill->raycastTarget = false;
  s._fill->type = eng::Image::Type::Filled;
  s._fill->fillMethod = eng::FillMethod::Horizontal;
  s._percent = &UiKit::Label(scene, s._bar->transform(), "Text", "0%", 72, UiKit::kWhite);
  s._percent->outlineWidth = 4.f;
  s._percent->outlineColor = UiKit::kInk;
  return s;
}

// Sets the bar, the percent text and shownFraction() together, so they agree at the start and at
// each step of the fill tween.
void StateNewPackProgress::ShowFraction(float fraction) {
  _shown = fraction;
  _fill->fillAmount = fraction;
  _percent->SetText(PackProgress::PercentText(fraction));
}

void StateNewPackProgress::OnEnter(bool isAnim) {
  // Both values come from before the unlock, which resets the progress.
  const PackProgress::Fraction f = PackProgress::Progress();
  // Taken before UnlockIfDue and captured by value below. With 2 packs unlocked this is 3, and the
  // closing caption still says 3 after the unlock has raised the count.
  const int next = NewPackController::GetTotalPackUnlocked() + 1;
  _caption->SetText(next <= static_cast<int>(NewPackController::packNames.size())
                        ? "Toy box " + std::to_string(next) + " is almost yours!"
                        : "Every toy box is open!");
  ShowFraction(f.from);
  GameState::OnEnter(isAnim);

  // Stops a size tween left from an earlier showing, which would otherwise compete with the new
  // one for the bar's height.
  eng::Tweens::Kill(*_bar);
  _bar->sizeDelta = {kBarWidth, 0.f};
  eng::UiTweens::SizeDelta(*_bar, {kBarWidth, kBarHeight}, kGrowTime).SetUnscaled().SetEase(eng::Ease::OutBack);
  _barContent->alpha = 0.f;
  eng::UiTweens::Fade(*_barContent, 1.f, kFadeTime).SetDelay(kFadeDelay).SetUnscaled();

  GameManager* gm = GameManager::I();
  // The unlock does not wait for the animation, so closing the popup early cannot lose it. Below a
  // full step _unlocked becomes empty, which also clears the name from an earlier showing.
  _unlocked = f.to >= 1.f ? PackProgress::UnlockIfDue(gm ? gm->CurrentLevelIndex() : 0) : std::string();

  auto self = eng::WeakRef<StateNewPackProgress>(this);
  // The fill runs from 1 s to 2 s after entering, so the "unlocked" caption stands for about 0.2 s
  // before the popup starts to leave at 2.2 s.
  eng::Tweens::Float(f.from, f.to, kFillTime, [self](float v) {
    if (StateNewPackProgress* p = self.get()) p->ShowFraction(v);
  }).SetDelay(kFillDelay).SetUnscaled().SetTarget(*this).OnComplete([self, next] {
    StateNewPackProgress* p = self.get();
    if (p && !p->_unlocked.empty()) p->_caption->SetText("Toy box " + std::to_string(next) + " unlocked!");
  });
  eng::Tweens::DelayedCall(kNextPopupDelay, [self] {
    StateNewPackProgress* p = self.get();
    StateManager* sm = StateManager::I();
    // If another popup has come on top or this one has already gone, the handover is dropped, so
    // ExitPopUp cannot close a different popup.
    if (!p || !sm || sm->TopPopup() != p) return;
    sm->ExitPopUp();
    // The toys' stage replaces the whole screen: it comes once this panel has gone, never
    // under it while it leaves.
    eng::Tweens::DelayedCall(p->durationOut, [self] {
      StateNewPackProgress* q = self.get();
      StateManager* m = StateManager::I();
      // Checked again because the state may have changed during the exit. This popup may still
      // count as the top one here; a different one cancels the handover.
      if (!q || !m || (m->TopPopup() && m->TopPopup() != q)) return;
      m->LoadPopup(ScreenNames::NewPack);
    }, true);
  }, true);
}

}  // namespace tt
