#pragma once
// NetworkReachability: whether the device can reach a network at all — the engine-level
// answer a phone gives (not reachable, through the carrier, through a local network). On
// the desktop an interface that is up, running and not the loopback counts as a local
// network. It says nothing about whether a given server answers.
//
//   if (tt::NetworkReachability::Current() != tt::Reachability::NotReachable) Fetch();
//   tt::NetworkReachability::SetOverride(tt::Reachability::NotReachable);   // tests
//
// The override holds until cleared or a StaticState reset.
#include <optional>

namespace tt {

enum class Reachability { NotReachable = 0, ViaCarrierDataNetwork = 1, ViaLocalAreaNetwork = 2 };

class NetworkReachability {
 public:
  static Reachability Current();
  static void SetOverride(std::optional<Reachability> value);
};

}  // namespace tt
