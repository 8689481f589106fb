#pragma once
// StateHome: the home screen, the first state: the game's title, the level the player is on
// ("Level N") and a big Play button. Play resumes a saved level straight into "Game", or
// opens the booster selection for a new one.
//
//   StateHome::Build(scene);
//   canvas.Press("Home/Panel/Play");
//
// A minimal home: coins, chests, shop and settings buttons come with the full home screen.
#include "screens/GameState.h"

namespace eng {
class Scene;
class Text;
}  // namespace eng

namespace tt {

class StateHome : public GameState {
 public:
  static constexpr const char* kPlayButton = "Play";

  static StateHome& Build(eng::Scene& scene);

  void OnEnter(bool isAnim) override;
  void OnExit(bool isAnim) override;
  void GoBack() override { GameState::GoBack(); }
  void OnKeyBack() override {}
  void OnPlayClicked();

 private:
  eng::Text* _level = nullptr;
};

}  // namespace tt
