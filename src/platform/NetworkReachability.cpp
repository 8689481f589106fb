/*
 * Answers reachability from one process-wide atomic override and, when that is -1, from the
 * network_available setting. Current() goes on to ask the real interfaces, while IsReachable()
 * stops at the setting, so the two can differ on a machine with no network.
 */
#include "platform/NetworkReachability.h"

#include <atomic>

#include "engine/core/Settings.h"
#include "engine/core/StaticState.h"
#include "platform/NetworkInterfaces.h"

namespace tt {
namespace {

// -1: no override; otherwise a Reachability value. Read by the ad network's worker too.
std::atomic<int>& Override() {
  static std::atomic<int> value{-1};
  return value;
}
const bool registered = eng::StaticState::Register([] { Override() = -1; });

}  // namespace

bool NetworkReachability::IsReachable() {
  (void)registered;
  // Loaded once into a local, so the test and the cast see the same value even if another thread
  // changes the override between them.
  const int o = Override().load();
  if (o >= 0) return static_cast<Reachability>(o) != Reachability::NotReachable;
  return eng::Settings::GetBool(eng::Settings::kNetworkAvailable);
}

Reachability NetworkReachability::Current() {
  (void)registered;
  const int o = Override().load();
  if (o >= 0) return static_cast<Reachability>(o);
  if (!eng::Settings::GetBool(eng::Settings::kNetworkAvailable)) return Reachability::NotReachable;
  return HasUsableInterface() ? Reachability::ViaLocalAreaNetwork : Reachability::NotReachable;
}

void NetworkReachability::SetOverride(std::optional<Reachability> value) {
  Override() = value ? static_cast<int>(*value) : -1;
}

}  // namespace tt
