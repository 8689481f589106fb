// The lists a frame walks (services, live components, pending starts, routines) take additions
// and removals made from inside the walk: nothing freed is read (the sanitizer build fails
// these tests otherwise), and what was added joins at the next walk.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "support/GameHarness.h"

namespace eng::frame_walk {
namespace {

enum class Stage { Pump, Input, Fixed, AfterPhysics, Tween, Layout, Render, End };

// Counts every stage it takes part in.
template <int N>
struct Extra : SceneService {
  int order() const override { return N % 2 ? -N : N; }  // some sort in before the maker
  void PumpEvents() override { ++calls; }
  void PollInput() override { ++calls; }
  void FixedStep(float) override { ++calls; }
  void AfterPhysics() override { ++calls; }
  void TweenStage() override { ++calls; }
  void Layout() override { ++calls; }
  void Render() override { ++calls; }
  void EndFrame() override { ++calls; }
  int calls = 0;
};

struct Last : Extra<1000> {
  int order() const override { return 1000; }
};

// In one chosen stage, once, makes enough services that the list grows and is re-sorted.
struct Maker : SceneService {
  Stage at = Stage::Pump;
  bool made = false;
  void Hook(Stage s) {
    if (s != at || made) return;
    made = true;
    MakeAll(std::make_integer_sequence<int, 24>{});
  }
  template <int... N>
  void MakeAll(std::integer_sequence<int, N...>) {
    (scene_->Service<Extra<N>>(), ...);
  }
  void PumpEvents() override { Hook(Stage::Pump); }
  void PollInput() override { Hook(Stage::Input); }
  void FixedStep(float) override { Hook(Stage::Fixed); }
  void AfterPhysics() override { Hook(Stage::AfterPhysics); }
  void TweenStage() override { Hook(Stage::Tween); }
  void Layout() override { Hook(Stage::Layout); }
  void Render() override { Hook(Stage::Render); }
  void EndFrame() override { Hook(Stage::End); }
};

TEST(FrameWalk, ServicesMadeInsideAnyStageJoinFromTheNextStage) {
  struct Case {
    Stage at;
    int callsInTheFrame;  // stages after the one that made it
  };
  const Case cases[] = {{Stage::Pump, 7}, {Stage::Input, 6},  {Stage::Fixed, 5}, {Stage::AfterPhysics, 4},
                        {Stage::Tween, 3}, {Stage::Layout, 2}, {Stage::Render, 1}, {Stage::End, 0}};
  for (const Case& c : cases) {
    tt::test::GameHarness h;
    h.scene().Service<Maker>().at = c.at;
    auto& last = h.scene().Service<Last>();  // walked after the maker, from the same list
    h.StepFrames(1);
    EXPECT_EQ(last.calls, 8);
    auto& first = h.scene().Service<Extra<0>>();
    auto& odd = h.scene().Service<Extra<23>>();
    EXPECT_EQ(first.calls, c.callsInTheFrame) << static_cast<int>(c.at);
    EXPECT_EQ(odd.calls, c.callsInTheFrame) << static_cast<int>(c.at);
    h.StepFrames(1);
    EXPECT_EQ(first.calls, c.callsInTheFrame + 8) << static_cast<int>(c.at);
  }
}

// ---- components

struct Counter : Component {
  int starts = 0, updates = 0, lates = 0;
  void Start() override { ++starts; }
  void Update() override { ++updates; }
  void LateUpdate() override { ++lates; }
};

enum class Hook { Start, Update, LateUpdate, Pause };

// In one hook, once: makes many components (the live list grows), destroys one neighbour,
// disables another and enables a third.
struct Churner : Component {
  Hook at = Hook::Update;
  bool done = false;
  Counter* doomed = nullptr;
  Counter* disabled = nullptr;
  Counter* enabled = nullptr;
  std::vector<Counter*> made;
  void Act(Hook h) {
    if (h != at || done) return;
    done = true;
    for (int i = 0; i < 200; ++i) made.push_back(&scene().CreateGameObject("Made").AddComponent<Counter>());
    scene().Destroy(doomed->gameObject());
    disabled->SetEnabled(false);
    enabled->SetEnabled(true);
  }
  void Start() override { Act(Hook::Start); }
  void Update() override { Act(Hook::Update); }
  void LateUpdate() override { Act(Hook::LateUpdate); }
  void OnApplicationPause(bool) override { Act(Hook::Pause); }
};

TEST(FrameWalk, ComponentsMadeOrRemovedInsideAHookAreSafeAndWaitForTheirStart) {
  for (Hook at : {Hook::Start, Hook::Update, Hook::LateUpdate, Hook::Pause}) {
    tt::test::GameHarness h;
    Scene& scene = h.scene();
    if (at != Hook::Start) h.StepFrames(1);
    auto& churner = scene.CreateGameObject("Churner").AddComponent<Churner>();
    churner.at = at;
    churner.doomed = &scene.CreateGameObject("Doomed").AddComponent<Counter>();
    churner.disabled = &scene.CreateGameObject("Disabled").AddComponent<Counter>();
    churner.enabled = &scene.CreateGameObject("Enabled").AddComponent<Counter>();
    churner.enabled->SetEnabled(false);
    if (at == Hook::Pause) {
      h.StepFrames(1);
      h.app().SetBackground(true);
    }
    h.StepFrames(1);
    ASSERT_TRUE(churner.done) << static_cast<int>(at);
    ASSERT_EQ(churner.made.size(), 200u);
    for (Counter* c : churner.made) {
      // Started before its first update, never updated in the pass it was made in.
      EXPECT_LE(c->updates, c->starts) << static_cast<int>(at);
      EXPECT_LE(c->lates, c->starts) << static_cast<int>(at);
    }
    const int disabledUpdates = churner.disabled->updates;
    h.StepFrames(2);
    EXPECT_EQ(scene.Find("Doomed"), nullptr);
    EXPECT_EQ(churner.disabled->updates, disabledUpdates) << static_cast<int>(at);
    EXPECT_GE(churner.enabled->updates, 2) << static_cast<int>(at);
    for (Counter* c : churner.made) EXPECT_EQ(c->starts, 1);
    EXPECT_EQ(churner.made.back()->updates, churner.made.back()->lates);
  }
}

// A Start that makes more and sets them up at once (what the loader does when it builds the
// game scene) runs the pending starts from inside the pending starts.
struct EagerStarter : Component {
  std::vector<Counter*> made;
  void Start() override {
    for (int i = 0; i < 50; ++i) made.push_back(&scene().CreateGameObject("Eager").AddComponent<Counter>());
    scene().RunPendingStarts();
  }
};

TEST(FrameWalk, PendingStartsRunFromInsideAStartStartEachOnce) {
  tt::test::GameHarness h;
  std::vector<Counter*> before;
  for (int i = 0; i < 3; ++i) before.push_back(&h.scene().CreateGameObject("B").AddComponent<Counter>());
  auto& eager = h.scene().CreateGameObject("E").AddComponent<EagerStarter>();
  std::vector<Counter*> after;
  for (int i = 0; i < 3; ++i) after.push_back(&h.scene().CreateGameObject("A").AddComponent<Counter>());
  h.StepFrames(2);
  for (auto* list : {&before, &after, &eager.made})
    for (Counter* c : *list) {
      EXPECT_EQ(c->starts, 1);
      EXPECT_EQ(c->updates, 2);
    }
}

// ---- routines

struct Host : Component {};

Routine Forever(int& steps) {
  while (true) {
    ++steps;
    co_await NextFrame();
  }
}

// Each frame it runs: starts many routines, stops a neighbour, and on the second frame stops
// itself and flushes the destroyed objects (which sweeps stopped routines) before going on.
Routine Churn(Scene& scene, Host& host, RoutineId& neighbour, int& spawnedSteps, int& tail) {
  for (int i = 0; i < 100; ++i) host.StartRoutine(Forever(spawnedSteps));
  host.StopRoutine(neighbour);
  co_await NextFrame();
  scene.StopRoutinesOf(host);
  scene.FlushDestroyed();
  ++tail;  // this frame must still be here
  co_await NextFrame();
  ++tail;
}

TEST(FrameWalk, RoutinesStartedAndStoppedFromARoutineAreSafe) {
  tt::test::GameHarness h;
  auto& host = h.scene().CreateGameObject("Host").AddComponent<Host>();
  auto& other = h.scene().CreateGameObject("Other").AddComponent<Host>();
  int neighbourSteps = 0, spawnedSteps = 0, tail = 0;
  RoutineId neighbour = other.StartRoutine(Forever(neighbourSteps));
  // Started from a routine step, so it runs inside RunRoutines' walk.
  host.StartRoutine([](Scene& s, Host& hst, RoutineId& n, int& sp, int& t) -> Routine {
    co_await NextFrame();
    co_await Churn(s, hst, n, sp, t);
  }(h.scene(), host, neighbour, spawnedSteps, tail));
  h.StepFrames(4);
  EXPECT_EQ(neighbourSteps, 2);  // its start, then the frame before it was stopped
  EXPECT_EQ(tail, 1);            // stopped: never resumed after its own stop
  EXPECT_EQ(spawnedSteps, 100);  // each ran its first part, then stopped with their host
  EXPECT_EQ(h.scene().routineCount(), 0u);
}

}  // namespace
}  // namespace eng::frame_walk
