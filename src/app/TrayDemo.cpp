/*
 * Drops a small heap on the board and taps it into the tray on a timer. Build makes the scene and
 * adds this component, Start fills the board and starts the C_Play coroutine, and the two event
 * handlers record what the tray reports meanwhile. The script runs to its end whatever they
 * record.
 */
#include "app/TrayDemo.h"

#include <cstdio>

#include "app/BoardScene.h"
#include "app/CommandLine.h"
#include "app/GameScreen.h"
#include "board/DragableObject.h"
#include "board/GPoolManager.h"
#include "board/GameEvents.h"
#include "board/GameLogicController.h"
#include "board/ObjectLoader.h"
#include "board/WallManager.h"
#include "engine/core/App.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"

namespace tt {

void TrayDemo::Build(eng::Scene& scene, const Options& options) {
  // Comes before the component is added, since its inherited Awake derives the screen-shape factor
  // from this size.
  eng::Input::SetScreenSize(GameScreen::Size(options.windowWidth, options.windowHeight));
  BoardScene::Build(scene);
  // A run of set length (frames or a screenshot) keeps going after the script.
  const bool quitWhenDone = options.frames < 0 && options.screenshot.empty();
  scene.CreateGameObject("TrayDemo").AddComponent<TrayDemo>(quitWhenDone);
}

void TrayDemo::OnEnable() {
  EventManager::StartListening(GameEvents::OnEndGame, EventListener::Of<&TrayDemo::OnEndGame>(this));
  EventManager::StartListening(GameEvents::OnMatch, EventListener::Of<&TrayDemo::OnMatch>(this));
}

void TrayDemo::OnEndGame(const EventMessage* message) {
  const bool* complete = GetEventValue<bool>(message, GameEvents::Complete);
  // Only an explicit false counts as a full tray; a win or a message without the value is ignored.
  if (!complete || *complete) return;
  _trayFull = true;
  std::printf("tray demo: tray full (7 objects, no three)\n");
}

void TrayDemo::OnMatch(const EventMessage* message) {
  const glm::vec3* at = GetEventValue<glm::vec3>(message, GameEvents::MatchPosition);
  if (!at) return;
  ++_matches;
  std::printf("tray demo: three merged at (%.2f, %.2f, %.2f)\n", at->x, at->y, at->z);
}

void TrayDemo::Start() {
  ObjectLoader* loader = ObjectLoader::I();
  GameLogicController* board = GameLogicController::I();
  if (!loader || !board) return;
  loader->InitPrefab();
  if (WallManager* walls = WallManager::I()) walls->UpdateBoundsObject();
  EventManager::TriggerEvent(GameEvents::OnPlayNewGame);
  // Three of each kind, dropped from above as a level spawn places them.
  const auto& prefabs = loader->GetPrefabs();
  int spawnNumber = 0;
  for (int kind = 0; kind < kKinds; ++kind)
    for (int copy = 0; copy < 3; ++copy) {
      // With fewer prefabs than kinds the looks repeat but the kind number does not: with 4
      // prefabs, kind 5 takes prefab 1 and is still passed as 5.
      if (DragableObject* obj = DragableObject::Take(prefabs[static_cast<size_t>(kind) % prefabs.size()], kind))
        board->DragableObjects().push_back(obj);
    }
  // Runs once the list is filled, numbering the objects in list order: 0 to 17 for 6 kinds of 3.
  for (DragableObject* obj : board->DragableObjects())
    obj->InitStep2(glm::vec3(0.f), this, false, spawnNumber++, false);
  StartRoutine(C_Play());
}

// Gives the first match in list order, or null. Repeated taps of a kind reach a new copy only once
// the earlier one has left the list.
DragableObject* TrayDemo::FindOnBoard(int kind) const {
  for (DragableObject* obj : GameLogicController::I()->DragableObjects())
    if (obj->Index() == kind) return obj;
  return nullptr;
}

// Ten taps take 2.5 + 10 × 0.4 + 1.5 = 8 seconds of waiting in all. A kind no longer on the board
// is skipped but still uses its gap, so the timing holds.
eng::Routine TrayDemo::C_Play() {
  co_await eng::Wait(kSettleSeconds);
  for (int kind : kScript) {
    if (DragableObject* obj = FindOnBoard(kind)) {
      std::printf("tray demo: tap kind %d\n", kind);
      GameLogicController::I()->AddObjectToBoxManager(false, {obj});
    }
    co_await eng::Wait(kTapGap);
  }
  co_await eng::Wait(kLingerSeconds);
  if (_quitWhenDone)
    if (eng::App* app = eng::App::Current()) app->Quit();
}

}  // namespace tt
