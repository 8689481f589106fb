#pragma once
// LevelController: what the board asks of the level controller. The level lifecycle's
// GameManager derives from it; until then the sandbox and tests install a small one. Find it
// with LevelController::I() like any scene singleton.
//
// Also holds the class-wide hooks through which the board reaches screens and systems that
// sit above it (stars, combo, snapshot, tutorial, ads, clock). The game fills them when it
// assembles its scene; an unset hook is skipped (or answers with the value that keeps play
// going).
#include <functional>
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Singleton.h"

namespace eng {
class Camera;
}

namespace tt {

class LevelController : public eng::MonoSingleton<LevelController> {
 public:
  // Profile level index of the level in play (0 is the tutorial).
  virtual int CurrentLevelIndex() const = 0;
  // Input gates: presses are ignored while either is set.
  virtual bool disableTouch() const = 0;
  virtual void SetDisableTouch(bool value) = 0;
  virtual bool isSpawning() const = 0;
  virtual void SetIsSpawning(bool value) = 0;
  // (screen width / height) / 0.5625, capped at 1.
  virtual float ratioScale() const = 0;
  // Outline colour of highlighted objects.
  virtual glm::vec4 Blue() const = 0;
  virtual eng::Camera* CameraMain() const = 0;
  // The cleared-board win (the level lifecycle's OnClear).
  virtual void OnClear() = 0;

  // Where the last object of a level spawn was placed; kept for the whole process run,
  // across levels, so consecutive spawns never stand too close.
  static std::optional<glm::vec3>& previousSpawnPosition();
};

// Hooks the board calls into higher layers. Filled by the game at start-up.
struct BoardHooks {
  std::function<void(glm::vec3)> onMatchStars;      // in-level screen: stars from a match
  std::function<void()> increaseCombo;              // combo bar
  std::function<void()> comboLevelComplete;         // combo bar, on a win
  std::function<void()> saveSnapshot;               // level snapshot: save
  std::function<void()> clearSnapshot;              // level snapshot: clear
  std::function<void(bool)> setInputShield;         // screens: block all input
  std::function<void()> endTutorial;                // tutorial: done
  std::function<void()> updateTutorialHand;         // tutorial: hand follows the next step
  std::function<void()> onTutorialMatch;            // tutorial: a match on the tutorial level
  std::function<void()> clockOnClear;               // clock: the level is won
  std::function<bool()> clockIsTimeUp;              // clock: time has run out
  std::function<float()> clockTimeLeft;             // clock: seconds left
  // Ads: may the ad break start now? And opening it (with the callback that re-enables touch).
  std::function<bool()> adBreakAllowed;
  std::function<bool(std::function<void()>)> openAdBreak;  // false: no interstitial ready
  std::function<void()> afterSpawn;                 // boosters and tutorial after a level spawn
  // Magnet pre-booster at the end of a level spawn: true when it runs now (it clears
  // isSpawning itself when it ends).
  std::function<bool()> startMagnetPreBooster;
  std::function<void()> tutorialStarted;            // tutorial: laid out, step 1
  std::function<void()> tutorialShowHand;           // tutorial: hand and first animation (1 s later)

  static BoardHooks& Get();
  void Reset() { *this = BoardHooks{}; }
};

}  // namespace tt
