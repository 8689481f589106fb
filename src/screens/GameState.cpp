/*
 * Carries a screen through its showings by changing its panel, its backdrop and the active flag of
 * its own object. Init must run first, because it saves the panel anchors and backdrop alpha that
 * the transitions later restore or scale from. With a panel, an animated exit runs onExit and
 * turns the canvas off only when its tween completes.
 */
#include "screens/GameState.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/PointerHandler.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

namespace tt {
namespace {

// Takes every press that lands on the entry guard, so none reaches a handler under it.
class EntryGuard final : public eng::Component, public eng::PointerHandler {};

void Invoke(const std::vector<std::function<void()>>& list) {
  // Calling an empty std::function throws, so unset entries are skipped.
  for (const auto& fn : list)
    if (fn) fn();
}

}  // namespace

void GameState::Init() {
  _canvas = &gameObject();
  if (moveablePanel) _panelAnchors = PanelSlide::Save(*moveablePanel);
  if (background) _backdropAlpha = background->color.a;
  Invoke(onInit);
}

bool GameState::CanvasEnabled() const { return _canvas ? _canvas->activeSelf() : gameObject().activeSelf(); }

void GameState::SetCanvasEnabled(bool enabled) {
  eng::GameObject* c = _canvas ? _canvas : &gameObject();
  c->SetActive(enabled);
}

const std::string& GameState::Name() const { return gameObject().name(); }

void GameState::SetEntering(bool on) {
  eng::GameObject* guard = _entryGuard.get();
  // Lowering a guard that was never raised returns without building one.
  if (!guard && !on) return;
  if (!guard) {
    guard = &scene().CreateGameObject("EntryGuard", &gameObject().transform());
    guard->AddComponent<eng::RectTransform>().Stretch();
    auto& catcher = guard->AddComponent<eng::Image>();
    catcher.color = glm::vec4(0.f);
    guard->AddComponent<EntryGuard>();
    _entryGuard = guard;
  }
  if (on) guard->transform().SetAsLastSibling();  // above children added since
  guard->SetActive(on);
}

bool GameState::entering() const {
  const eng::GameObject* guard = _entryGuard.get();
  return guard && guard->activeSelf();
}

void GameState::OnEnter(bool isAnim) {
  Invoke(onEnter);
  if (!moveablePanel) return;
  if (isAnim) {
    // Scaled from the saved alpha, not the current one, so repeated entries do not compound: a
    // saved 0.5 gives 0.49 each time.
    if (background) background->color.a = _backdropAlpha * kBackdropAlpha;
    // An exit tween still running would fight this one and, on completing, switch the reopened
    // canvas off.
    eng::Tweens::Kill(moveablePanel->transform());
    moveablePanel->transform().SetLocalScale(glm::vec3(kPanelScaleOut));
    eng::Tweens::Scale(moveablePanel->transform(), 1.f, durationIn).SetUnscaled();
  } else {
    PanelSlide::Restore(*moveablePanel, _panelAnchors);
  }
}

void GameState::OnExit(bool isAnim) {
  if (!moveablePanel) {
    if (isAnim) {
      Invoke(onExit);
      SetCanvasEnabled(false);
    }
    return;
  }
  if (isAnim) {
    eng::Tweens::Kill(moveablePanel->transform());
    // The screen may be destroyed before the tween ends, so completion goes through a weak
    // reference and does nothing once the screen is gone.
    eng::Tweens::Scale(moveablePanel->transform(), kPanelScaleOut, durationOut)
        .SetUnscaled()
        .OnComplete([self = eng::WeakRef<GameState>(this)] {
          GameState* s = self.get();
          if (!s) return;
          Invoke(s->onExit);
          s->SetCanvasEnabled(false);
        });
  } else {
    PanelSlide::Restore(*moveablePanel, _panelAnchors);
  }
}

void GameState::GoBack() {
  if (!moveablePanel) return;
  eng::UiTweens::Anchors(*moveablePanel, _panelAnchors.min, _panelAnchors.max, kGoBackDuration)
      .SetEase(eng::Ease::OutBack)
      .SetUnscaled();
}

}  // namespace tt
