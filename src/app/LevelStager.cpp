/*
 * Waits until the state machine has a current state and is not busy, then starts the chosen level
 * once.
 */
#include "app/LevelStager.h"

#include "board/GameManager.h"
#include "engine/storage/Prefs.h"
#include "persistence/GameData.h"
#include "common/ScreenNames.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"

namespace tt {

void LevelStager::Update() {
  StateManager* sm = StateManager::I();
  GameManager* gm = GameManager::I();
  if (_done || !sm || !gm || sm->IsBusy() || !sm->CurrentState()) return;
  _done = true;
  StartLevel(_levelIndex);
}

void LevelStager::StartLevel(int levelIndex) {
  StateManager* sm = StateManager::I();
  GameManager* gm = GameManager::I();
  if (!sm || !gm) return;
  // The index is stored and the saved game cleared before StartNewLevel, which is not passed the
  // index.
  eng::Prefs::SetInt(GameData::KEY_LEVEL, levelIndex);
  GameData::ClearSaveGame();
  gm->StartNewLevel(false);
  sm->LoadState(ScreenNames::Game);
  if (StateGame* screen = StateGame::I()) screen->UpdateTextLevelAndBoosterUI();
}

}  // namespace tt
