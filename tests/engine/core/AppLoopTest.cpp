#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "engine/core/App.h"
#include "engine/core/Clock.h"
#include "engine/core/MainThread.h"
#include "engine/core/Scene.h"
#include "support/GameHarness.h"

namespace eng {
namespace {

// Points at a local vector of the running test, so each test clears it before that vector goes
// away.
std::vector<std::string>* g_order;

struct StageProbe : SceneService {
  void PumpEvents() override { g_order->push_back("pump"); }
  void PollInput() override { g_order->push_back("input"); }
  void FixedStep(float dt) override {
    g_order->push_back("fixed");
    fixedTime += dt;
  }
  void AfterPhysics() override { g_order->push_back("afterPhysics"); }
  void TweenStage() override { g_order->push_back("tween"); }
  void Layout() override { g_order->push_back("layout"); }
  void Render() override { g_order->push_back("render"); }
  void EndFrame() override { g_order->push_back("end"); }
  float fixedTime = 0;
};

struct Updater : Component {
  void Update() override { g_order->push_back("update"); }
  void LateUpdate() override { g_order->push_back("late"); }
};

TEST(AppLoop, StagesRunInFrameOrder) {
  std::vector<std::string> order;
  g_order = &order;
  tt::test::GameHarness h;
  h.scene().Service<StageProbe>();
  h.scene().CreateGameObject("U").AddComponent<Updater>();
  // Posted work waits for the frame, where it runs after input and before the fixed step.
  MainThread::Post([&] { order.push_back("queued"); });
  h.StepFrames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"pump", "input", "queued", "fixed", "afterPhysics", "update", "tween",
                                             "late", "layout", "render", "end"}));
  g_order = nullptr;
}

TEST(AppLoop, FixedStepsAccumulateScaledTime) {
  std::vector<std::string> order;
  g_order = &order;
  tt::test::GameHarness h;
  auto& probe = h.scene().Service<StageProbe>();
  // A frame of 1/30 s holds two steps of 1/60 s, so ten frames add up to 1/3 s of fixed time.
  h.StepFrames(10, 1.f / 30.f);  // two fixed steps a frame
  EXPECT_NEAR(probe.fixedTime, 10.f / 30.f, 1e-4f);
  Time::SetTimeScale(0);
  // At scale zero no fixed time is added, while unscaled time and the frame count go on to 20/30 s
  // and 20.
  h.StepFrames(10, 1.f / 30.f);
  EXPECT_NEAR(probe.fixedTime, 10.f / 30.f, 1e-4f);
  EXPECT_NEAR(Time::unscaledTime(), 20.f / 30.f, 1e-4f);
  EXPECT_EQ(Time::frameCount(), 20u);
  g_order = nullptr;
}

TEST(AppLoop, ClockClampsStallsAndRejectsNegativeScale) {
  Clock c;
  c.Advance(5.f);
  EXPECT_FLOAT_EQ(c.unscaledDeltaTime(), c.maximumDeltaTime());
  // A negative scale becomes 0, so the next advance gives no scaled time but still reports its 0.1
  // s unscaled.
  c.SetTimeScale(-1);
  EXPECT_EQ(c.timeScale(), 0.f);
  c.Advance(0.1f);
  EXPECT_EQ(c.deltaTime(), 0.f);
  EXPECT_FLOAT_EQ(c.unscaledDeltaTime(), 0.1f);
}

TEST(AppLoop, BackgroundIsDeliveredInTheFrame) {
  struct Listener : Component {
    std::vector<bool> pauses;
    void OnApplicationPause(bool p) override { pauses.push_back(p); }
  };
  tt::test::GameHarness h;
  auto& l = h.scene().CreateGameObject("L").AddComponent<Listener>();
  // Only noted here; the component hears of it in the next frame.
  h.app().SetBackground(true);
  EXPECT_TRUE(l.pauses.empty());
  h.StepFrames(1);
  h.app().SetBackground(false);
  h.StepFrames(1);
  EXPECT_EQ(l.pauses, (std::vector<bool>{true, false}));
}

// A hidden browser page gets no frames: its background is delivered at once between frames,
// and by the next frame when asked for while one runs (a frame waiting on the browser).
TEST(AppLoop, BackgroundNowIsDeliveredAtOnceBetweenFrames) {
  struct Listener : Component {
    std::vector<bool> pauses;
    bool askInUpdate = false;
    void OnApplicationPause(bool p) override { pauses.push_back(p); }
    void Update() override {
      if (askInUpdate) App::Current()->EnterBackgroundNow();
      askInUpdate = false;
    }
  };
  tt::test::GameHarness h;
  auto& l = h.scene().CreateGameObject("L").AddComponent<Listener>();
  h.StepFrames(1);
  h.app().EnterBackgroundNow();
  EXPECT_EQ(l.pauses, (std::vector<bool>{true}));
  h.app().EnterBackgroundNow();  // pagehide after visibilitychange: once only
  h.StepFrames(1);
  EXPECT_EQ(l.pauses, (std::vector<bool>{true}));
  h.app().SetBackground(false);
  h.StepFrames(1);
  l.askInUpdate = true;
  h.StepFrames(1);
  EXPECT_EQ(l.pauses, (std::vector<bool>{true, false})) << "not inside the frame";
  h.StepFrames(1);
  EXPECT_EQ(l.pauses, (std::vector<bool>{true, false, true}));
}

// The window loop's pacing on a virtual clock: each frame's work (Present) takes `work`
// seconds, and the loop's sleeps move the clock on.
struct VirtualHost : FrameHost {
  double t = 0, work = 0.002, period = 0;
  std::vector<double> frameStarts;
  int sleeps = 0;
  double Now() override { return t; }
  void Present() override {
    frameStarts.push_back(t);
    t += work;
  }
  bool QuitRequested() override { return false; }
  double FramePeriod() const override { return period; }
  void Sleep(double seconds) override {
    ++sleeps;
    t += seconds;
  }
};

TEST(AppLoop, AWindowIsPacedToItsFrameRateWithoutCatchingUpAfterAStall) {
  tt::test::GameHarness h;
  VirtualHost paced;
  paced.period = 1.0 / App::kFrameRate;
  EXPECT_EQ(h.app().Run(paced, 120), 120u);
  EXPECT_NEAR(paced.t, 2.0, 1e-6);  // 120 frames of 2 ms work at 60 a second: two seconds
  EXPECT_EQ(paced.sleeps, 120);

  VirtualHost unpaced;  // offscreen: as fast as the work allows
  h.app().Run(unpaced, 120);
  EXPECT_NEAR(unpaced.t, 0.24, 1e-6);
  EXPECT_EQ(unpaced.sleeps, 0);

  // One frame stalls for 0.2 s; the frames after it keep the rate instead of running back to
  // back to make up the lost time.
  VirtualHost stalled;
  stalled.period = 1.0 / App::kFrameRate;
  h.app().Run(stalled, 10);
  stalled.work = 0.2;
  h.app().Run(stalled, 1);
  stalled.work = 0.002;
  h.app().Run(stalled, 10);
  for (size_t i = 12; i < stalled.frameStarts.size(); ++i)
    EXPECT_NEAR(stalled.frameStarts[i] - stalled.frameStarts[i - 1], 1.0 / 60, 1e-6) << i;

  // A frame rate set on the clock wins over the host's.
  Time::Main().SetTargetFrameRate(30);
  VirtualHost thirty;
  thirty.period = 1.0 / App::kFrameRate;
  h.app().Run(thirty, 30);
  EXPECT_NEAR(thirty.t, 1.0, 1e-6);
}

// SIGTERM or SIGINT during a run: one last frame takes the app to the background (the game
// saves there), then the run ends and the process exits normally. In a child process, so the
// handlers stay out of the test runner.
TEST(AppLoop, AQuitSignalGoesToTheBackgroundThenEndsTheRun) {
  struct Listener : Component {
    std::vector<bool> pauses;
    void OnApplicationPause(bool p) override { pauses.push_back(p); }
  };
  for (const int sig : {SIGTERM, SIGINT}) {
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      tt::test::GameHarness h;
      auto& l = h.scene().CreateGameObject("L").AddComponent<Listener>();
      App::InstallQuitSignals();
      h.StepFrames(2);
      raise(sig);
      const uint64_t frames = h.app().RunHeadless(-1);
      _exit(frames == 0 && l.pauses == std::vector<bool>{true} && h.app().inBackground() ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << sig;
    EXPECT_EQ(WEXITSTATUS(status), 0) << sig;
  }
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

struct OlderService : SceneService {
  bool alive = true;
  ~OlderService() override { alive = false; }
};
struct NewerService : SceneService {
  // Points outside the service, because the answer is found in its destructor and read once it is
  // gone.
  bool* sawOlderAlive = nullptr;
  ~NewerService() override {
    // While this service is destroyed, the older one must still be found and alive, and this one
    // must no longer be found.
    OlderService* older = scene_->FindService<OlderService>();
    *sawOlderAlive = older && older->alive && !scene_->FindService<NewerService>();
  }
};

TEST(AppLoop, ServicesAreTornDownNewestFirst) {
  bool sawOlderAlive = false;
  {
    // The inner scope destroys the harness, and with it the services, before the flag is checked.
    tt::test::GameHarness h;
    h.scene().Service<OlderService>();
    h.scene().Service<NewerService>().sawOlderAlive = &sawOlderAlive;
  }
  EXPECT_TRUE(sawOlderAlive);
}

}  // namespace
}  // namespace eng
