#pragma once
// StateNewPackProgress: the pack progress popup ("NewPackProgress"), opened after a win that
// completes the levels the next object pack needs. It shows the bar one step short, unlocks
// the pack at once (PackProgress::UnlockIfDue: the catalogue features it from the next
// level), fills the bar to the full step, and 2.2 s after entering makes way for "NewPack",
// which opens once this popup has left (durationOut later), so the two never overlap.
//
//   StateNewPackProgress::Build(scene);
//   StateManager::I()->LoadPopup(ScreenNames::NewPackProgress);
//
// The back key does nothing here; the popup has no buttons.
#include <string>

#include "screens/GameState.h"

namespace eng {
class CanvasGroup;
class Image;
class RectTransform;
class Scene;
class Text;
}  // namespace eng

namespace tt {

class StateNewPackProgress : public GameState {
 public:
  static constexpr float kGrowTime = 0.3f, kFadeDelay = 0.3f, kFadeTime = 0.3f;
  static constexpr float kFillDelay = 1.f, kFillTime = 1.f;
  static constexpr float kNextPopupDelay = 2.2f;
  static constexpr float kBarHeight = 150.f, kBarWidth = 760.f;

  static StateNewPackProgress& Build(eng::Scene& scene);

  void OnEnter(bool isAnim) override;
  void OnExit(bool isAnim) override { GameState::OnExit(isAnim); }
  void OnKeyBack() override {}

  // The pack this showing unlocked, "" when none was due.
  const std::string& unlockedPack() const { return _unlocked; }
  float shownFraction() const { return _shown; }

 private:
  void ShowFraction(float fraction);

  std::string _unlocked;
  float _shown = 0.f;
  eng::RectTransform* _bar = nullptr;
  eng::CanvasGroup* _barContent = nullptr;
  eng::Image* _fill = nullptr;
  eng::Text* _percent = nullptr;
  eng::Text* _caption = nullptr;
};

}  // namespace tt
