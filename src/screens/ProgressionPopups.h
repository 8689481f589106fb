#pragma once
// ProgressionPopups: builds the popups of chests, object packs, the two shops and the
// leaderboard, for the game scene to register with its StateManager.
//
//   for (GameState* p : ProgressionPopups::Build(scene)) states->popups.push_back(p);
#include <vector>

namespace eng {
class Scene;
}

namespace tt {

class GameState;

class ProgressionPopups {
 public:
  static std::vector<GameState*> Build(eng::Scene& scene);
};

}  // namespace tt
