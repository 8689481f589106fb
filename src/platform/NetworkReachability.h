#pragma once
// NetworkReachability: whether the device says it has a network, as a phone reports it.
// On this desktop build it is the setting "network_available" (true by default), so the
// offline paths (no ads load, the banner is reset, "PlayWithoutInternet") can be played and
// tested; SetForTest overrides it for the rest of the test.
//
//   if (tt::NetworkReachability::IsReachable()) ...
namespace tt {

class NetworkReachability {
 public:
  static bool IsReachable();
  static void SetForTest(bool reachable);
};

}  // namespace tt
