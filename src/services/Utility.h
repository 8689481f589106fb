#pragma once
// Utility: the framework's small class-wide helpers — the current UTC time and date, the
// time in seconds or milliseconds since 0001-01-01, a countdown text, network reachability
// and the device's identifier.
//
//   tt::Utility::TimeFormat(59.2f);      // "00:01:00": rounded up to whole seconds
//   if (tt::Utility::HasInternet()) ...  // any reachability but none
//   tt::Utility::GetUDID();              // fetched from the engine once, then cached
//
// Time comes from DeviceClock, so tests and the built-in player can move it.
#include <string>

#include "services/DateTime.h"

namespace tt {

class Utility {
 public:
  static DateTime GetCurrentTime();
  static DateTime GetCurrentDate();
  static double GetCurrentTimeSecond();
  static double GetCurrentTimeMillisecond();
  // "hh:mm:ss" of seconds rounded up; a negative count shows as "00:00:00".
  static std::string TimeFormat(float seconds);
  static bool HasInternet();
  static const std::string& GetUDID();
};

}  // namespace tt
