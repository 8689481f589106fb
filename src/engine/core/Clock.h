#pragma once
// Clock: the frame clock. Scaled time follows the time scale (0 stops it: tweens, routines
// and physics that run in scaled time freeze), unscaled time always follows the wall (or,
// headless, the fixed step). One main clock serves the whole game through Time.
//
// Units: seconds. A frame's delta is clamped to maximumDeltaTime so a stall (debugger,
// window drag) does not launch objects through walls.
#include <cstdint>

namespace eng {

class Clock {
 public:
  // Moves the clock one frame forward by an unscaled delta (seconds).
  void Advance(float unscaledDelta);

  float time() const { return static_cast<float>(time_); }
  float unscaledTime() const { return static_cast<float>(unscaledTime_); }
  double timeAsDouble() const { return time_; }
  double unscaledTimeAsDouble() const { return unscaledTime_; }
  float deltaTime() const { return deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  float timeScale() const { return timeScale_; }
  uint64_t frameCount() const { return frameCount_; }
  int targetFrameRate() const { return targetFrameRate_; }
  float maximumDeltaTime() const { return maximumDeltaTime_; }

  // Negative scales are taken as 0.
  void SetTimeScale(float scale) { timeScale_ = scale < 0.f ? 0.f : scale; }
  // <= 0 means "as fast as the display allows".
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  void SetFixedDeltaTime(float dt) { fixedDeltaTime_ = dt; }
  void SetMaximumDeltaTime(float dt) { maximumDeltaTime_ = dt; }

 private:
  double time_ = 0, unscaledTime_ = 0;
  float deltaTime_ = 0, unscaledDeltaTime_ = 0;
  float timeScale_ = 1;
  float fixedDeltaTime_ = 1.f / 60.f;
  float maximumDeltaTime_ = 1.f / 3.f;
  uint64_t frameCount_ = 0;
  int targetFrameRate_ = -1;
};

// Time: read access to the main clock from anywhere in game code.
class Time {
 public:
  static Clock& Main();
  static float time() { return Main().time(); }
  static float unscaledTime() { return Main().unscaledTime(); }
  static float deltaTime() { return Main().deltaTime(); }
  static float unscaledDeltaTime() { return Main().unscaledDeltaTime(); }
  static float fixedDeltaTime() { return Main().fixedDeltaTime(); }
  static float timeScale() { return Main().timeScale(); }
  static void SetTimeScale(float s) { Main().SetTimeScale(s); }
  static uint64_t frameCount() { return Main().frameCount(); }
};

}  // namespace eng
