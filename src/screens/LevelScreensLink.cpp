/*
 * Fills the shared LevelScreens hook table with lambdas that ask for StateManager or StateGame at
 * each call, so no screen pointer is kept between calls.
 */
#include "screens/LevelScreensLink.h"

#include <utility>

#include "board/LevelScreens.h"
#include "common/ScreenNames.h"
#include "screens/StateAdbreak.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"

namespace tt {

void LevelScreensLink::Connect() {
  LevelScreens::Hooks& h = LevelScreens::Get();
  h.present = [] { return StateManager::I() != nullptr; };
  h.openPopup = [](std::string_view name) {
    if (StateManager* sm = StateManager::I()) sm->LoadPopup(name);
  };
  h.setShield = [](bool on) {
    if (StateManager* sm = StateManager::I()) on ? sm->EnableShield() : sm->DisableShield();
  };
  h.openAdBreak = [](std::function<void()> afterAd) {
    StateManager* sm = StateManager::I();
    if (!sm) return false;
    // Stored before the popup loads, so it is already in place when the popup opens; without a
    // manager afterAd is dropped and false returned.
    StateAdbreak::callback = std::move(afterAd);
    sm->LoadPopup(ScreenNames::Adbreak);
    return true;
  };
  h.level = []() -> InLevelScreen* { return StateGame::I(); };
}

}  // namespace tt
