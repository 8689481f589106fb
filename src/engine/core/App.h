#pragma once
// App: the frame loop. One frame, in order:
//
//   1. input: services' PumpEvents (platform events), Input latches the frame's pointer,
//      services' PollInput (the UI takes first refusal), lifecycle, the main-thread queue
//   2. advance the clock
//   3. fixed-step physics: 1/60 s steps from an accumulator of scaled time, then AfterPhysics
//   4. component Start/Update
//   5. routines
//   6. tweens and delayed calls (services' TweenStage)
//   7. LateUpdate
//   8. layout, then render (services' Layout, Render); with overlapped physics on, the next
//      frame's first fixed step runs on a helper thread meanwhile and is joined here
//   9. end of frame: services' EndFrame, then objects destroyed this frame are deleted
//
// Headless, RunHeadless steps a fixed delta as fast as the machine allows. With a window, a
// FrameHost (the window layer) supplies wall time, presents frames and says when to quit.
// Quitting from outside (the host's quit, i.e. the window's close button, or SIGTERM / SIGINT
// once InstallQuitSignals ran) is leaving the app: unless it is in the background already, one
// last frame delivers OnApplicationPause(true), so the game saves as when it is sent away, and
// then Run / RunHeadless return. Quit() from game code stops at once.
#include <cstdint>
#include <functional>

namespace eng {

class Scene;

class FrameHost {
 public:
  virtual ~FrameHost() = default;
  // Seconds on a monotonic clock.
  virtual double Now() = 0;
  // After each frame's render; may block on vsync.
  virtual void Present() = 0;
  virtual bool QuitRequested() = 0;
  // True when Present is set to wait for the display (a driver may still return at once).
  virtual bool Vsync() const { return false; }
  // The shortest a frame may last, in seconds: when a frame (Present included) took less, the
  // loop waits out the rest, so a screen without vsync still runs at the game's rate and an
  // idle one costs little. 0: unpaced (offscreen, fixed-step runs).
  virtual double FramePeriod() const { return 0.0; }
  // Blocks for about `seconds` (the loop's pacing).
  virtual void Sleep(double seconds);
};

class App {
 public:
  static constexpr float kFixedStep = 1.f / 60.f;
  // Frames a second a window is paced to (Time::Main().SetTargetFrameRate overrides it).
  static constexpr int kFrameRate = 60;
  static constexpr int kMaxFixedStepsPerFrame = 5;

  // The scene must outlive the app's frames; the app does not own it.
  explicit App(Scene& scene);

  Scene& scene() const { return *scene_; }
  void SetScene(Scene& scene) {
    scene_ = &scene;
    stepAhead_ = false;
  }

  // One frame of the given unscaled length (seconds).
  void Frame(float unscaledDelta);
  // frames < 0: until Quit(). Returns the number of frames run.
  uint64_t RunHeadless(int64_t frames, float delta = kFixedStep);
  // Runs with overlapped physics on (see SetOverlapPhysics) for its frames.
  uint64_t Run(FrameHost& host, int64_t frames = -1);
  // While on, each frame starts the next frame's first fixed step as it is presented, so the
  // physics of a big heap and the drawing of it share the frame instead of queueing. The step
  // sees the game as the frame's behaviour left it; input that arrives before the next frame
  // reaches physics a step later. Physics is then up to one step ahead of the clock, never
  // more, and no step is started while scaled time stands still. Off by default: headless
  // runs and tests step exactly as the clock says.
  void SetOverlapPhysics(bool on) { overlapPhysics_ = on; }
  bool overlapPhysics() const { return overlapPhysics_; }
  // Frames run so far (the number of the frame now running, from 0).
  uint64_t frame() const { return frame_; }
  // The frame that will latch an input fed now: this one until its input stage has latched,
  // then the next.
  uint64_t inputFrame() const { return frame_ + (latched_ ? 1 : 0); }
  void Quit() { quit_ = true; }
  bool quitRequested() const { return quit_; }
  // SIGTERM and SIGINT ask Run and RunHeadless to quit (as above); a second one ends the
  // process at once, as without these handlers.
  static void InstallQuitSignals();
  // A quit signal arrived (reset with class-wide state).
  static bool QuitSignalled();

  // Lifecycle from the platform: background (true) or foreground (false), delivered to
  // components in the next frame's input stage.
  void SetBackground(bool background);
  bool inBackground() const { return background_; }
  // The platform runs no frames for now (a browser page being hidden gets none until it is
  // shown again): to the background at once, between frames, as the next frame's input stage
  // would have delivered it. Called while a frame is under way (one that waits on the
  // browser part-way), it is delivered by the next frame as SetBackground's is.
  void EnterBackgroundNow();

  // The running app, or null (set while an App exists).
  static App* Current();
  ~App();

 private:
  // The platform asked to quit: go to the background first (one frame) unless there already.
  void LeaveBeforeQuit();

  Scene* scene_;
  float fixedAccumulator_ = 0;
  bool overlapPhysics_ = false;
  bool stepAhead_ = false;  // the last frame already ran this frame's first fixed step
  bool quit_ = false;
  bool background_ = false;
  bool backgroundChanged_ = false;
  bool inFrame_ = false;  // Frame is running (or waiting on the browser part-way)
  uint64_t frame_ = 0;
  bool latched_ = false;  // this frame's input stage has latched its input
};

}  // namespace eng
