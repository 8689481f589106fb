/*
 * Passes small questions on to the device clock, the network check and the device info, converting
 * the answers where needed; only the identifier is kept, until the registered reset empties it.
 */
#include "services/Utility.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/core/StaticState.h"
#include "engine/device/DeviceInfo.h"
#include "platform/NetworkReachability.h"
#include "services/DeviceClock.h"

namespace tt {
namespace {

struct UtilityState {
  // Being optional, it tells "not asked yet" from an empty identifier, which is cached like any
  // other.
  std::optional<std::string> udid;
};
UtilityState& S() {
  static UtilityState s;
  return s;
}
const bool registered = eng::StaticState::Register([] { S() = UtilityState{}; });

}  // namespace

DateTime Utility::GetCurrentTime() { return DeviceClock::Now(); }
DateTime Utility::GetCurrentDate() { return GetCurrentTime().Date(); }

double Utility::GetCurrentTimeSecond() { return TotalSeconds(GetCurrentTime() - DateTime::MinValue()); }
double Utility::GetCurrentTimeMillisecond() { return GetCurrentTimeSecond() * 1000.0; }

std::string Utility::TimeFormat(float seconds) {
  // A countdown that has run past its end reads zero rather than "-1:-1:-5".
  const long n = seconds > 0.f ? static_cast<long>(std::ceil(seconds)) : 0;
  char text[32];
  std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", n / 3600, n % 3600 / 60, n % 60);
  return text;
}

bool Utility::HasInternet() { return NetworkReachability::Current() != Reachability::NotReachable; }

const std::string& Utility::GetUDID() {
  (void)registered;
  if (!S().udid) S().udid = eng::DeviceInfo::deviceUniqueIdentifier();
  return *S().udid;
}

}  // namespace tt
