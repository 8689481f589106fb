/*
 * Collects stop functions in one list and runs them in registration order, keeping them so StopAll
 * can run again.
 */
#include "engine/core/Workers.h"

#include <vector>

namespace eng {
namespace {
// Function-local, so it exists before static-init code in another source registers.
std::vector<std::function<void()>>& Owners() {
  static std::vector<std::function<void()>> owners;
  return owners;
}
}  // namespace

bool Workers::RegisterOwner(std::function<void()> stopAndJoin) {
  Owners().push_back(std::move(stopAndJoin));
  return true;
}

void Workers::StopAll() {
  for (auto& stop : Owners()) stop();
}

}  // namespace eng
