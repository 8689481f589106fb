#pragma once
// NetworkReachability: whether the device can reach a network at all — the engine-level
// answer a phone gives (not reachable, through the carrier, through a local network). On
// the desktop an interface that is up, running and not the loopback counts as a local
// network; on the web the browser being online does (platform/NetworkInterfaces). It says
// nothing about whether a given server answers.
//
//   if (tt::NetworkReachability::Current() != tt::Reachability::NotReachable) Fetch();
//   tt::NetworkReachability::SetOverride(tt::Reachability::NotReachable);   // tests
//
// The setting "network_available" = false simulates a device with no network (the local ad
// network then fails its loads). IsReachable() is the simulated device's answer (override, else
// that setting) and is what the local stand-ins use, so their behaviour does not depend on the
// interfaces of the machine the game runs on. Safe to call from worker threads. The override
// holds until cleared or a StaticState reset.
#include <optional>

namespace tt {

enum class Reachability { NotReachable = 0, ViaCarrierDataNetwork = 1, ViaLocalAreaNetwork = 2 };

class NetworkReachability {
 public:
  static Reachability Current();
  static bool IsReachable();
  static void SetOverride(std::optional<Reachability> value);
};

}  // namespace tt
