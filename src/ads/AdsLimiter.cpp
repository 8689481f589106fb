/*
 * Decides whether an interstitial may be shown, from two timers and three thresholds kept in one
 * static record. OnUpdate must be called regularly to advance the timers, and CanShowInter only
 * compares. It resets nothing, so the caller restarts a timer with ResetLimitInter. The accessors
 * return references, so writing through them changes the shared state.
 */
#include "ads/AdsLimiter.h"

#include "engine/core/Clock.h"
#include "engine/core/StaticState.h"

namespace tt {
namespace {
struct LimiterState {
  float adBreakTime = AdsLimiter::kDefaultAdBreakTime;
  float adInterTime = AdsLimiter::kDefaultAdInterTime;
  int levelStartShowInter = AdsLimiter::kDefaultLevelStartShowInter;
  float timerForNextAdBreak = 0.f;
  float timerForNextInterTime = 0.f;
  bool isAdBreakTimerRunning = false;
  void Reset() { *this = LimiterState(); }
};
LimiterState& S() {
  static LimiterState s;
  return s;
}
const bool registered = eng::StaticState::Register([] { S().Reset(); });
}  // namespace

// The comma operator discards the left side, so this still returns a reference to the field.
float& AdsLimiter::AdBreakTime() { return (void)registered, S().adBreakTime; }
float& AdsLimiter::AdInterTime() { return S().adInterTime; }
int& AdsLimiter::LevelStartShowInter() { return S().levelStartShowInter; }
float& AdsLimiter::TimerForNextAdBreak() { return S().timerForNextAdBreak; }
float& AdsLimiter::TimerForNextInterTime() { return S().timerForNextInterTime; }
bool& AdsLimiter::IsAdBreakTimerRunning() { return S().isAdBreakTimerRunning; }

void AdsLimiter::OnUpdate() { OnUpdate(eng::Time::deltaTime()); }

void AdsLimiter::OnUpdate(float deltaTime) {
  LimiterState& s = S();
  // Pausing keeps the time gathered so far, while the other timer below runs on regardless.
  if (s.isAdBreakTimerRunning) s.timerForNextAdBreak += deltaTime;
  s.timerForNextInterTime += deltaTime;
}

bool AdsLimiter::CanShowInter(AdsLimitType type, std::optional<int> data) {
  const LimiterState& s = S();
  switch (type) {
    // Reaching the threshold is enough: with adInterTime at 30, a timer at 30 passes and 29.9 does
    // not.
    case AdsLimitType::Normal: return s.timerForNextInterTime >= s.adInterTime;
    case AdsLimitType::AdBreak: return s.timerForNextAdBreak >= s.adBreakTime;
    // Without a level to compare, the rule lets the ad through.
    case AdsLimitType::Level: return !data || *data >= s.levelStartShowInter;
  }
  return false;
}

// Level compares a number and has no timer, so it resets nothing.
void AdsLimiter::ResetLimitInter(AdsLimitType type) {
  if (type == AdsLimitType::Normal) S().timerForNextInterTime = 0.f;
  if (type == AdsLimitType::AdBreak) S().timerForNextAdBreak = 0.f;
}

void AdsLimiter::PauseAdBreakTimer() { S().isAdBreakTimerRunning = false; }
void AdsLimiter::ResumeAdBreakTimer() { S().isAdBreakTimerRunning = true; }

}  // namespace tt
