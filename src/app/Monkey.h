#pragma once
// Monkey: the abuse run (`trinket-tray --monkey N --seed S`). It plays the real game from its
// loader with N random events, fed through the same paths a finger and a phone use: taps
// anywhere, taps on a button a finger can reach, taps on a toy, drags, the back key (all as
// screen points and key presses into eng::Input), and background/foreground switches
// (eng::App::SetBackground, which the engine delivers as OnApplicationPause). Its own random
// source is seeded from S, as the game's is, so a run repeats exactly.
//
// After every event, and after every frame for the cheap ones, it checks MonkeyChecks' rules
// (through MonkeyRules, which a replay of the run holds too: a recording marks each event
// and quiet moment at its frame). Playable is allowed time: the game must be playable again within kStuckSeconds of game time
// while events keep coming, and, at random quiet moments (no input at all), within
// kQuietSeconds; and no screen may keep the run for kDwellSeconds (its buttons lead nowhere).
// The first broken rule stops the run with the seed, the event number, the
// last events and the state on stderr (exit code 1); otherwise one summary line on stdout.
//
//   tt::Monkey monkey(app, scene, 100000, eng::Random::seed());
//   int code = monkey.Run();
//
// Headless only: frames are fixed 1/60 s steps.
#include <cstdint>
#include <deque>
#include <map>
#include <random>
#include <string>

#include <glm/glm.hpp>

#include "app/MonkeyRules.h"

namespace eng {
class App;
class Canvas;
class Scene;
}  // namespace eng

namespace tt {

class Monkey {
 public:
  static constexpr float kStuckSeconds = 15.f;   // not playable this long with events coming: stuck
  static constexpr float kQuietSeconds = 6.f;    // a quiet moment must end playable within this
  static constexpr double kQuietChance = 0.02;   // per event
  static constexpr float kDwellSeconds = 600.f;  // on one screen (and top popup) this long, pressing: no way out
  static constexpr int kRecentEvents = 24;       // events shown with a broken rule
  static constexpr int kMaxGapFrames = 20;       // frames between two events
  // Now and then a streak of careful toy taps, so levels are won and the after-win screens run.
  static constexpr double kStreakChance = 0.02;  // per event, in a level
  static constexpr int kStreakMin = 20, kStreakMax = 80;

  enum class Kind { Tap, Button, Toy, Drag, Back, Background, Idle, kCount };

  Monkey(eng::App& app, eng::Scene& scene, int64_t events, uint64_t seed);
  // 0 when every rule held for every event, 1 at the first broken one.
  int Run();
  static const char* Name(Kind kind);

 private:
  Kind Draw();
  void Do(Kind kind);
  void Frame();
  void Frames(int n);
  void CheckAfterEvent();
  void QuietMoment();
  void Press(glm::vec2 at, int holdFrames);
  void Drag(glm::vec2 from, glm::vec2 to, int moveFrames);
  bool ToyPoint(glm::vec2* at);
  glm::vec2 AnyPoint();
  int Int(int lo, int hi);  // [lo, hi]
  void Note(const std::string& event);
  void Fail(const std::string& what);
  void CountMilestones();
  std::string Summary() const;

  eng::App& _app;
  eng::Scene& _scene;
  eng::Canvas& _canvas;
  int64_t _events;
  uint64_t _seed;
  std::mt19937_64 _rng;
  int64_t _event = 0;
  int _streak = 0;  // careful toy taps still to come
  MonkeyRules _rules;
  std::deque<std::string> _recent;
  std::string _fault;
  // Figures for the summary.
  int64_t _counts[static_cast<int>(Kind::kCount)] = {};
  int _levelsStarted = 0, _levelsWon = 0, _timeUps = 0, _quiet = 0, _maxTray = 0;
  bool _wasInLevel = false, _wasComplete = false, _wasTimeUp = false;
  std::map<std::string, uint64_t> _framesOn;  // frames per screen (and top popup), for the summary
  uint64_t _framesCounted = 0;
};

}  // namespace tt
