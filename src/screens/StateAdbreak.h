#pragma once
// StateAdbreak: the ad break of play ("StateAdbreak"): a one-second bar fills, the popup
// closes and an interstitial ("AdBreak", no loading view) is shown; whatever the ads facade
// answers (shown, refused, failed), `callback` runs — the board sets it to give touch back.
//
//   StateAdbreak::callback = [] { enableTouch(); };
//   StateManager::I()->LoadPopup(ScreenNames::Adbreak);
//
// Build also fills the level controller's ad-break hooks (GameManager::Ads): a break is due
// when both the ad-break and the normal interstitial pacing allow one, and it opens only
// while an interstitial is ready; the ad-break clock pauses, resumes and resets with them.
// The back key does nothing here.
#include <functional>

#include "screens/GameState.h"

namespace eng {
class Image;
class Scene;
}  // namespace eng

namespace tt {

class StateAdbreak : public GameState {
 public:
  static constexpr const char* kPlacement = "AdBreak";
  static constexpr const char* kSound = "meow_adbreak";
  static constexpr float kSoundVolume = 0.5f;
  static constexpr float kFillSeconds = 1.f;

  // Set by the caller before opening; run once after the advertisement.
  static inline std::function<void()> callback;

  static StateAdbreak& Build(eng::Scene& scene);

  void OnEnter(bool isAnim) override;
  void OnExit(bool isAnim) override { GameState::OnExit(isAnim); }
  void GoBack() override { GameState::GoBack(); }
  void OnKeyBack() override {}

  eng::Image* Fill = nullptr;

  // The break's interstitial ("AdBreak", no loading view); whatever it does, `callback` runs.
  static void ShowBreakAd();

 private:
  void OnFillComplete();
  static void RunCallback();
};

}  // namespace tt
