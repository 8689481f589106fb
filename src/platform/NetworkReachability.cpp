#include "platform/NetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>

#include "engine/core/StaticState.h"

namespace tt {
namespace {

struct ReachabilityState {
  std::optional<Reachability> override;
};
ReachabilityState& S() {
  static ReachabilityState s;
  return s;
}
const bool registered = eng::StaticState::Register([] { S() = ReachabilityState{}; });

bool HasUsableInterface() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool found = false;
  for (const ifaddrs* a = list; a && !found; a = a->ifa_next) {
    const unsigned flags = a->ifa_flags;
    found = a->ifa_addr && (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return found;
}

}  // namespace

Reachability NetworkReachability::Current() {
  (void)registered;
  if (S().override) return *S().override;
  return HasUsableInterface() ? Reachability::ViaLocalAreaNetwork : Reachability::NotReachable;
}

void NetworkReachability::SetOverride(std::optional<Reachability> value) { S().override = value; }

}  // namespace tt
