#include "services/Utility.h"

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

bool Utility::HasInternet() { return NetworkReachability::Current() != Reachability::NotReachable; }

const std::string& Utility::GetUDID() {
  (void)registered;
  if (!S().udid) S().udid = eng::DeviceInfo::deviceUniqueIdentifier();
  return *S().udid;
}

}  // namespace tt
