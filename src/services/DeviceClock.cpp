/*
 * Computes the time as a base plus a shift, where the base is the frozen moment if there is one
 * and otherwise the system clock.
 */
#include "services/DeviceClock.h"

#include <optional>

#include "engine/core/StaticState.h"

namespace tt {
namespace {

struct ClockState {
  std::optional<DateTime> frozenAt;
  TimeSpan shift{0};
};
ClockState& S() {
  static ClockState s;
  return s;
}
const bool registered = eng::StaticState::Register([] { S() = ClockState{}; });

DateTime SystemNow() {
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  return DateTime::FromUnixTicks(std::chrono::duration_cast<TimeSpan>(sinceEpoch).count());
}

}  // namespace

DateTime DeviceClock::Now() {
  (void)registered;
  return (S().frozenAt ? *S().frozenAt : SystemNow()) + S().shift;
}

void DeviceClock::Freeze(DateTime moment) {
  S().frozenAt = moment;
  // Earlier shifts are dropped, so Now() returns exactly the given moment until the next Shift.
  // Freezing at 23:59 and shifting by +24 h and -1 h gives 22:59 the next day.
  S().shift = TimeSpan(0);
}

void DeviceClock::Shift(TimeSpan by) { S().shift += by; }
void DeviceClock::Release() { S() = ClockState{}; }
// A clock that is only shifted still runs and reports false.
bool DeviceClock::frozen() { return S().frozenAt.has_value(); }

}  // namespace tt
