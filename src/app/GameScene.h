#pragma once
// GameScene: assembles the game scene in code: the board (BoardScene), the remote-service
// objects (ServiceObjects), the consent step, the ads and analytics (AdsObjects, ScreenAds),
// the level managers (level controller, clock, combo bar, magnet,
// level snapshot), the screen state machine with its input shield, the home and in-level
// screens, and every popup.
//
//   eng::Input::SetScreenSize({540, 960});
//   tt::GameScene::Parts parts = tt::GameScene::Build(scene);
//   app.RunHeadless(...);        // starts at "Home"; "Home/Panel/Play" begins the road
//
// Not here: the loader scene and its consent and remote-values gate.
#include "app/BoardScene.h"
#include "engine/core/Scene.h"

namespace tt {

class ClockController;
class ComboBar;
class GameManager;
class MagnetManager;
class SaveLoadManager;
class StateGame;
class StateHome;
class StateManager;
class TutorialManager;

class GameScene {
 public:
  struct Parts {
    BoardScene::Parts board;
    GameManager* game = nullptr;
    ClockController* clock = nullptr;
    ComboBar* combo = nullptr;
    MagnetManager* magnet = nullptr;
    SaveLoadManager* saves = nullptr;
    StateManager* states = nullptr;
    StateHome* home = nullptr;
    StateGame* inLevel = nullptr;
    TutorialManager* tutorial = nullptr;
  };

  static Parts Build(eng::Scene& scene);
};

}  // namespace tt
