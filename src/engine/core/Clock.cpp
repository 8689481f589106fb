/*
 * Steps the frame clock and holds the single main clock, which a StaticState callback can put back
 * to its defaults.
 */
#include "engine/core/Clock.h"

#include <algorithm>

#include "engine/core/StaticState.h"

namespace eng {

void Clock::Advance(float unscaledDelta) {
  // With the default limit, a 2 second stall advances unscaled time by only a third of a second; a
  // negative delta counts as 0.
  unscaledDelta = std::clamp(unscaledDelta, 0.f, maximumDeltaTime_);
  unscaledDeltaTime_ = unscaledDelta;
  deltaTime_ = unscaledDelta * timeScale_;
  unscaledTime_ += unscaledDelta;
  time_ += deltaTime_;
  ++frameCount_;
}

namespace {
Clock& MainClock() {
  static Clock clock;
  return clock;
}
const bool registered = StaticState::Register([] { MainClock() = Clock{}; });
}  // namespace

Clock& Time::Main() {
  (void)registered;
  return MainClock();
}

}  // namespace eng
