#pragma once
// MonkeyChecks: the rules the monkey run (`trinket-tray --monkey N`) holds the game to after
// every event, read from the live game state (they change nothing):
//
//   - the tray never holds more than seven objects;
//   - board objects are conserved: every copy the pools made is on the board, on its way to
//     the tray, in the tray, merging out, held by the magnet, in the collected row, or free
//     in its pool — exactly one of them (board + tray + in flight + free = made);
//   - no balance (coins, the four boosters, the star-chest progress, the level's stars, the
//     clock) is negative;
//   - the game is playable: no transition or input shield up, some button a finger can reach,
//     and in a level with no popup or full-screen ad open, the board takes touches (or a
//     booster spotlight waits for its button).
//
//   std::string broken = MonkeyChecks::Tray() + MonkeyChecks::Conservation() + MonkeyChecks::Balances();
//   std::string why;
//   if (!MonkeyChecks::Playable(canvas, &why)) ...   // the run allows a few seconds for it
//
// Each rule returns an empty string when it holds, else one line saying what differed. Not
// here: driving input (Monkey), the time allowed to become playable again.
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace eng {
class Canvas;
}

namespace tt {

class MonkeyChecks {
 public:
  struct PoolFigures {
    int made = 0;       // board-object copies the pools hold, in use or free
    int board = 0;
    int inFlight = 0;   // picked, on the way to the tray
    int tray = 0;
    int leaving = 0;    // merged, shrinking out of the tray
    int magnet = 0;
    int collected = 0;  // the collected row
    int free = 0;
  };

  static std::string Tray();
  static std::string Conservation(PoolFigures* figures = nullptr);
  static std::string Balances();
  static bool Playable(const eng::Canvas& canvas, std::string* why);
  // Screen points (window pixels, y down) of the buttons a finger can press now, with their
  // object names.
  struct Target {
    glm::vec2 screenPoint{0.f};
    std::string name;
  };
  static std::vector<Target> PressableButtons(const eng::Canvas& canvas);
  // A few lines describing the state, for the evidence of a broken rule.
  static std::string Describe(const eng::Canvas& canvas);
};

}  // namespace tt
