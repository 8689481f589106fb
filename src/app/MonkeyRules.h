#pragma once
// MonkeyRules: the monkey run's rules over time, held by the monkey itself and by the replay
// of one of its recordings, so a replayed failing run breaks the same rule at the same frame
// and says the same thing. The rules themselves are MonkeyChecks'; this adds the time the
// game is allowed for them (Monkey's kStuckSeconds, kQuietSeconds, kDwellSeconds), counted in
// frames of 1/60 s from the run's first.
//
//   MonkeyRules rules(app, canvas);
//   after every frame:   fault = rules.AfterFrame();
//   after every event:   fault = rules.AfterEvent();
//   a quiet moment:      rules.BeginQuiet(); while (!rules.QuietOver(&fault) && fault.empty()) frame...
//
// Each returns an empty string while every rule holds, else the broken rule in one line.
#include <cstdint>
#include <string>

namespace eng {
class App;
class Canvas;
}  // namespace eng

namespace tt {

class MonkeyRules {
 public:
  MonkeyRules(const eng::App& app, const eng::Canvas& canvas) : _app(app), _canvas(canvas) {}

  // The game did not quit, the tray and the balances hold. Counts the frame.
  std::string AfterFrame();
  // No screen keeps the run, board objects are conserved, and the game was playable within
  // kStuckSeconds.
  std::string AfterEvent();
  // No input from now until the game is playable, within kQuietSeconds.
  void BeginQuiet();
  // True when the quiet moment is over (the game is playable); a fault when it took too long.
  bool QuietOver(std::string* fault);

  uint64_t frames() const { return _frames; }
  double clock() const { return _clock; }  // game seconds of unscaled time since the run began
  // The screen and its top popup, as the dwell rule names it ("Game > Pause").
  static std::string On();
  // The broken rule said as the monkey says it: "monkey: broken rule at event E of N (seed S,
  // game time T s, frame F): WHAT".
  std::string Heading(const std::string& what, int64_t event, int64_t events, uint64_t seed) const;

 private:
  const eng::App& _app;
  const eng::Canvas& _canvas;
  uint64_t _frames = 0;
  double _clock = 0.0;
  double _playableAt = 0.0;  // when the game was last seen playable
  double _quietFrom = 0.0;
  std::string _dwellOn;      // the screen (and top popup) since _dwellSince
  double _dwellSince = 0.0;
  int64_t _dwellEvents = 0;
};

}  // namespace tt
