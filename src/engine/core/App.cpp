#include "engine/core/App.h"

#include <chrono>
#include <csignal>
#include <thread>

#include "engine/core/Clock.h"
#include "engine/core/Input.h"
#include "engine/core/InputTape.h"
#include "engine/core/MainThread.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticState.h"

namespace eng {
namespace {
App* g_current = nullptr;
volatile std::sig_atomic_t g_quitSignal = 0;
void OnQuitSignal(int) { g_quitSignal = 1; }
const bool registered = StaticState::Register([] { g_quitSignal = 0; });
}  // namespace

void App::InstallQuitSignals() {
  (void)registered;
  struct sigaction sa {};
  sa.sa_handler = OnQuitSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESETHAND;  // a second signal takes the default way out
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
}

bool App::QuitSignalled() { return g_quitSignal != 0; }

void App::LeaveBeforeQuit() {
  if (background_) return;
  SetBackground(true);
  Frame(0.f);
}

App::App(Scene& scene) : scene_(&scene) { g_current = this; }
App::~App() {
  // An older app destroyed after a newer one was made leaves the newer one's pointer alone.
  if (g_current == this) g_current = nullptr;
}
App* App::Current() { return g_current; }

void App::SetBackground(bool background) {
  if (background == background_) return;
  if (!InputTape::Admit({background ? InputEvent::Kind::Background : InputEvent::Kind::Foreground})) return;
  background_ = background;
  backgroundChanged_ = true;
}

void App::EnterBackgroundNow() {
  SetBackground(true);
  if (!backgroundChanged_ || inFrame_) return;
  backgroundChanged_ = false;
  scene_->SendApplicationPause(true);
}

void App::Frame(float unscaledDelta) {
  Scene& scene = *scene_;
  inFrame_ = true;
  // --- input, lifecycle, work handed over from other threads
  latched_ = false;
  scene.ForEachService([&](SceneService& s) { s.PumpEvents(); });
  InputTape* tape = InputTape::Current();
  if (tape) tape->BeginFrame(frame_, &unscaledDelta);
  Input::BeginFrame();
  latched_ = true;
  scene.ForEachService([&](SceneService& s) { s.PollInput(); });
  if (backgroundChanged_) {
    backgroundChanged_ = false;
    scene.SendApplicationPause(background_);
  }
  MainThread::Drain();

  // --- clock
  Clock& clock = Time::Main();
  clock.Advance(unscaledDelta);

  // --- physics in fixed steps of scaled time
  fixedAccumulator_ += clock.deltaTime();
  const float step = clock.fixedDeltaTime();
  int steps = 0;
  if (stepAhead_) {
    fixedAccumulator_ -= step;
    ++steps;
  }
  while (fixedAccumulator_ >= step && steps < kMaxFixedStepsPerFrame) {
    scene.ForEachService([&](SceneService& s) { s.FixedStep(step); });
    fixedAccumulator_ -= step;
    ++steps;
  }
  if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = 0;  // do not spiral after a stall
  if (steps > 0)
    scene.ForEachService([&](SceneService& s) { s.AfterPhysics(); });

  // --- behaviour
  scene.RunUpdate();
  scene.RunRoutines();
  scene.ForEachService([&](SceneService& s) { s.TweenStage(); });
  scene.RunLateUpdate();

  // --- presentation, with the next frame's first fixed step alongside when asked for (only
  // while scaled time runs and physics is not already ahead)
  bool overlapped = false;
  if (overlapPhysics_ && clock.timeScale() > 0 && fixedAccumulator_ >= 0)
    scene.ForEachService([&](SceneService& s) { overlapped = s.StartOverlappedStep(step) || overlapped; });
  scene.ForEachService([&](SceneService& s) { s.Layout(); });
  scene.ForEachService([&](SceneService& s) { s.Render(); });
  if (overlapped)
    scene.ForEachService([&](SceneService& s) { s.JoinOverlappedStep(); });
  stepAhead_ = overlapped;

  // --- end of frame
  scene.ForEachService([&](SceneService& s) { s.EndFrame(); });
  scene.FlushDestroyed();
  if (tape && tape == InputTape::Current()) tape->EndFrame(frame_);
  ++frame_;
  latched_ = false;
  inFrame_ = false;
}

uint64_t App::RunHeadless(int64_t frames, float delta) {
  uint64_t n = 0;
  while (!quit_ && (frames < 0 || static_cast<int64_t>(n) < frames)) {
    if (QuitSignalled()) {
      LeaveBeforeQuit();
      break;
    }
    Frame(delta);
    ++n;
  }
  return n;
}

void FrameHost::Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

uint64_t App::Run(FrameHost& host, int64_t frames) {
  const bool overlap = overlapPhysics_;
  overlapPhysics_ = true;
  uint64_t n = 0;
  double last = host.Now();
  double deadline = last;  // when the frame now running may end at the earliest
  while (!quit_ && (frames < 0 || static_cast<int64_t>(n) < frames)) {
    if (host.QuitRequested() || QuitSignalled()) {
      LeaveBeforeQuit();
      break;
    }
    const double now = host.Now();
    Frame(static_cast<float>(now - last));
    last = now;
    host.Present();
    ++n;
    // Pacing: a present that returned early (no vsync, or a driver that ignores it) leaves the
    // rest of the frame to sleep. Deadlines follow each other, so the rate holds on average;
    // after a frame that ran over by more than a frame the schedule starts again from now
    // rather than rushing to catch up.
    const int fps = Time::Main().targetFrameRate();
    const double period = fps > 0 ? 1.0 / fps : host.FramePeriod();
    if (period > 0) {
      deadline += period;
      const double t = host.Now();
      if (deadline < t - period)
        deadline = t;
      else if (deadline > t)
        host.Sleep(deadline - t);
    }
  }
  overlapPhysics_ = overlap;
  return n;
}

}  // namespace eng
