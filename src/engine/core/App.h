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
//   8. layout, then render (services' Layout, Render)
//   9. end of frame: services' EndFrame, then objects destroyed this frame are deleted
//
// Headless, RunHeadless steps a fixed delta as fast as the machine allows. With a window, a
// FrameHost (the window layer) supplies wall time, presents frames and says when to quit.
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
  // True when Present waits for the display, so the loop need not sleep.
  virtual bool Vsync() const { return false; }
};

class App {
 public:
  static constexpr float kFixedStep = 1.f / 60.f;
  static constexpr int kMaxFixedStepsPerFrame = 5;

  // The scene must outlive the app's frames; the app does not own it.
  explicit App(Scene& scene);

  Scene& scene() const { return *scene_; }
  void SetScene(Scene& scene) { scene_ = &scene; }

  // One frame of the given unscaled length (seconds).
  void Frame(float unscaledDelta);
  // frames < 0: until Quit(). Returns the number of frames run.
  uint64_t RunHeadless(int64_t frames, float delta = kFixedStep);
  uint64_t Run(FrameHost& host, int64_t frames = -1);
  void Quit() { quit_ = true; }
  bool quitRequested() const { return quit_; }

  // Lifecycle from the platform: background (true) or foreground (false), delivered to
  // components in the next frame's input stage.
  void SetBackground(bool background);
  bool inBackground() const { return background_; }

  // The running app, or null (set while an App exists).
  static App* Current();
  ~App();

 private:
  Scene* scene_;
  float fixedAccumulator_ = 0;
  bool quit_ = false;
  bool background_ = false;
  bool backgroundChanged_ = false;
};

}  // namespace eng
