#pragma once
// StateLeaderboard: the games service's leaderboard screen, shown as a popup
// ("Leaderboard"): the level each player has reached, best first, the local player's row
// marked. The games service opens it (LocalGamesService::ShowLeaderboardUI) when a
// signed-in player presses a leaderboard button.
//
//   StateLeaderboard::Build(scene);      // also installs it as the service's screen
//   GamesServiceMgr::OnLeaderboardClicked();
//
// Reads the scores each time it opens; shows at most kRows of them.
#include <vector>

#include "screens/GameState.h"

namespace eng {
class GameObject;
class Scene;
class Text;
}  // namespace eng

namespace tt {

class StateLeaderboard : public GameState {
 public:
  static constexpr int kRows = 6;

  static StateLeaderboard& Build(eng::Scene& scene);

  void OnEnter(bool isAnim) override;
  void OnExit(bool isAnim) override { GameState::OnExit(isAnim); }
  void OnCloseClicked();
  int rowsShown() const { return _shown; }

 private:
  struct RowParts {
    eng::GameObject* root = nullptr;
    eng::Text* rank = nullptr;
    eng::Text* name = nullptr;
    eng::Text* score = nullptr;
  };
  std::vector<RowParts> _rows;
  eng::Text* _empty = nullptr;
  int _shown = 0;
};

}  // namespace tt
