#pragma once
// AutoPlayer: the built-in player (`trinket-tray --autoplay N`). It plays the real game scene
// from "Home" as a person would: it taps toys through the real pointer path (eng::Input feeds,
// the canvas hit test, the in-level screen's input surface, the board's ray query), presses the
// real buttons by path (eng::Canvas::Press) — Play, the popups' buttons, and Hint or Freeze
// when it holds them and is stuck — and aims only at what it can see (BoardTapper). A lost
// level goes on through the popups (a coin continue when the coins allow, else "No thanks" and
// Restart from "Fail"). A won level claims the star multiplier where the indicator stands (by
// video when one is on offer; the local network's ad is closed once it paid) and goes on with
// Next. When the remote values let "Fail" offer Skip, it skips a level it keeps failing (by
// video, or by coins when a continue's worth stays over). On "Home" it opens a ready chest
// first (chest button, the popup's reward, Claim).
// Stuck with no Hint (or late with no Freeze) and coins for it and a continue, it presses the
// empty booster's button, buys in the booster shop that opens, and plays on once it closes.
// Which toy it taps and how long it takes between taps is its PlayerModel's: a skill setting
// (`--skill`) and a seed (`--seed`), so a run repeats.
// It prints one line per level played, with the coins spent and earned, the chests opened and
// the boosters they gave, and the boosters bought, all since the line before; it stops after N:
//
//   autoplay: level 7 (Lv. 8), cleared, time 41.5 of 95 s, stars 23, boosters 1, taps 61, coins -100 +12,
//             chests 1 (boosters 2), bought 3, continued
//
// ("continued": the loss was continued with coins, and the next line plays on from it.)
//
//   tt::GameScene::Build(scene);
//   tt::AutoPlayer player(app, scene, levels, tt::PlayerModel::kRegular, seed);
//   int code = player.Run(nullptr);        // headless: fixed 1/60 s frames, as fast as it goes
//
// Exit code 0, or 1 when a level stalled (no end after kStallSeconds of game time).
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/PlayerModel.h"
#include "common/SharedTypes.h"

namespace eng {
class App;
class Camera;
class FrameHost;
class Scene;
}  // namespace eng

namespace tt {

class AutoPlayer {
 public:
  static constexpr float kStallSeconds = 1800.f;
  static constexpr int kTapHoldFrames = 2;
  static constexpr int kStuckTrayObjects = 5;      // tray this full with no kind to complete: stuck
  static constexpr float kFreezeBelowShare = 0.3f; // freeze when less than this share of time is left
  static constexpr const char* kCleared = "cleared";
  static constexpr const char* kTrayFull = "tray full";
  static constexpr const char* kTimeUp = "time up";

  struct LevelLine {
    int levelIndex = 0;
    std::string result;
    float secondsUsed = 0.f;
    float levelSeconds = 0.f;
    int stars = 0;
    int boosters = 0;
    int taps = 0;
    int coinsSpent = 0;   // since the line before
    int coinsEarned = 0;
    int chests = 0;         // chests opened at home since the line before
    int chestBoosters = 0;  // boosters those chests gave
    int bought = 0;         // boosters bought in the booster shop since the line before
    bool continued = false; // a lost level continued with coins: the next line plays on from it
  };

  AutoPlayer(eng::App& app, eng::Scene& scene, int levels, const PlayerModel::Skill& skill = PlayerModel::kExpert,
             uint64_t seed = 1);
  // Lines go to stdout unless switched off (benchmarks, tests read lines()).
  bool printLines = true;
  // Plays until N level lines are out. host: the window to present to, or null (headless).
  int Run(eng::FrameHost* host);
  // One frame of play: the player's decision, then the frame.
  void Step();
  const std::vector<LevelLine>& lines() const { return _lines; }
  bool done() const { return static_cast<int>(_lines.size()) >= _levels || _stalled; }
  static std::string Format(const LevelLine& line);

 private:
  void Frame();
  void Think();
  bool Press(const std::string& path);
  void HandlePopup(const std::string& name);
  void PlayLevel();
  void ReportStall(eng::Camera* camera);
  void ClaimStars();
  bool WatchAd();
  void BeginLevel();
  void EndLevel(const char* result);
  void Report();
  // live: the tray's objects that are not merging away.
  bool TryBooster(int live, int inTrayOfChoice, bool anyExposed, bool noneReachable);
  bool FollowTutorial();
  void Tap(glm::vec2 screenPoint);
  bool HandleLossPopup(const std::string& name);
  bool TrySkip();
  void TakeCoins();
  bool OpenReadyChest();
  void ClaimChest();
  bool ShopForBooster(BoosterType type, const std::string& buttonPath);
  void HandleBoosterShop();

  eng::App& _app;
  eng::Scene& _scene;
  int _levels;
  PlayerModel _model;
  eng::FrameHost* _host = nullptr;
  double _lastNow = 0.0;
  std::vector<LevelLine> _lines;
  bool _stalled = false;
  // The level being played.
  bool _inLevel = false;
  bool _ended = false;
  bool _winPending = false;
  LevelLine _current;
  float _levelStartedAt = 0.f;
  float _nextTapAt = 0.f;
  int _holdFrames = 0;
  glm::vec2 _tapPoint{0.f};
  // A lost level's line waits for the time-up decision, so a paid continue shows on it.
  bool _lossPending = false;
  int _lastCoins = -1;
  int _coinsSpent = 0, _coinsEarned = 0;
  // Chests and shop purchases since the line before (they happen between levels or mid-level).
  int _chests = 0, _chestBoosters = 0, _bought = 0;
  bool _shopping = false;  // the booster shop was opened to buy, not by accident
};

}  // namespace tt
