#pragma once
// GameManager: the level controller of the game. It starts a level (or has the snapshot
// store restore one), runs the per-frame step that drives pointer tracking and the clock,
// blocks and unblocks input, reacts to the three ends of a level (board cleared, tray full,
// time up), continues a lost level, chooses the screen after a win, and saves the level when
// the app goes to the background. It fills the board's hooks (BoardHooks) when it wakes.
//
//   GameManager* gm = GameManager::I();
//   gm->StartNewLevel(false);          // booster selection's play
//   gm->OnPlayClicked();               // home's play: a saved level resumes, else a new one
//   gm->OnContinue();                  // time-up screen, after a paid continue
//
// Input gates: disableTouch (this) and the screen manager's shield. The level index comes from
// the profile at each start. When it wakes it registers the ads record, loads the save data
// (which brings the ads up) and fills the ads facade's hooks: a full-screen ad pauses the game
// (time stands still, the combo bar stops, the sound is paused) and its end resumes it. The
// ad break goes through AdsLimiter's pacing and the "StateAdbreak" popup; every level event is
// reported through GameEventLog (nothing is sent without a TrackingManager).
// Not here: the board's own rules (GameLogicController, BoxManager), what screens show.
#include <functional>

#include <glm/glm.hpp>

#include "board/EventManager.h"
#include "board/LevelController.h"
#include "persistence/LevelSnapshot.h"

namespace eng {
class Camera;
}

namespace tt {

class ClockController;
class GameLogicController;

class GameManager : public LevelController, public ILevelSnapshotHost {
 public:
  static constexpr float kMinContinueTime = 15.f;
  static constexpr float kContinueTime = 60.f;
  static constexpr float kWinStartIndexShare = 0.75f;
  static constexpr float kRestartStartIndexShare = 0.5f;
  static constexpr float kExtraTimeSeconds = 60.f;
  static constexpr float kExtraTimeAfterMagnet = 1.5f;
  static constexpr float kBoosterTutorialDelay = 0.3f;  // after the spawn, the booster spotlight check
  static constexpr const char* kSadSound = "meow_sad";
  static constexpr const char* kSnapshotMarker = "match_3";


  // The scene's level controller when it is this game's (null in board-only runs).
  static GameManager* I() { return dynamic_cast<GameManager*>(LevelController::I()); }
  static GameManager* instance() { return I(); }

  // ---- scene data
  eng::Camera* cameraMain = nullptr;
  ClockController* clockController = nullptr;
  glm::vec4 blue{0.16f, 0.55f, 1.f, 1.f};

  // ---- state
  int _objectCount = 0;
  bool isStarted = false;
  int numPlayingEffect = 0;     // collected-row animations running
  bool timeUpIsTimeOut = false; // the time-up screen's variant: true time out, false tray full
  // Pre-boosters chosen for the next level start (booster selection); used once.
  bool preBoosterMagnet = false;
  bool preBoosterTime = false;
  // Triples fewer for the next start, left by the failed-level screen.
  static int& ObjectCountToSubtract();

  int ObjectCount() const { return _objectCount; }
  bool IsSpawning() const { return _isSpawning; }
  int CurrentLevel() const { return currentLevel; }
  bool DisableTouch() const { return _disableTouch; }
  bool IsStarted() const { return isStarted; }
  float RatioScale() const { return _ratioScale; }

  // ---- LevelController
  int CurrentLevelIndex() const override { return currentLevel; }
  bool disableTouch() const override { return _disableTouch; }
  void SetDisableTouch(bool value) override { _disableTouch = value; }
  bool isSpawning() const override { return _isSpawning; }
  void SetIsSpawning(bool value) override { _isSpawning = value; }
  float ratioScale() const override { return _ratioScale; }
  glm::vec4 Blue() const override { return blue; }
  eng::Camera* CameraMain() const override;
  void OnClear() override;

  // ---- level flow
  void OnPlayClicked();
  void StartNewLevel(bool isRestart);
  void OnStartNewLevel();
  void PointerDown();
  void PointerUp();
  void OnEndGame(const EventMessage* message);
  void OnOutOfBox();
  void OnTimeUp();
  void OnContinue();
  void AfterClockAddStar();
  void DecideWhereToGo();
  void OnPause();
  void OnResume();
  void OnGameToHome();
  static void IncreaseStartIndex(int objectCount, float percent);
  bool CanUseBooster() const;
  void OnHint();
  void OnFreeze();
  // The frame step (Update calls it with the frame's duration).
  void Step(float deltaTime);

  // ---- level snapshot
  bool CanSaveSnapshot() const override;
  LevelSnapshot CaptureSnapshot() const override;
  void RestoreSnapshot(const LevelSnapshot& snapshot) override;

  // ---- app life
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  // The app came back: an app-return interstitial ("SplashAd") when the session flag allows,
  // counting a session, else re-arm the flag.
  static constexpr const char* kSplashAdPlacement = "SplashAd";
  static void OnAppReturn();
  // The ads facade's pause and resume of the game around a full-screen ad.
  static void PauseForAd();
  static void ResumeAfterAd();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  // A win's profile writes (snapshot, fail count, level, start index) as one change.
  void RecordWin(int playedLevelIndex);
  void OnEnable() override;
  void OnDisable() override;

 private:
  void InstallBoardHooks();
  static void InstallAdsHooks();
  void PrepareBoardForLevel();
  void AfterSpawn();
  bool StartMagnet();

  int currentLevel = 0;
  bool _disableTouch = true;
  bool _isSpawning = false;
  float _ratioScale = 1.f;
  bool _extraTimePending = false;
};

}  // namespace tt
