/*
 * Measures the rules against game time, which advances only in AfterFrame, by one fixed step a
 * call. AfterEvent and QuietOver compare that clock with the moments they stored, so skipping
 * frames would stretch every limit. Both renew the last playable moment when the game passes.
 */
#include "app/MonkeyRules.h"

#include <cstdio>

#include "app/Monkey.h"
#include "app/MonkeyChecks.h"
#include "engine/core/App.h"
#include "engine/core/Strings.h"
#include "screens/GameState.h"
#include "screens/StateManager.h"

namespace tt {

std::string MonkeyRules::On() {
  const StateManager* sm = StateManager::I();
  if (!sm) return {};
  const GameState* top = sm->TopPopup();
  return sm->CurrentStateName() + (top ? " > " + top->Name() : "");
}

std::string MonkeyRules::AfterFrame() {
  ++_frames;
  _clock += eng::App::kFixedStep;
  if (_app.quitRequested()) return "the game quit by itself";
  if (std::string broken = MonkeyChecks::Tray(); !broken.empty()) return broken;
  return MonkeyChecks::Balances();
}

std::string MonkeyRules::AfterEvent() {
  // While the loader runs no dwell is counted, but the playable limit below still applies.
  if (StateManager::I()) {
    const std::string on = On();
    if (on != _dwellOn) {
      // Opening or closing a popup changes the name too, so it restarts the count.
      _dwellOn = on;
      _dwellSince = _clock;
      _dwellEvents = 0;
    } else {
      ++_dwellEvents;
      if (_clock - _dwellSince > Monkey::kDwellSeconds)
        return eng::Concat("stuck on ", eng::Quoted(on), " for ", static_cast<int>(_clock - _dwellSince),
                           " s of game time through ", _dwellEvents, " events: its buttons lead nowhere");
    }
  }
  if (std::string broken = MonkeyChecks::Conservation(); !broken.empty()) return broken;
  std::string why;
  if (MonkeyChecks::Playable(_canvas, &why)) {
    _playableAt = _clock;
    return {};
  }
  // Last playable at 100 s, a check at 115 s passes and one at 116 s reports 16 s.
  if (_clock - _playableAt > Monkey::kStuckSeconds)
    return eng::Concat("not playable for ", static_cast<int>(_clock - _playableAt), " s of game time: ", why);
  return {};
}

void MonkeyRules::BeginQuiet() { _quietFrom = _clock; }

bool MonkeyRules::QuietOver(std::string* fault) {
  std::string why;
  if (MonkeyChecks::Playable(_canvas, &why)) {
    _playableAt = _clock;
    return true;
  }
  // Still returns false on a fault, so the caller's loop must also stop on the text.
  if (_clock - _quietFrom > Monkey::kQuietSeconds)
    *fault = eng::Concat("still not playable after ", Monkey::kQuietSeconds, " s of game time without input: ", why);
  return false;
}

std::string MonkeyRules::Heading(const std::string& what, int64_t event, int64_t events, uint64_t seed) const {
  char at[96];
  std::snprintf(at, sizeof at, "game time %.2f s, frame %llu", _clock, static_cast<unsigned long long>(_frames));
  return eng::Concat("monkey: broken rule at event ", event, " of ", events, " (seed ", seed, ", ", at, "): ", what);
}

}  // namespace tt
