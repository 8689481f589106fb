#include "platform/NetworkReachability.h"

#include <atomic>

#include "engine/core/Settings.h"
#include "engine/core/StaticState.h"

namespace tt {
namespace {
// -1: follow the setting; 0/1: a test's override. Read by the ad network's worker too.
std::atomic<int>& Override() {
  static std::atomic<int> value{-1};
  return value;
}
const bool registered = eng::StaticState::Register([] { Override() = -1; });
}  // namespace

bool NetworkReachability::IsReachable() {
  (void)registered;
  const int o = Override().load();
  if (o >= 0) return o == 1;
  return eng::Settings::GetBool(eng::Settings::kNetworkAvailable);
}

void NetworkReachability::SetForTest(bool reachable) { Override() = reachable ? 1 : 0; }

}  // namespace tt
