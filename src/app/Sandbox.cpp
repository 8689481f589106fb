/*
 * Runs a single level from spawn to result. Start prepares the shared board objects and calls
 * StartLevel; after that Update takes each frame in a fixed order: press, board tracking, release,
 * then the tapper and its time limit. The run finishes in End, reached from OnClear, OnEndGame,
 * the time limit or OnDestroy, and _ended makes the first of these the one that counts. The
 * summary and exit code are kept in a static State, so they can still be read once the scene and
 * its component are gone.
 */
#include "app/Sandbox.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "app/BoardScene.h"
#include "app/BoardTapper.h"
#include "app/CommandLine.h"
#include "app/GameScreen.h"
#include "board/BoxManager.h"
#include "board/CardListManager.h"
#include "board/DragableObject.h"
#include "board/GameEvents.h"
#include "board/GameLogicController.h"
#include "board/ObjectLoader.h"
#include "board/WallManager.h"
#include "common/Constant.h"
#include "engine/core/App.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/StaticState.h"
#include "engine/core/Strings.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "levels/LevelHelper.h"
#include "persistence/GameData.h"

namespace tt {
namespace {

struct State {
  int exitCode = 0;
  std::string summary;
};
// Built on first use, so it is ready even when something asks for it during static initialisation.
State& S() {
  static State s;
  return s;
}
const bool registered = eng::StaticState::Register([] { S() = State{}; });

}  // namespace

void Sandbox::Build(eng::Scene& scene, const Options& options) {
  (void)registered;
  // The layout reads the screen's shape when it is built; the window reports the same
  // aspect in drawable pixels once it is open.
  eng::Input::SetScreenSize(GameScreen::Size(options.windowWidth, options.windowHeight));
  BoardScene::Build(scene);
  const bool autoTap = options.headless;  // no visible window: the built-in tapper plays
  scene.CreateGameObject("Sandbox").AddComponent<Sandbox>(options.sandboxLevel, autoTap);
}

int Sandbox::ExitCode() { return S().exitCode; }
const std::string& Sandbox::LastSummary() { return S().summary; }

void Sandbox::OnEnable() {
  EventManager::StartListening(GameEvents::OnEndGame, EventListener::Of<&Sandbox::OnEndGame>(this));
}

void Sandbox::OnDisable() {
  if (EventManager::live())
    EventManager::StopListening(GameEvents::OnEndGame, EventListener::Of<&Sandbox::OnEndGame>(this));
}

// The prefabs must be initialised before the board takes its templates from them and before
// StartLevel merges them. A manager that is absent has its step skipped.
void Sandbox::Start() {
  if (ObjectLoader* loader = ObjectLoader::I()) {
    loader->InitPrefab();
    if (GameLogicController* board = GameLogicController::I()) board->UseFirstTemplatesForTutorial(loader->GetPrefabs());
  }
  if (CardListManager* cards = CardListManager::I()) cards->UpdateOriginPoint();
  if (WallManager* walls = WallManager::I()) walls->UpdateBoundsObject();
  StartLevel();
}

// Clears what an earlier level left in the tray, the heap and the board's flags before it spawns.
// Without a board it returns at once and nothing is spawned.
void Sandbox::StartLevel() {
  GameLogicController* board = GameLogicController::I();
  if (!board) return;
  EventManager::TriggerEvent(GameEvents::OnPlayNewGame);
  if (WallManager* walls = WallManager::I()) walls->UpdateBoundsObject();
  _disableTouch = false;
  if (CardListManager* cards = CardListManager::I()) cards->ClearList(false);
  board->DeSpawnDraggableObjects();
  board->ClearCurrentDragableObject();
  board->SetIsComplete(false);
  board->SetIsOutOfBox(false);
  if (ObjectLoader* loader = ObjectLoader::I()) loader->CheckAndMergePrefabsAndTempPrefabs(_level);
  _startedAt = eng::Time::time();
  _nextTapAt = 0.f;
  if (_level == 0) {
    board->SpawnTutorial();
    // Objects come in threes, so 9 tutorial objects count as 3 triples.
    _triples = static_cast<int>(board->DragableObjects().size() / 3);
    return;
  }
  _triples = LevelHelper::GetObjectCountByLevel(_level);
  // The spawn runs as a routine, so _triples holds the number asked for; End reports the board's
  // spawnedKinds for these levels instead.
  board->StartRoutine(board->SpawnDraggableObject(_triples, GameData::GetCurrentStartIndex()));
}

// ---- input, as the level controller forwards it

void Sandbox::PointerDown() {
  if (_disableTouch || _isSpawning) return;
  if (GameLogicController* board = GameLogicController::I()) board->OnPointerDown();
}

void Sandbox::PointerUp() {
  if (_disableTouch || _isSpawning) return;
  if (GameLogicController* board = GameLogicController::I()) board->OnPointerUp();
}

void Sandbox::Update() {
  if (_ended) return;
  GameLogicController* board = GameLogicController::I();
  if (!board) return;
  // Only the press is filtered by the UI. A release is passed on wherever it happens, so a press
  // begun on the board can end over a button.
  if (eng::Input::PointerDown() && !eng::Input::PointerOverUi()) PointerDown();
  // The per-frame step: tracking runs only while play runs.
  if (!_disableTouch && !_isSpawning && !board->IsComplete() && !board->IsOutOfBox()) board->OnUpdate();
  if (eng::Input::PointerUp()) PointerUp();
  // The calls into the board above may have ended the run, and the tapper must not press again
  // after that.
  if (_ended) return;
  if (_autoTap) {
    Tap();
    // The time limit applies to the tapper only; a person may take as long as they like.
    if (eng::Time::time() - _startedAt > kStallSeconds) End(kStalled);
  }
}

void Sandbox::OnClear() {
  _disableTouch = true;
  End(kCleared);
}

void Sandbox::OnEndGame(const EventMessage* message) {
  const bool* complete = GetEventValue<bool>(message, GameEvents::Complete);
  if (!complete || *complete || _ended) return;  // the win comes through OnClear
  if (GameLogicController* board = GameLogicController::I()) board->SetIsOutOfBox(true);
  End(kTrayFull);
}

// Counts the heap and the tray, leaving out tray objects already due to be destroyed: 3 in the
// heap and 4 in the tray, 3 of them going, make 4.
int Sandbox::objectsLeft() const {
  int left = 0;
  if (GameLogicController* board = GameLogicController::I()) left += static_cast<int>(board->DragableObjects().size());
  if (BoxManager* box = BoxManager::I())
    for (const DragableObject* obj : box->Blocks()) left += obj->WillDestroy() ? 0 : 1;
  return left;
}

void Sandbox::End(const char* result) {
  if (_ended) return;
  _ended = true;
  _result = result;
  GameLogicController* board = GameLogicController::I();
  const int spawned = board && _level != 0 ? static_cast<int>(board->spawnedKinds().size()) : _triples;
  S().summary = eng::Concat("sandbox: level ", _level, " (Lv. ", _level + 1, "), triples spawned ", spawned,
                            ", objects left ", objectsLeft(), ", result ", result);
  // _result is a std::string, so this compares the text and not the pointers.
  S().exitCode = _result == kStalled ? 1 : 0;
  std::printf("%s\n", S().summary.c_str());
  std::fflush(stdout);
  // A stopped run comes from OnDestroy, when the scene is already going, so the app is not asked
  // to quit.
  if (_result == kStopped) return;
  if (eng::App* app = eng::App::Current()) app->Quit();
}

void Sandbox::OnDestroy() {
  if (!_ended) End(kStopped);
}

// ---- the built-in tapper

void Sandbox::Tap() {
  // With kTapHoldFrames at 2, a press fed in frame N is released in frame N+2 at the same point.
  // This comes before the gate below, so touch being disabled does not leave the finger down while
  // the run goes on.
  if (_holdFrames > 0) {
    if (--_holdFrames == 0) eng::Input::FeedPointerUp(_tapPoint);
    return;
  }
  if (_disableTouch || _isSpawning || eng::Time::time() < _nextTapAt) return;
  glm::vec2 point;
  // Finding no target leaves _nextTapAt alone, so the next frame tries again.
  if (!ChooseTapTarget(point)) return;
  _tapPoint = point;
  // Update has already looked at the pointer in this frame, so the board gets this press on a
  // later Update.
  eng::Input::FeedPointerDown(point);
  _holdFrames = kTapHoldFrames;
  _nextTapAt = eng::Time::time() + kTapGap;
  ++_taps;
}

// screenPoint is written even when no object is found, so the caller has to test the returned
// pointer before using it.
DragableObject* Sandbox::ChooseTapTarget(glm::vec2& screenPoint) const {
  const BoardTapper::Choice c = BoardTapper::Choose(CameraMain(), nullptr);
  screenPoint = c.screenPoint;
  return c.object;
}

}  // namespace tt
