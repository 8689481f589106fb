#include "board/GameManager.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "ads/AdsLimiter.h"
#include "ads/AdsManager.h"
#include "ads/SessionFlag.h"
#include "analytics/GameEventLog.h"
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
#include "board/TutorialManager.h"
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
#include "progression/ProfileJournal.h"
#include "progression/PackProgress.h"
#include "progression/WonStars.h"
#include "screens/ScreenNames.h"
#include "screens/StateAdbreak.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"
#include "services/GamesServiceMgr.h"

namespace tt {
namespace {

struct Statics {
  int objectCountToSubtract = 0;
  // The time scale before a full-screen ad stopped the game; set while one is up.
  std::optional<float> scaleBeforeAd;
};
// The state is built on first use, so callers in other source files never depend on the order in
// which globals are initialised.
Statics& S() {
  static Statics s;
  return s;
}
// Gives the engine a callback that puts both values back to their defaults. A time scale
// remembered for an ad is forgotten there, not restored.
const bool registered = eng::StaticState::Register([] { S() = Statics{}; });

// Seconds between the star count ending and the next screen; level index 0 waits three times as
// long as later levels.
constexpr float kAfterStarsTutorial = 1.5f;
constexpr float kAfterStars = 0.5f;

GameLogicController* Board() { return GameLogicController::I(); }
TutorialManager* Tutorial() { return TutorialManager::I(); }

void Track(std::string_view name) { GameEventLog::TrackEvent(name); }
void Track(std::string_view name, std::string_view key, std::string_view value) {
  GameEventLog::TrackEvent(name, key, value);
}
void TrackLimited(std::string_view name) { GameEventLog::TrackLimitedEvent(name); }

void ResetAdBreakPacing() { AdsLimiter::ResetLimitInter(AdsLimitType::AdBreak); }

}  // namespace

// A snapshot may hold a clock past its maximum by the Extra Time minute, and no more.
static_assert(GameManager::kExtraTimeSeconds == LevelSnapshot::kMostAddedSeconds);

// Returns a reference so that another screen can store the reduction before StartNewLevel reads
// it.
int& GameManager::ObjectCountToSubtract() { return S().objectCountToSubtract; }

eng::Camera* GameManager::CameraMain() const { return cameraMain ? cameraMain : eng::Camera::main(); }

// ---- set-up

void GameManager::Awake() {
  (void)registered;
  // Input and the frame step stay blocked from waking until a level start or a restore clears
  // this.
  _disableTouch = true;
  // Each side is at least 1, so a screen size of zero cannot cause a division by zero in the ratio
  // below.
  const glm::vec2 s = glm::max(glm::vec2(eng::Input::ScreenSize()), glm::vec2(1.f));
  // Screen shape relative to 9:16. A 1080x1920 screen gives 0.5625 / 0.5625 = 1, and 1080x2400
  // gives 0.45 / 0.5625 = 0.8. A 1536x2048 screen gives about 1.33, which the std::min after the
  // load cuts to 1, so only narrower screens scale down.
  _ratioScale = (s.x / s.y) / 0.5625f;
  LevelFailSupporter::Init(RemoteConfigMgr::SupportRestartTimeUp);
  // The ads record is mandatory save data: registered before the store loads, whose load
  // brings the ads up.
  if (AdsManager* ads = AdsManager::I()) ads->RegisterSaveData();
  SaveGameManager::I().Load(true, true);
  _ratioScale = std::min(_ratioScale, 1.f);
  GameEventLog::TrackSessionDuration(false);
  InstallAdsHooks();
  InstallBoardHooks();
  if (SaveLoadManager* saves = SaveLoadManager::I()) saves->SetHost(this);
}

void GameManager::Start() {
  eng::Log::SetEnabled(false);
  if (CardListManager* row = CardListManager::I()) row->UpdateOriginPoint();
  if (WallManager* walls = WallManager::I()) walls->UpdateBoundsObject();
  // InitPrefab has to come first, because the board is handed the list that GetPrefabs returns
  // afterwards.
  if (ObjectLoader* loader = ObjectLoader::I()) {
    loader->InitPrefab();
    if (GameLogicController* board = Board()) board->UseFirstTemplatesForTutorial(loader->GetPrefabs());
  }
  // Repeats the call in Awake, which does nothing if SaveLoadManager::I() was still null at that
  // point.
  if (SaveLoadManager* saves = SaveLoadManager::I()) saves->SetHost(this);
}

void GameManager::OnEnable() {
  EventManager::StartListening(GameEvents::OnEndGame, EventListener::Of<&GameManager::OnEndGame>(this));
}

void GameManager::OnDisable() {
  // At shutdown the event manager may already be gone, so the listener is removed only while it
  // reports itself live.
  if (EventManager::live())
    EventManager::StopListening(GameEvents::OnEndGame, EventListener::Of<&GameManager::OnEndGame>(this));
}

void GameManager::InstallBoardHooks() {
  // Each hook looks its target up when it is called and holds no pointer to it, so a hook can
  // outlive a screen or a manager and does nothing, or returns a neutral value, when the target is
  // absent.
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
  // clearSnapshot stays unset: a win's snapshot goes in OnClear's one profile change with the
  // won level, so a kill between the two can never drop the win.
  h.setInputShield = [](bool on) {
    if (StateManager* sm = StateManager::I()) on ? sm->EnableShield() : sm->DisableShield();
  };
  h.clockOnClear = [] {
    if (ClockController* clock = ClockController::I()) clock->OnClear();
  };
  // Without a clock the level is never timed out, even though clockTimeLeft then reports 0; the
  // two answers have to be read separately.
  h.clockIsTimeUp = [] {
    ClockController* clock = ClockController::I();
    return clock && clock->IsTimeUp();
  };
  h.clockTimeLeft = [] {
    ClockController* clock = ClockController::I();
    return clock ? clock->RemainTime() : 0.f;
  };
  // The board checks the objects left, the clock and touch; the two pacing clocks are here.
  h.adBreakAllowed = [] {
    return AdsLimiter::CanShowInter(AdsLimitType::AdBreak) && AdsLimiter::CanShowInter(AdsLimitType::Normal);
  };
  h.openAdBreak = [](std::function<void()> enableTouch) {
    AdsManager* ads = AdsManager::I();
    StateManager* sm = StateManager::I();
    // Without a ready interstitial the board enables touch at once; the ad-break clock is not
    // reset, so the test repeats at the next match.
    if (!ads || !sm || !ads->IsInterstitialAvailabie()) return false;
    // The callback is stored before the popup loads, so it is in place from the popup's first
    // step. Returning true tells the board that touch comes back through that callback.
    StateAdbreak::callback = std::move(enableTouch);
    sm->LoadPopup(ScreenNames::Adbreak);
    return true;
  };
  h.startMagnetPreBooster = [] {
    GameManager* gm = GameManager::I();
    return gm && gm->StartMagnet();
  };
  h.afterSpawn = [] {
    if (GameManager* gm = GameManager::I()) gm->AfterSpawn();
  };
  h.tutorialStarted = [] {
    if (TutorialManager* tut = Tutorial()) tut->StartTutorial();
  };
  h.tutorialShowHand = [] {
    if (TutorialManager* tut = Tutorial()) {
      tut->PlayAnimHand();
      tut->ShowTutAnimation1();
    }
  };
  h.updateTutorialHand = [] {
    if (TutorialManager* tut = Tutorial()) tut->PlayAnimHand();
  };
  h.onTutorialMatch = [] {
    if (TutorialManager* tut = Tutorial()) tut->OnMatch();
  };
  h.endTutorial = [] {
    if (TutorialManager* tut = Tutorial()) tut->EndTut();
  };
}

void GameManager::InstallAdsHooks() {
  // Both handlers are static and keep their state in Statics, so the facade holds no pointer to
  // this object.
  AdsManager::EventPauseGameOnBackground() = &GameManager::PauseForAd;
  AdsManager::EventResumeGame() = &GameManager::ResumeAfterAd;
  // The banner background (the bottom strip the banner sits on) and the no-internet notice
  // belong to the loader's screens; until they are built the banner shows without a border.
  AdsManager::OnShowBanner() = [] { eng::Log::Info("banner shown"); };
  AdsManager::OnHideBanner() = [] { eng::Log::Info("banner hidden"); };
  AdsManager::OnBannerLoaded() = [] { eng::Log::Info("banner loaded"); };
  // Ad-revenue impressions reach the event log through AdsObjects' hooks, set before this wakes.
}

void GameManager::PauseForAd() {
  ComboBar::PauseComboBar();
  // The ad is this app's own screen, not a trip out of it: the game stands still (clock,
  // physics, scaled tweens) until the ad ends. Repeated pauses keep the first scale.
  if (!S().scaleBeforeAd) {
    // With the scale at 1, the first pause stores 1 and sets 0. Without the guard a second pause
    // would store 0, and the resume would then leave the game standing still.
    S().scaleBeforeAd = eng::Time::timeScale();
    eng::Time::SetTimeScale(0.f);
  }
}

void GameManager::ResumeAfterAd() {
  // Resume may come more than once for one ad; only the first restores the time scale.
  if (S().scaleBeforeAd) {
    eng::Time::SetTimeScale(*S().scaleBeforeAd);
    S().scaleBeforeAd.reset();
  }
  ComboBar::ResumeComboBarWithDelay();
}

// ---- starting a level

void GameManager::OnPlayClicked() {
  if (MagnetManager* magnet = MagnetManager::I()) magnet->SetActive(false);
  SaveLoadManager* saves = SaveLoadManager::I();
  // Has to run before HasSaveGame, so that the test only sees a snapshot that survived the format
  // check.
  if (saves) saves->DiscardOlderFormat();
  if (!saves || !GameData::HasSaveGame()) {
    StartNewLevel(false);
  } else {
    // StartNewLevel makes this call itself; a restore does not pass through there, so it is made
    // here.
    GameEventLog::CheckInternetAndTrack();
    saves->InitGameData();
    // A snapshot that cannot be resumed soundly is dropped; a fresh level starts instead.
    if (!saves->RestoreGame()) StartNewLevel(false);
  }
  isStarted = true;
}

// Shared by a fresh start and a restore: the walls are fitted again and the ad-break pacing starts
// over, so time spent in an earlier level does not count towards a break in this one.
void GameManager::PrepareBoardForLevel() {
  if (WallManager* walls = WallManager::I()) walls->UpdateBoundsObject();
  ResetAdBreakPacing();
}

void GameManager::OnStartNewLevel() { PrepareBoardForLevel(); }

void GameManager::StartNewLevel(bool isRestart) {
  // A fresh start abandons any board saved before it (a restart from pause, a skip).
  if (SaveLoadManager* saves = SaveLoadManager::I(); saves && GameData::HasSaveGame()) saves->ClearSaveGame();
  EventManager::TriggerEvent(GameEvents::OnPlayNewGame);
  GameEventLog::TrackLevelStart(GameData::GetCurrentLevel() + 1);
  GameEventLog::CheckInternetAndTrack();
  ResetAdBreakPacing();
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
  if (TutorialManager* tut = Tutorial()) tut->tutorialIndex = 0;
  currentLevel = GameData::GetCurrentLevel();
  if (StateGame* screen = StateGame::I()) screen->OnStartNewLevel();
  if (ObjectLoader* loader = ObjectLoader::I()) loader->CheckAndMergePrefabsAndTempPrefabs(currentLevel);
  if (currentLevel == 0) {
    if (board) board->SpawnTutorial();
    Track(GameEventLog::kStartTutorialEvent);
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
  GameEventLog::TrackStartLevel(currentLevel);
  if (ClockController* clock = ClockController::I()) clock->Init(time, time);
  isStarted = true;
}

// The cast drops the fraction, so a small count can give no shift at all: 1 object at 0.5 adds 0.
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
  eng::Tweens::DelayedCall(kBoosterTutorialDelay, [] {
    if (TutorialManager* tut = Tutorial()) tut->CheckAndShowBoosterTut();
  }, true);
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
  TutorialManager* tut = Tutorial();
  // A booster tutorial stops the whole step, not just input, so the level clock stands still while
  // the player reads it.
  if (_disableTouch || _isSpawning || (tut && tut->IsTutorialBooster())) {
    AdsLimiter::PauseAdBreakTimer();
    return;
  }
  GameLogicController* board = Board();
  if (board && !board->IsComplete() && !board->IsOutOfBox()) {
    board->OnUpdate();
    // _isSpawning was false at the top, but OnUpdate may have changed it, so it is tested again
    // before time is taken off. The tutorial level updates its board but uses neither the clock
    // nor the ad-break timer.
    if (currentLevel != 0 && !_isSpawning) {
      if (ClockController* clock = ClockController::I()) clock->_Update(deltaTime);
      AdsLimiter::ResumeAdBreakTimer();
    }
    return;
  }
  AdsLimiter::PauseAdBreakTimer();
}

void GameManager::PointerDown() {
  if (_disableTouch || _isSpawning) return;
  if (TutorialManager* tut = Tutorial()) tut->StopDelayAnimationHand();
  if (GameLogicController* board = Board()) board->OnPointerDown();
}

void GameManager::PointerUp() {
  // A release that arrives while touch is blocked is dropped, so code that blocks touch in the
  // middle of a drag has to end the drag itself, as OnTimeUp does.
  if (_disableTouch || _isSpawning) return;
  if (GameLogicController* board = Board()) board->OnPointerUp();
}

// ---- ends of a level

void GameManager::OnClear() {
  _disableTouch = true;
  // Read before RecordWin moves the profile on; later calls to GetCurrentLevel return the next
  // level.
  const int played = GameData::GetCurrentLevel();
  ClockController* clock = ClockController::I();
  const float remain = clock ? clock->RemainTime() : 0.f;
  // Time spent is the clock's maximum minus what is left, so with a maximum of 180 and 50 left it
  // is 130. Without a clock both values are 0.
  const float used = clock ? clock->MAXTime() - remain : 0.f;
  GameEventLog::TrackCompleteLevel(played);
  GameEventLog::TrackLevelCompleteWithDuration(_objectCount, remain);
  GameEventLog::TrackLevelEnd(played + 1, true);
  RecordWin(played);
  GamesServiceMgr::PostTotalLevel(GameData::GetCurrentLevel() + 1);
  GameEventLog::TrackClearLevel(played);
  // The leaderboard post of the new level number waits for the games service.
  const int reached = GameData::GetCurrentLevel();
  if (reached == 1) GameEventLog::LogCompleteTutorialEvent(1);
  // The test uses the level just reached, not the one played: winning index 4 makes it 5 and sends
  // the first of these events.
  if (reached == 5 || reached == 10 || reached == 15) {
    GameEventLog::LogAchieveLevelEvent(std::to_string(reached));
    TrackLimited(eng::Concat(GameEventLog::kCompleteLevelLimitedPrefix, reached));
  }
  GameEventLog::TrackMatchSpeed(used, _objectCount, played);
}

// The won level in one profile change: the snapshot goes, the fail count restarts, the level
// and the start index move on. Separate writes would let a kill land between them: the
// snapshot gone with the level not counted (a won level lost), or the level counted with the
// won board's snapshot still there to resume as the next level.
void GameManager::RecordWin(int played) {
  const int startStep = static_cast<int>(static_cast<float>(_objectCount) * kWinStartIndexShare);
  ProfileJournal::Change win;
  win.SetString(GameData::KEY_GAME_DATA, "")
      .SetInt(GameData::keyLevelFailCount, 0)
      .SetInt(GameData::KEY_LEVEL, GameData::LevelAfter(played))
      .SetInt(GameData::KEY_START_INDEX, GameData::StartIndexAfter(startStep));
  // The level's stars and pack step are owed from here on, until the claim banks them.
  StateGame* screen = StateGame::I();
  WonStars::AddToWin(win, screen ? screen->StarCount : 0);
  // A store that cannot take the journal takes no other write either: nothing to fall back on.
  ProfileJournal::Commit(win);
}

void GameManager::OnEndGame(const EventMessage* message) {
  // Only a message that carries Complete as false goes on to the tray-full ending; one without the
  // value is ignored.
  const bool* complete = GetEventValue<bool>(message, GameEvents::Complete);
  if (!complete || *complete) return;  // the win goes through OnClear
  OnOutOfBox();
}

void GameManager::OnOutOfBox() {
  Sfx::Play(kSadSound, 1.f);
  // Set before the popup loads, since it selects the popup's variant; OnContinue reads it again
  // later.
  timeUpIsTimeOut = false;
  if (GameLogicController* board = Board()) board->SetIsOutOfBox(true);
  // The lost board's snapshot is removed, so pressing play later does not bring the full tray
  // back.
  if (SaveLoadManager* saves = SaveLoadManager::I()) saves->ClearSaveGame();
  if (StateManager* sm = StateManager::I()) sm->LoadPopup(ScreenNames::TimeUp);
  ComboBar::PauseComboBar();
}

void GameManager::OnTimeUp() {
  if (GameLogicController* board = Board()) {
    // The pieces are told to deselect and end their drag while the board still points at them;
    // clearing the pointers first would leave a piece in its dragged state.
    if (DragableObject* sel = board->CurrentSelectedObject()) sel->OnDeselect();
    if (DragableObject* drag = board->CurrentDragableObject()) drag->EndDrag();
    board->ClearCurrentSelectedObject();
    board->ClearCurrentDragableObject();
  }
  Sfx::Play(kSadSound, 1.f);
  Track(GameEventLog::kTimeUpEvent, "Level", std::to_string(currentLevel));
  _disableTouch = true;
}

void GameManager::OnContinue() {
  // The continue is delivered: a snapshot that still owes it is spent.
  if (SaveLoadManager* saves = SaveLoadManager::I(); saves && GameData::HasSaveGame()) saves->ClearSaveGame();
  _disableTouch = false;
  ClockController* clock = ClockController::I();
  if (clock && clock->RemainTime() < kMinContinueTime) clock->Init(kContinueTime, kContinueTime);
  if (!timeUpIsTimeOut) EventManager::TriggerEvent(GameEvents::OnContinue);
  if (GameLogicController* board = Board()) board->SetIsOutOfBox(false);
  ComboBar::ResumeComboBarWithDelay();
}

void GameManager::AfterClockAddStar() {
  // Still the level just won, because RecordWin moves on the profile and not this field. Indexes 0
  // and 1 bank their stars directly and go on; from index 2 the StarMultiple popup comes first.
  const int levelIndex = currentLevel;
  if (levelIndex <= 1) {
    eng::Tweens::DelayedCall(levelIndex == 0 ? kAfterStarsTutorial : kAfterStars, [] {
      StateGame* screen = StateGame::I();
      if (screen) WonStars::Bank(screen->StarCount);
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

// Blocking touch also makes Step return early, so the level clock stops without any change to the
// time scale.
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

// Sends up to three pieces of one kind to the tray to complete a triple, preferring a kind that is
// already there.
void GameManager::OnHint() {
  GameLogicController* board = Board();
  if (!board || _isSpawning || board->DragableObjects().empty()) return;
  if (TutorialManager* tut = Tutorial(); tut && tut->IsTutorialBooster()) {
    GameData::SaveUsedToUsedHint();
    tut->LowLightHint();
    // Must be cleared, or Step would keep returning early after the hint has been used.
    tut->SetIsTutorialBooster(false);
  }
  Track(GameEventLog::kUseHintEvent);
  // Touch stays off until the hand-off delay ends, so the player cannot grab a piece that is on
  // its way to the tray.
  _disableTouch = true;
  std::vector<DragableObject*>& list = board->DragableObjects();
  // The chosen pieces are collected separately, so the board's list is not changed while it is
  // being walked.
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
    // The pair holds a tray block and how many of its kind are there: with two in the tray, 3 - 2
    // = 1 piece is taken.
    takeOfKind(inTray->first->Index(), 3 - inTray->second);
  } else {
    // The list was found non-empty at the top, so there is a piece to draw; its kind is then
    // searched from the start of the list.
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
  if (TutorialManager* tut = Tutorial(); tut && tut->IsTutorialBooster()) {
    GameData::SaveUsedTouseFreeze();
    tut->LowLightFreeze();
    tut->SetIsTutorialBooster(false);
  }
  Track(GameEventLog::kUseFreezeEvent);
  if (ClockController* clock = ClockController::I()) clock->StartFreeze();
}

// ---- level snapshot

bool GameManager::CanSaveSnapshot() const {
  GameLogicController* board = Board();
  ClockController* clock = ClockController::I();
  // A lost board (the tray full, the clock run out) is not a level in play.
  return isStarted && board && !board->IsComplete() && !board->IsOutOfBox() && !_isSpawning && currentLevel > 0 &&
         !(clock && clock->IsTimeUp());
}

LevelSnapshot GameManager::CaptureSnapshot() const {
  LevelSnapshot s;
  if (ClockController* clock = ClockController::I()) {
    // Extra Time already paid for counts even while its minute is still on its way in.
    s.remainTime = clock->RemainTimeWithAdding(kExtraTimeSeconds);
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
  // Picks on their way to the tray (a Hint's take flies for 0.3 s) belong in it.
  if (GameLogicController* board = Board())
    for (const DragableObject* obj : board->handingOff()) add(obj, true);
  if (CardListManager* row = CardListManager::I())
    for (const DragableObject* obj : row->DragableObjects()) s.collectedObjects.push_back(obj->Index());
  return s;
}

void GameManager::RestoreSnapshot(const LevelSnapshot& snap) {
  EventManager::TriggerEvent(GameEvents::OnPlayNewGame);
  if (TutorialManager* tut = Tutorial()) tut->tutorialIndex = 0;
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
    Track(GameEventLog::kStartTutorialEvent);
    _isSpawning = false;
    return;
  }
  _objectCount = snap.objectCount;
  const int startIndex = GameData::GetCurrentStartIndex();
  if (loader && board && !loader->GetPrefabs().empty()) {
    const auto& main = loader->GetPrefabs();
    const auto& temp = loader->GetTempPrefabs();
    const std::vector<const eng::Prefab*> noTemp;
    std::vector<DragableObject*> toTray, backToBoard;
    // A full tray owed its continue is made room on at once: its objects jump back to the
    // board, as the continue does (put in the tray, the seventh would lose the level again).
    const bool makeRoom = snap.continueOwed && snap.remainTime > 0.f;
    for (const SnapshotObject& o : snap.dragableObjs) {
      DragableObject* obj = DragableObject::Take(GameLogicController::TemplateFor(o.index, startIndex, main, temp), o.index);
      if (!obj) continue;
      obj->transform().SetPosition(o.position);
      obj->transform().SetLocalEulerAngles(o.rotation);
      obj->InitStep2(o.position, nullptr, false, 0, false);
      obj->UpdateConstraints();
      if (o.onBox && !makeRoom) {
        toTray.push_back(obj);
        continue;
      }
      board->DragableObjects().push_back(obj);
      if (o.onBox) backToBoard.push_back(obj);
    }
    for (DragableObject* obj : backToBoard) obj->OnContinue();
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
  if (TutorialManager* tut = Tutorial()) tut->isStartTutorial = false;
  if (board) board->UpdatePairCount();
  _isSpawning = false;
  isStarted = true;
  if (snap.continueOwed) {
    // The paid continue a kill cut short: granted now (the tray is already made room on).
    timeUpIsTimeOut = true;
    OnContinue();
  }
}

// ---- app life

void GameManager::OnApplicationPause(bool paused) {
  if (!paused) {
    OnAppReturn();
    return;
  }
  if (!isStarted) return;
  if (SaveLoadManager* saves = SaveLoadManager::I()) saves->CheckAndSaveGame();
}

void GameManager::OnAppReturn() {
  // A trip out for an ad's own sake (the flag cleared by the show) only re-arms the flag.
  if (!SessionFlag::Enable()) {
    SessionFlag::Enable() = true;
    return;
  }
  GameData::IncreaseSession();
  if (AdsManager* ads = AdsManager::I())
    ads->ShowInterstitial([](bool) { eng::Log::Info("splash ad"); }, kSplashAdPlacement, true);
}

// Losing focus passes true and gaining it passes false, the value Awake uses at launch.
void GameManager::OnApplicationFocus(bool focused) { GameEventLog::TrackSessionDuration(!focused); }

}  // namespace tt
