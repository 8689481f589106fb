#pragma once
// SmallPopups: builds the pause, settings, rating and ad-break popups, for the game scene to
// register with its StateManager (each under its screen name).
//
//   for (GameState* p : SmallPopups::Build(scene)) states->popups.push_back(p);
#include <vector>

namespace eng {
class Scene;
}

namespace tt {

class GameState;

class SmallPopups {
 public:
  static std::vector<GameState*> Build(eng::Scene& scene);
};

}  // namespace tt
