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
  h.StepFrames(10, 1.f / 30.f);  // two fixed steps a frame
  EXPECT_NEAR(probe.fixedTime, 10.f / 30.f, 1e-4f);
  Time::SetTimeScale(0);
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
  h.app().SetBackground(true);
  EXPECT_TRUE(l.pauses.empty());
  h.StepFrames(1);
  h.app().SetBackground(false);
  h.StepFrames(1);
  EXPECT_EQ(l.pauses, (std::vector<bool>{true, false}));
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
  bool* sawOlderAlive = nullptr;
  ~NewerService() override {
    OlderService* older = scene_->FindService<OlderService>();
    *sawOlderAlive = older && older->alive && !scene_->FindService<NewerService>();
  }
};

TEST(AppLoop, ServicesAreTornDownNewestFirst) {
  bool sawOlderAlive = false;
  {
    tt::test::GameHarness h;
    h.scene().Service<OlderService>();
    h.scene().Service<NewerService>().sawOlderAlive = &sawOlderAlive;
  }
  EXPECT_TRUE(sawOlderAlive);
}

}  // namespace
}  // namespace eng
