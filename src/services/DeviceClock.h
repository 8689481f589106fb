#pragma once
// DeviceClock: the device's UTC clock as the game reads it, with a hand on it for tests and
// for the built-in player: the time can be frozen at a moment or shifted by a span, so a run
// can move the day on (a daily reward comes back) or move the clock back (it must not).
//
//   tt::DateTime now = tt::DeviceClock::Now();        // the system clock, UTC
//   tt::DeviceClock::Freeze(tt::DateTime::FromCivil(2026, 12, 31, 23, 59));
//   tt::DeviceClock::Shift(std::chrono::hours(24));   // frozen or not: one day later
//   tt::DeviceClock::Release();                       // back to the system clock
//
// Utility::GetCurrentTime and TimeFromEventHelper::Now read it. A StaticState reset releases
// it. Main thread only.
#include "services/DateTime.h"

namespace tt {

class DeviceClock {
 public:
  static DateTime Now();
  // Now stays at `moment` (plus later shifts) until Release.
  static void Freeze(DateTime moment);
  // Moves now by `by` (negative: back), on top of a freeze or of the system clock.
  static void Shift(TimeSpan by);
  static void Release();
  static bool frozen();
};

}  // namespace tt
