#include "board/GameManager.h"

#include <algorithm>
#include <cmath>

#include "audio/Sfx.h"
#include "board/BoxManager.h"
#include "board/CardListManager.h"
#include "board/ClockController.h"
#include "board/ComboBar.h"
#include "board/DragableObject.h"
#include "board/GPoolManager.h"
#include "board/GameEvents.h"
#include "board/GameLogicController.h"
#include "board/MagnetManager.h"
#include "board/ObjectLoader.h"
#include "board/WallManager.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StaticState.h"
#include "engine/core/Strings.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "levels/LevelFailSupporter.h"
#include "levels/LevelHelper.h"
#include "levels/RemoteConfigMgr.h"
#include "persistence/GameData.h"
#include "persistence/SaveGameManager.h"
#include "persistence/SaveLoadManager.h"
#include "progression/PackProgress.h"
#include "screens/ScreenNames.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"
#include "services/GamesServiceMgr.h"

namespace tt {
namespace {

struct Statics {
  GameManager::AdHooks ads;
  int objectCountToSubtract = 0;
};
Statics& S() {
  static Statics s;
  return s;
}
const bool registered = eng::StaticState::Register([] { S() = Statics{}; });

constexpr float kAfterStarsTutorial = 1.5f;
constexpr float kAfterStars = 0.5f;

GameLogicController* Board() { return GameLogicController::I(); }

}  // namespace

GameManager::AdHooks& GameManager::Ads() { return S().ads; }
int& GameManager::ObjectCountToSubtract() { return S().objectCountToSubtract; }

eng::Camera* GameManager::CameraMain() const { return cameraMain ? cameraMain : eng::Camera::main(); }

// ---- set-up

void GameManager::Awake() {
  (void)registered;
  _disableTouch = true;
  const glm::vec2 s = glm::max(glm::vec2(eng::Input::ScreenSize()), glm::vec2(1.f));
  _ratioScale = (s.x / s.y) / 0.5625f;
  LevelFailSupporter::Init(RemoteConfigMgr::SupportRestartTimeUp);
  SaveGameManager::I().Load(true, true);
  _ratioScale = std::min(_ratioScale, 1.f);
  InstallBoardHooks();
  if (SaveLoadManager* saves = SaveLoadManager::I()) saves->SetHost(this);
}

void GameManager::Start() {
  eng::Log::SetEnabled(false);
  if (CardListManager* row = CardListManager::I()) row->UpdateOriginPoint();
  if (WallManager* walls = WallManager::I()) walls->UpdateBoundsObject();
  if (ObjectLoader* loader = ObjectLoader::I()) {
    loader->InitPrefab();
    if (GameLogicController* board = Board()) board->UseFirstTemplatesForTutorial(loader->GetPrefabs());
  }
  if (SaveLoadManager* saves = SaveLoadManager::I()) saves->SetHost(this);
}

void GameManager::OnEnable() {
  EventManager::StartListening(GameEvents::OnEndGame, EventListener::Of<&GameManager::OnEndGame>(this));
}

void GameManager::OnDisable() {
  if (EventManager::live())
    EventManager::StopListening(GameEvents::OnEndGame, EventListener::Of<&GameManager::OnEndGame>(this));
}

void GameManager::InstallBoardHooks() {
  BoardHooks& h = BoardHooks::Get();
  h.onMatchStars = [](glm::vec3 at) {
    if (StateGame* screen = StateGame::I()) screen->OnMatch(at, 0);
  };
  h.increaseCombo = [] {
    if (ComboBar* bar = ComboBar::I()) bar->IncreaseCombo();
  };
  h.comboLevelComplete = [] {
    if (ComboBar* bar = ComboBar::I()) bar->OnLevelComplete();
  };
  h.saveSnapshot = [] {
    if (SaveLoadManager* saves = SaveLoadManager::I()) saves->UpdateGameData();
  };
  h.clearSnapshot = [] {
    if (SaveLoadManager* saves = SaveLoadManager::I()) saves->ClearSaveGame();
  };
  h.setInputShield = [](bool on) {
    if (StateManager* sm = StateManager::I()) on ? sm->EnableShield() : sm->DisableShield();
  };
  h.clockOnClear = [] {
    if (ClockController* clock = ClockController::I()) clock->OnClear();
  };
  h.clockIsTimeUp = [] {
    ClockController* clock = ClockController::I();
    return clock && clock->IsTimeUp();
  };
  h.clockTimeLeft = [] {
    ClockController* clock = ClockController::I();
    return clock ? clock->RemainTime() : 0.f;
  };
  h.adBreakAllowed = [] { return Ads().adBreakDue && Ads().adBreakDue(); };
  h.openAdBreak = [](std::function<void()> enableTouch) {
    // No interstitial is ever ready until the ads system answers.
    return Ads().showAdBreak && Ads().showAdBreak(std::move(enableTouch));
  };
  h.startMagnetPreBooster = [] {
    GameManager* gm = GameManager::I();
    return gm && gm->StartMagnet();
  };
  h.afterSpawn = [] {
    if (GameManager* gm = GameManager::I()) gm->AfterSpawn();
  };
  // The tutorial's hooks (endTutorial, updateTutorialHand, onTutorialMatch, tutorialStarted,
  // tutorialShowHand) wait for the tutorial.
}

// ---- starting a level

void GameManager::OnPlayClicked() {
  if (MagnetManager* magnet = MagnetManager::I()) magnet->SetActive(false);
  SaveLoadManager* saves = SaveLoadManager::I();
  if (saves) saves->DiscardOlderFormat();
  if (!saves || !GameData::HasSaveGame()) {
    StartNewLevel(false);
  } else {
    saves->InitGameData();
    // A snapshot that cannot be resumed soundly is dropped; a fresh level starts instead.
    if (!saves->RestoreGame()) StartNewLevel(false);
  }
  isStarted = true;
}

void GameManager::PrepareBoardForLevel() {
  if (WallManager* walls = WallManager::I()) walls->UpdateBoundsObject();
  if (Ads().resetAdBreakPacing) Ads().resetAdBreakPacing();
}

void GameManager::OnStartNewLevel() { PrepareBoardForLevel(); }

void GameManager::StartNewLevel(bool isRestart) {
  EventManager::TriggerEvent(GameEvents::OnPlayNewGame);
  if (Ads().resetAdBreakPacing) Ads().resetAdBreakPacing();
  OnStartNewLevel();
  _disableTouch = false;
  GameLogicController* board = Board();
  if (CardListManager* row = CardListManager::I()) row->ClearList(false);
  if (board) {
    board->DeSpawnDraggableObjects();
    board->ClearCurrentDragableObject();
    board->ClearCurrentSelectedObject();
    board->SetIsComplete(false);
    board->SetIsOutOfBox(false);
  }
  timeUpIsTimeOut = false;
  currentLevel = GameData::GetCurrentLevel();
  if (StateGame* screen = StateGame::I()) screen->OnStartNewLevel();
  if (ObjectLoader* loader = ObjectLoader::I()) loader->CheckAndMergePrefabsAndTempPrefabs(currentLevel);
  if (currentLevel == 0) {
    if (board) board->SpawnTutorial();
    isStarted = true;
    return;
  }
  _objectCount = LevelHelper::ReducedObjectCount(LevelHelper::GetObjectCountByLevel(currentLevel),
                                                 ObjectCountToSubtract());
  if (isRestart) IncreaseStartIndex(_objectCount, kRestartStartIndexShare);
  const int startIndex = GameData::GetCurrentStartIndex();
  const float time = LevelHelper::GetTimeByLevel(currentLevel) + static_cast<float>(LevelHelper::GetBonusTime()) +
                     static_cast<float>(LevelHelper::GetTimeOffset(currentLevel));
  eng::Log::Warning(eng::Concat("Level ", currentLevel, "\nObject Count ", _objectCount, "\nStart Index ", startIndex,
                                "\nTime ", time));
  if (board) board->StartRoutine(board->SpawnDraggableObject(_objectCount, startIndex));
  if (ClockController* clock = ClockController::I()) clock->Init(time, time);
  isStarted = true;
}

void GameManager::IncreaseStartIndex(int objectCount, float percent) {
  GameData::IncreaseStartIndex(static_cast<int>(static_cast<float>(objectCount) * percent));
}

// ---- pre-boosters at the end of the spawn

bool GameManager::StartMagnet() {
  if (!preBoosterMagnet) return false;
  MagnetManager* magnet = MagnetManager::I();
  if (!magnet) return false;
  preBoosterMagnet = false;
  GameData::IncreaseMagnet(-1);
  magnet->DoMagnetThing(0.f);
  _extraTimePending = preBoosterTime;
  return true;
}

void GameManager::AfterSpawn() {
  if (!preBoosterTime) return;
  preBoosterTime = false;
  GameData::IncreaseExtraTime(-1);
  ClockController* clock = ClockController::I();
  if (!clock) return;
  clock->PrepareAddTime();
  // With the magnet running, the screen's flight starts once the magnet is on its way out.
  const float delay = _extraTimePending ? kExtraTimeAfterMagnet : 0.f;
  _extraTimePending = false;
  eng::Tweens::DelayedCall(delay, [] {
    if (StateGame* screen = StateGame::I())
      screen->OnUsePreboosterTime();
    else if (ClockController* c = ClockController::I())
      c->AddTime(kExtraTimeSeconds);
  }, true);
}

// ---- the frame step and input

void GameManager::Update() { Step(eng::Time::deltaTime()); }

void GameManager::Step(float deltaTime) {
  if (_disableTouch || _isSpawning) {
    if (Ads().pauseAdBreakTimer) Ads().pauseAdBreakTimer();
    return;
  }
  GameLogicController* board = Board();
  if (board && !board->IsComplete() && !board->IsOutOfBox()) {
    board->OnUpdate();
    if (currentLevel != 0 && !_isSpawning) {
      if (ClockController* clock = ClockController::I()) clock->_Update(deltaTime);
      if (Ads().resumeAdBreakTimer) Ads().resumeAdBreakTimer();
    }
    return;
  }
  if (Ads().pauseAdBreakTimer) Ads().pauseAdBreakTimer();
}

void GameManager::PointerDown() {
  if (_disableTouch || _isSpawning) return;
  if (GameLogicController* board = Board()) board->OnPointerDown();
}

void GameManager::PointerUp() {
  if (_disableTouch || _isSpawning) return;
  if (GameLogicController* board = Board()) board->OnPointerUp();
}

// ---- ends of a level

void GameManager::OnClear() {
  _disableTouch = true;
  GameData::IncreaseLevel();
  GamesServiceMgr::PostTotalLevel(GameData::GetCurrentLevel() + 1);
  IncreaseStartIndex(_objectCount, kWinStartIndexShare);
}

void GameManager::OnEndGame(const EventMessage* message) {
  const bool* complete = GetEventValue<bool>(message, GameEvents::Complete);
  if (!complete || *complete) return;  // the win goes through OnClear
  OnOutOfBox();
}

void GameManager::OnOutOfBox() {
  Sfx::Play(kSadSound, 1.f);
  timeUpIsTimeOut = false;
  if (GameLogicController* board = Board()) board->SetIsOutOfBox(true);
  if (SaveLoadManager* saves = SaveLoadManager::I()) saves->ClearSaveGame();
  if (StateManager* sm = StateManager::I()) sm->LoadPopup(ScreenNames::TimeUp);
  ComboBar::PauseComboBar();
}

void GameManager::OnTimeUp() {
  if (GameLogicController* board = Board()) {
    if (DragableObject* sel = board->CurrentSelectedObject()) sel->OnDeselect();
    if (DragableObject* drag = board->CurrentDragableObject()) drag->EndDrag();
    board->ClearCurrentSelectedObject();
    board->ClearCurrentDragableObject();
  }
  Sfx::Play(kSadSound, 1.f);
  _disableTouch = true;
}

void GameManager::OnContinue() {
  _disableTouch = false;
  ClockController* clock = ClockController::I();
  if (clock && clock->RemainTime() < kMinContinueTime) clock->Init(kContinueTime, kContinueTime);
  if (!timeUpIsTimeOut) EventManager::TriggerEvent(GameEvents::OnContinue);
  if (GameLogicController* board = Board()) board->SetIsOutOfBox(false);
  ComboBar::ResumeComboBarWithDelay();
}

void GameManager::AfterClockAddStar() {
  const int levelIndex = currentLevel;
  if (levelIndex <= 1) {
    eng::Tweens::DelayedCall(levelIndex == 0 ? kAfterStarsTutorial : kAfterStars, [] {
      StateGame* screen = StateGame::I();
      if (screen) GameData::IncreaseStarChestProgress(screen->StarCount);
      if (GameManager* gm = GameManager::I()) gm->DecideWhereToGo();
    }, true);
    return;
  }
  eng::Tweens::DelayedCall(kAfterStars, [] {
    if (StateManager* sm = StateManager::I()) sm->LoadPopup(ScreenNames::StarMultiple);
  }, true);
}

void GameManager::DecideWhereToGo() {
  // Counts the win towards the next object pack; "NewPackProgress" when one is due.
  if (StateManager* sm = StateManager::I()) sm->LoadPopup(PackProgress::AfterWin());
}

void GameManager::OnPause() { _disableTouch = true; }
void GameManager::OnResume() { _disableTouch = false; }

void GameManager::OnGameToHome() {
  if (GameLogicController* board = Board()) board->OnGobackHome();
}

// ---- boosters

bool GameManager::CanUseBooster() const {
  GameLogicController* board = Board();
  return !_isSpawning && board && board->PairCount() > 0;
}

void GameManager::OnHint() {
  GameLogicController* board = Board();
  if (!board || _isSpawning || board->DragableObjects().empty()) return;
  _disableTouch = true;
  std::vector<DragableObject*>& list = board->DragableObjects();
  std::vector<DragableObject*> pick;
  BoxManager* box = BoxManager::I();
  auto inTray = box ? box->GetBlockCanHint() : std::nullopt;
  auto takeOfKind = [&](int kind, int n) {
    for (DragableObject* obj : list) {
      if (static_cast<int>(pick.size()) >= n) break;
      if (obj->Index() == kind) pick.push_back(obj);
    }
  };
  if (inTray) {
    takeOfKind(inTray->first->Index(), 3 - inTray->second);
  } else {
    const DragableObject* any = list[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(list.size())))];
    takeOfKind(any->Index(), 3);
  }
  if (!pick.empty()) board->AddObjectToBoxManager(true, pick);
  board->CheckEndGame();
  eng::Tweens::DelayedCall(GameLogicController::kHintHandOffDelay, [] {
    if (GameManager* gm = GameManager::I()) gm->_disableTouch = false;
  }, true);
}

void GameManager::OnFreeze() {
  if (_isSpawning) return;
  if (ClockController* clock = ClockController::I()) clock->StartFreeze();
}

// ---- level snapshot

bool GameManager::CanSaveSnapshot() const {
  GameLogicController* board = Board();
  ClockController* clock = ClockController::I();
  return isStarted && board && !board->IsComplete() && !_isSpawning && currentLevel > 0 &&
         !(clock && clock->IsTimeUp());
}

LevelSnapshot GameManager::CaptureSnapshot() const {
  LevelSnapshot s;
  if (ClockController* clock = ClockController::I()) {
    s.remainTime = clock->RemainTime();
    s.maxTime = clock->MAXTime();
  }
  if (StateGame* screen = StateGame::I()) s.starCount = screen->StarCount;
  s.objectCount = _objectCount;
  auto add = [&s](const DragableObject* obj, bool onBox) {
    SnapshotObject o;
    o.position = obj->transform().position();
    o.rotation = obj->transform().localEulerAngles();
    o.index = obj->Index();
    o.onBox = onBox;
    s.dragableObjs.push_back(o);
  };
  if (GameLogicController* board = Board())
    for (const DragableObject* obj : board->DragableObjects()) add(obj, false);
  if (BoxManager* box = BoxManager::I())
    for (const DragableObject* obj : box->Blocks()) add(obj, obj->IsOnBox());
  if (CardListManager* row = CardListManager::I())
    for (const DragableObject* obj : row->DragableObjects()) s.collectedObjects.push_back(obj->Index());
  return s;
}

void GameManager::RestoreSnapshot(const LevelSnapshot& snap) {
  EventManager::TriggerEvent(GameEvents::OnPlayNewGame);
  _isSpawning = true;
  PrepareBoardForLevel();
  GameLogicController* board = Board();
  if (board) {
    board->ClearCurrentSelectedObject();
    board->ClearCurrentDragableObject();
  }
  _disableTouch = false;
  if (board) board->DeSpawnDraggableObjects();
  if (CardListManager* row = CardListManager::I()) row->ClearList(false);
  if (board) {
    board->SetIsComplete(false);
    board->SetIsOutOfBox(false);
  }
  timeUpIsTimeOut = false;
  currentLevel = GameData::GetCurrentLevel();
  if (StateGame* screen = StateGame::I()) screen->OnStartNewLevel();
  ObjectLoader* loader = ObjectLoader::I();
  if (loader) loader->CheckAndMergePrefabsAndTempPrefabs(currentLevel);
  if (currentLevel == 0) {
    if (board) board->SpawnTutorial();
    _isSpawning = false;
    return;
  }
  _objectCount = snap.objectCount;
  const int startIndex = GameData::GetCurrentStartIndex();
  if (loader && board && !loader->GetPrefabs().empty()) {
    const auto& main = loader->GetPrefabs();
    const auto& temp = loader->GetTempPrefabs();
    const std::vector<const eng::Prefab*> noTemp;
    std::vector<DragableObject*> toTray;
    for (const SnapshotObject& o : snap.dragableObjs) {
      DragableObject* obj = DragableObject::Take(GameLogicController::TemplateFor(o.index, startIndex, main, temp), o.index);
      if (!obj) continue;
      obj->transform().SetPosition(o.position);
      obj->transform().SetLocalEulerAngles(o.rotation);
      obj->InitStep2(o.position, nullptr, false, 0, false);
      obj->UpdateConstraints();
      if (o.onBox)
        toTray.push_back(obj);
      else
        board->DragableObjects().push_back(obj);
    }
    // One at a time, in stored order, as the player put them there.
    if (BoxManager* box = BoxManager::I())
      for (DragableObject* obj : toTray) box->Add(obj);
    if (RemoteConfigMgr::enableCollection)
      if (CardListManager* row = CardListManager::I()) {
        int n = 0;
        for (int k : snap.collectedObjects)
          if (DragableObject* card = DragableObject::Take(GameLogicController::TemplateFor(k, startIndex, main, noTemp), k))
            row->PlaceCard(card, n++, snap.objectCount);
      }
  }
  if (ClockController* clock = ClockController::I()) clock->Init(snap.remainTime, snap.maxTime);
  if (StateGame* screen = StateGame::I()) {
    screen->StarCount = snap.starCount;
    screen->UpdateStarQuanlityText();
  }
  if (board) board->UpdatePairCount();
  _isSpawning = false;
  isStarted = true;
}

// ---- app life

void GameManager::OnApplicationPause(bool paused) {
  if (!paused || !isStarted) return;
  if (SaveLoadManager* saves = SaveLoadManager::I()) saves->CheckAndSaveGame();
}

}  // namespace tt
