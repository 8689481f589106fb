/*
 * Answers whether a network is reachable from up to three sources in order: the override, the
 * setting, then the machine's interfaces. Only Current gets as far as the interfaces; IsReachable
 * stops at the setting.
 */
#include "platform/NetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <atomic>

#include "engine/core/Settings.h"
#include "engine/core/StaticState.h"

namespace tt {
namespace {

// -1: no override; otherwise a Reachability value. Read by the ad network's worker too.
std::atomic<int>& Override() {
  static std::atomic<int> value{-1};
  return value;
}
const bool registered = eng::StaticState::Register([] { Override() = -1; });

bool HasUsableInterface() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool found = false;
  for (const ifaddrs* a = list; a && !found; a = a->ifa_next) {
    const unsigned flags = a->ifa_flags;
    // ifa_addr is null for an interface without an address, and such an entry does not count.
    found = a->ifa_addr && (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return found;
}

}  // namespace

bool NetworkReachability::IsReachable() {
  (void)registered;
  // Loaded once, so the test and the cast see the same value even if another thread changes the
  // override in between.
  const int o = Override().load();
  if (o >= 0) return static_cast<Reachability>(o) != Reachability::NotReachable;
  return eng::Settings::GetBool(eng::Settings::kNetworkAvailable);
}

Reachability NetworkReachability::Current() {
  (void)registered;
  const int o = Override().load();
  if (o >= 0) return static_cast<Reachability>(o);
  if (!eng::Settings::GetBool(eng::Settings::kNetworkAvailable)) return Reachability::NotReachable;
  // Without an override the carrier value is never returned.
  return HasUsableInterface() ? Reachability::ViaLocalAreaNetwork : Reachability::NotReachable;
}

void NetworkReachability::SetOverride(std::optional<Reachability> value) {
  Override() = value ? static_cast<int>(*value) : -1;
}

}  // namespace tt
