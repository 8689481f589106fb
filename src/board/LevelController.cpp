/*
 * Keeps the spawn position and the board hooks in one shared State, built on first use.
 */
#include "board/LevelController.h"

#include "engine/core/StaticState.h"

namespace tt {
namespace {
struct State {
  std::optional<glm::vec3> previousSpawn;
  BoardHooks hooks;
};
State& S() {
  static State s;
  return s;
}
// Resetting replaces the whole State, so both go together.
const bool registered = eng::StaticState::Register([] { S() = State{}; });
}  // namespace

std::optional<glm::vec3>& LevelController::previousSpawnPosition() {
  (void)registered;
  return S().previousSpawn;
}

BoardHooks& BoardHooks::Get() { return S().hooks; }

}  // namespace tt
