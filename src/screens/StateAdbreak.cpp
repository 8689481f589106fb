/*
 * Builds the ad-break popup and runs it as a chain: entering starts the bar's tween, the tween's
 * end closes the popup and asks for the interstitial, and the ad's answer runs the stored
 * callback. The callback is static and shared, so it has to be set before the popup opens. The
 * last two steps are static as well and need no live popup.
 */
#include "screens/StateAdbreak.h"

#include "ads/AdsLimitType.h"
#include "ads/AdsLimiter.h"
#include "ads/AdsManager.h"
#include "audio/Sfx.h"
#include "board/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/core/StaticState.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "screens/PopupParts.h"
#include "common/ScreenNames.h"
#include "screens/StateManager.h"
#include "widgets/UiKit.h"

namespace tt {
namespace {

constexpr glm::vec2 kPanelSize{820, 760};
constexpr glm::vec2 kBarSize{600, 60};

// The callback is a static that can hold captures of a finished scene's objects, so the registered
// reset drops it.
const bool registered = eng::StaticState::Register([] { StateAdbreak::callback = nullptr; });

}  // namespace

StateAdbreak& StateAdbreak::Build(eng::Scene& scene) {
  (void)registered;
  UiKit::Popup frame = UiKit::PopupFrame(scene, ScreenNames::Adbreak, "Ad Break", kPanelSize);
  auto& s = frame.root->gameObject().AddComponent<StateAdbreak>();
  s.moveablePanel = frame.panel;
  s.background = frame.backdrop;
  eng::Transform& panel = frame.panel->transform();

  PopupParts::Medallion(scene, panel, "tv", UiKit::kViolet, {0, 170}, 220);
  auto& line = UiKit::Label(scene, panel, "Message", "Back to the tray in a moment!", 46, UiKit::kInk,
                            {0, -20}, {740, 70});
  line.shadowColor.a = 0.f;
  auto& bar = UiKit::Rect(scene, "Bar", &panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -170}, kBarSize);
  UiKit::Panel(bar, UiKit::Hex(0x2B1F5C, 0.25f), kBarSize.y * 0.5f, 5, UiKit::kWhite).raycastTarget = false;
  // Taking 14 off both sides of the 600 x 60 bar gives a 586 x 46 fill, 7 units in from each edge,
  // with a matching end radius of 23.
  auto& fillRt = UiKit::Rect(scene, "Fill", &bar.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kBarSize - 14.f);
  s.Fill = &UiKit::Panel(fillRt, UiKit::kGreen, (kBarSize.y - 14.f) * 0.5f);
  s.Fill->raycastTarget = false;
  s.Fill->type = eng::Image::Type::Filled;
  s.Fill->fillMethod = eng::FillMethod::Horizontal;
  s.Fill->fillAmount = 0.f;
  return s;
}

void StateAdbreak::OnEnter(bool isAnim) {
  Sfx::Play(kSound, kSoundVolume);
  if (Fill) {
    // The same popup is entered again for later breaks, so a tween left from an earlier showing
    // must not keep writing to the bar.
    eng::Tweens::Kill(Fill->gameObject());
    Fill->fillAmount = 0.f;
    // The delay lets the entry animation end before the bar moves, and unscaled time keeps it
    // filling when the game's time scale is 0.
    eng::UiTweens::FillAmount(*Fill, 1.f, kFillSeconds)
        .SetDelay(durationIn)
        .SetUnscaled()
        .OnComplete([ref = eng::WeakRef<StateAdbreak>(this)] {
          if (StateAdbreak* p = ref.get()) p->OnFillComplete();
        });
  }
  GameState::OnEnter(isAnim);
}

void StateAdbreak::OnFillComplete() {
  // ExitPopUp takes no argument, so the popup first checks that it is on top. The ad step follows
  // either way, because the callback depends on it.
  if (StateManager* sm = StateManager::I(); sm && sm->TopPopup() == this) sm->ExitPopUp();
  ShowBreakAd();
}

void StateAdbreak::ShowBreakAd() {
  AdsManager* ads = AdsManager::I();
  if (!ads) {
    RunCallback();
    return;
  }
  // The lambda captures nothing and ignores the result, so the answer can arrive after this popup
  // is gone.
  ads->ShowInterstitial([](bool) { RunCallback(); }, kPlacement, false);
}

void StateAdbreak::RunCallback() {
  // Taken first: the callback may open the next break.
  std::function<void()> run = std::move(callback);
  // A moved-from std::function has an unspecified value, so it is cleared explicitly; a second
  // answer then finds nothing to run.
  callback = nullptr;
  if (run) run();
}

}  // namespace tt
