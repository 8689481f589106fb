/*
 * Keeps one process-wide flag, handed out by reference and registered with StaticState to become
 * true again.
 */
#include "ads/SessionFlag.h"

#include "engine/core/StaticState.h"

namespace tt {
namespace {
bool& Flag() {
  static bool enable = true;
  return enable;
}
const bool registered = eng::StaticState::Register([] { Flag() = true; });
}  // namespace

bool& SessionFlag::Enable() {
  (void)registered;
  return Flag();
}

}  // namespace tt
