/*
 * Spreads the measurement over two frames: LateUpdate notes that the current frame has home
 * showing, and the next Update, which runs once that frame is done, reads the clock, prints and
 * quits.
 */
#include "app/HomeFrameTimer.h"

#include <cstdio>

#include "engine/core/App.h"
#include "engine/core/ProcessClock.h"
#include "screens/GameState.h"
#include "common/ScreenNames.h"
#include "screens/StateManager.h"

namespace tt {

double HomeFrameTimer::SecondsSinceProcessStart() { return eng::SecondsSinceProcessStart(); }

void HomeFrameTimer::Update() {
  if (!_homeDrawnThisFrame || _measured >= 0.0) return;
  // The frame before this one was drawn and presented with the home screen on.
  _measured = SecondsSinceProcessStart();
  std::printf("time to home: %.3f s (process start to the home screen's first drawn frame)\n", _measured);
  std::fflush(stdout);
  if (eng::App* app = eng::App::Current()) app->Quit();
}

void HomeFrameTimer::LateUpdate() {
  if (_homeDrawnThisFrame) return;
  StateManager* sm = StateManager::I();
  GameState* home = sm ? sm->FindStateByName(ScreenNames::Home) : nullptr;
  // Home has to be the current state with its canvas enabled; either one alone does not count.
  _homeDrawnThisFrame = home && home->CanvasEnabled() && sm->CurrentStateName() == ScreenNames::Home;
}

}  // namespace tt
