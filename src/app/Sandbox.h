#pragma once
// Sandbox: plays one level on the real board (`trinket-tray --sandbox N`), with the real
// level parameters, and nothing around it: no screens, clock, combo or ads. It is the
// level controller of its scene (LevelController): it sets the catalogue up, starts the
// level (tray emptied, walls placed, heap spawned), forwards press, release and the
// per-frame tracking to the board, and ends the run on a cleared board or a full tray with
// one summary line on stdout:
//
//   sandbox: level 4 (Lv. 5), triples spawned 12, objects left 0, result cleared
//
// With a window the player taps with the mouse; with autoTap (headless runs) a small
// built-in tapper taps objects through the real pointer path (eng::Input feeds, then the
// board's ray query), preferring kinds the tray already holds, so the run always ends.
//
//   tt::BoardScene::Build(scene);
//   auto& sb = scene.CreateGameObject("Sandbox").AddComponent<tt::Sandbox>(levelIndex, autoTap);
//   app.RunHeadless(-1);                 // until the sandbox quits the app
//   int code = tt::Sandbox::ExitCode();  // 0 for cleared / tray full, 1 when it stalled
//
// A run stopped early (--frames) prints its summary with result "stopped" when the scene
// goes. Not here: the level lifecycle's screens, stars, snapshot and boosters.
#include <string>

#include <glm/glm.hpp>

#include "board/EventManager.h"
#include "app/StandaloneLevelController.h"

namespace tt {

struct Options;
class DragableObject;

class Sandbox : public StandaloneLevelController {
 public:
  // Game time after which an unfinished tapper run gives up (seconds).
  static constexpr float kStallSeconds = 1200.f;
  // Tapper rhythm: frames the finger stays down, and scaled seconds between taps.
  static constexpr int kTapHoldFrames = 2;
  static constexpr float kTapGap = 0.3f;
  static constexpr const char* kCleared = "cleared";
  static constexpr const char* kTrayFull = "tray full";
  static constexpr const char* kStalled = "stalled";
  static constexpr const char* kStopped = "stopped";

  Sandbox(int levelIndex, bool autoTap) : _level(levelIndex), _autoTap(autoTap) {}

  // Builds the board scene and the sandbox for a command-line run.
  static void Build(eng::Scene& scene, const Options& options);
  // Exit code of the last finished run: 1 when it stalled, else 0.
  static int ExitCode();
  // The last summary line printed (tests).
  static const std::string& LastSummary();

  // ---- LevelController
  int CurrentLevelIndex() const override { return _level; }
  void OnClear() override;

  // Press and release as the level controller forwards them (ignored while input is gated).
  void PointerDown();
  void PointerUp();
  void OnEndGame(const EventMessage* message);

  bool ended() const { return _ended; }
  const std::string& result() const { return _result; }
  int triplesSpawned() const { return _triples; }
  int objectsLeft() const;
  int taps() const { return _taps; }

 protected:
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void StartLevel();
  void Tap();
  DragableObject* ChooseTapTarget(glm::vec2& screenPoint) const;
  void End(const char* result);

  int _level;
  bool _autoTap;
  int _triples = 0;
  bool _ended = false;
  std::string _result;
  // Tapper state.
  int _holdFrames = 0;
  glm::vec2 _tapPoint{0.f};
  float _nextTapAt = 0.f;
  int _taps = 0;
  float _startedAt = 0.f;
};

}  // namespace tt
