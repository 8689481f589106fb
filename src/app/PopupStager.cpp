#include "app/PopupStager.h"

#include <cstdio>

#include "engine/core/App.h"
#include "engine/core/StaticState.h"
#include "engine/core/Strings.h"
#include "screens/StateManager.h"

namespace tt {
namespace {

struct StagerState {
  int exitCode = 0;
};
StagerState& S() {
  static StagerState s;
  return s;
}
const bool registered = eng::StaticState::Register([] { S() = StagerState{}; });

}  // namespace

int PopupStager::ExitCode() {
  (void)registered;
  return S().exitCode;
}

void PopupStager::Update() {
  StateManager* sm = StateManager::I();
  if (_done || !sm || sm->IsBusy() || !sm->CurrentState()) return;
  _done = true;
  if (!sm->FindPopupByName(_name)) {
    // The command line refuses unknown names before the game starts; this is the guard for
    // a popup list that lost one.
    std::fprintf(stderr, "trinket-tray: no popup named %s for --popup\n", eng::Quoted(_name).c_str());
    S().exitCode = 2;
    if (eng::App* app = eng::App::Current()) app->Quit();
    return;
  }
  sm->LoadPopup(_name);
}

}  // namespace tt
