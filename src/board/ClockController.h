#pragma once
// ClockController: the level's countdown. The level controller advances it each frame while
// play runs (_Update); it shows "mm:ss", ticks ("Clock") in the last seconds, ends the level
// when the time is up, stands still for 10 s of play under a frost overlay during a Freeze,
// takes the Extra Time pre-booster's added seconds, and after a win turns the time left into
// stars (one per started 15 s) before handing back to the level controller.
//
//   ClockController::I()->Init(75.f, 75.f);   // level start: shows 01:15, runs after 1 s
//   clock->_Update(dt);                        // from the level controller's frame step
//   clock->StartFreeze();                      // the Freeze booster
//
// The clock stops whenever the level controller does not step it (input blocked, spawning,
// tutorial level) and while sound is globally paused (a full-screen ad). Not here: the clock
// bar's slide (the in-level screen).
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Singleton.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

namespace tt {

class ClockController : public eng::MonoSingleton<ClockController> {
 public:
  static constexpr float kFreezeSeconds = 10.f;
  static constexpr float kTickBelow = 6.f;
  static constexpr float kStarStep = 5.f;
  static constexpr float kStepsPerStar = 15.f;  // seconds per star
  static constexpr float kStartHold = 1.f;      // seconds, unscaled, after Init
  static constexpr float kAddTimeDuration = 1.f;
  static constexpr float kStarStepWait = 0.01f;
  static constexpr float kStarsStartWait = 0.5f;
  static constexpr float kAfterStarsWait = 0.5f;
  static constexpr float fadeDuration = 0.2f;
  static constexpr float kFreezeVolume = 0.8f;
  static constexpr const char* kTickSound = "Clock";
  static constexpr const char* kFreezeSound = "activate_bonus";
  static constexpr const char* kStartHoldId = "ClockStartHold";

  // ---- scene data
  eng::Text* TimeText = nullptr;
  std::vector<eng::Image*> FreezeImages;
  // Adds a frost image built at the alpha it shows while frozen; it starts hidden (alpha 0)
  // and a Freeze fades it back to that alpha, not to opaque: the board stays in view.
  void AddFreezeImage(eng::Image& image);
  // The alpha a frost image shows while frozen (1 for one pushed onto FreezeImages directly).
  float FrostAlpha(const eng::Image& image) const;
  eng::Button* Freeze = nullptr;
  eng::Image* TimeFill = nullptr;  // the clock bar's fill: remaining / maximum time
  float remainTime = 0.f;

  void Init(float current, float max);
  void _Update(float deltaTime);
  void StartFreeze();
  void EndFreeze();
  void OnTimeUp();
  void OnClear();
  void PrepareAddTime();
  void AddTime(float amount);
  void _Reset();

  float RemainTime() const { return remainTime; }
  float MAXTime() const { return maxTime; }
  bool IsTimeUp() const { return isTimeUp; }
  bool IsFreeze() const { return isFreeze; }
  bool IsAnimating() const { return isAnimating; }
  bool IsAddingTime() const { return isAddingTime; }
  // The time left once the time being added has landed: `coming` more while the clock is held
  // for it, the count's end while it counts up, the time left otherwise. A snapshot keeps it.
  float RemainTimeWithAdding(float coming) const {
    if (!isAddingTime) return remainTime;
    return _addingTo >= 0.f ? _addingTo : remainTime + coming;
  }
  const std::string& shownText() const { return _shown; }
  // "mm:ss": minutes of the hour and seconds, both two digits, fractions cut off.
  static std::string Format(float seconds);

 private:
  void ShowTime();
  void HideFrostNow();
  eng::Routine IAddStar();

  std::vector<std::pair<const eng::Image*, float>> _frostAlpha;  // each frost image's shown alpha
  float maxTime = 0.f;
  bool isAnimating = false;
  bool isTimeUp = false;
  bool isFreeze = false;
  float freezeTimeCounter = 0.f;
  bool isAddingTime = false;
  float _addingTo = -1.f;  // the end of the count-up running, or -1
  bool _thawing = false;  // the frost is fading out
  std::string _shown;
};

}  // namespace tt
