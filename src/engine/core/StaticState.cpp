/*
 * Collects reset callbacks and runs them in registration order on each ResetAll call.
 */
#include "engine/core/StaticState.h"

#include <vector>

namespace eng {
namespace {
std::vector<std::function<void()>>& Resets() {
  // Function-local, so it is constructed before the first static-init registration uses it.
  static std::vector<std::function<void()>> resets;
  return resets;
}
}  // namespace

bool StaticState::Register(std::function<void()> reset) {
  Resets().push_back(std::move(reset));
  return true;
}

void StaticState::ResetAll() {
  for (auto& r : Resets()) r();
}

}  // namespace eng
