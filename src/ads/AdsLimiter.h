#pragma once
// AdsLimiter: interstitial pacing, class-wide. Two stopwatches in scaled game seconds: the
// general clock (time since the last full-screen ad anywhere; always runs) and the ad-break
// clock (active play since the last full-screen ad or level start; runs only while the
// level controller lets it). Screens and the board ask before they offer an interstitial;
// the ads facade asks again before it shows one.
//
//   if (tt::AdsLimiter::CanShowInter(tt::AdsLimitType::Normal)) offer();
//   tt::AdsLimiter::ResetLimitInter(tt::AdsLimitType::AdBreak);   // a level started
//   tt::AdsLimiter::OnUpdate();                                    // AdsManager, each frame
//
// The two thresholds are replaced from remote values ("TimeBetween2IntersGameplay",
// "TimeBetween2IntersGeneral") when the remote-values manager has read them (its hook
// OnAdIntervalsRead, filled where the service objects are built). Nothing is saved: a new run
// starts both clocks at zero. Main thread only.
#include <optional>

#include "ads/AdsLimitType.h"

namespace tt {

class AdsLimiter {
 public:
  static constexpr float kDefaultAdBreakTime = 100.f;
  static constexpr float kDefaultAdInterTime = 30.f;
  static constexpr int kDefaultLevelStartShowInter = 2;

  static float& AdBreakTime();
  static float& AdInterTime();
  static int& LevelStartShowInter();
  static float& TimerForNextAdBreak();
  static float& TimerForNextInterTime();
  static bool& IsAdBreakTimerRunning();

  // Advances the clocks by one frame of scaled time.
  static void OnUpdate();
  static void OnUpdate(float deltaTime);
  // data: for Level, the level to test (absent: true).
  static bool CanShowInter(AdsLimitType type, std::optional<int> data = std::nullopt);
  static void ResetLimitInter(AdsLimitType type);
  static void PauseAdBreakTimer();
  static void ResumeAdBreakTimer();
};

}  // namespace tt
