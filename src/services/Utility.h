#pragma once
// Utility: the framework's small class-wide helpers — the current UTC time and date, the
// time in seconds or milliseconds since 0001-01-01, network reachability and the device's
// identifier.
//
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
  static bool HasInternet();
  static const std::string& GetUDID();
};

}  // namespace tt
