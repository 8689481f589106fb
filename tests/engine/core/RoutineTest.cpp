/*
 * Checks coroutine routines hosted by components: how they wait for scaled time, real time, frames
 * and conditions, and what ends them early. A started routine runs at once to its first wait and
 * is then resumed as the harness steps frames. The routines record progress in vectors or counters
 * owned by the test and held by reference, so these must outlive any further resumption. Disabling
 * or destroying the host ends its routines for good.
 */
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Scene.h"
#include "support/GameHarness.h"

namespace eng {
namespace {

struct Host : Component {};

class RoutineTest : public ::testing::Test {
 protected:
  tt::test::GameHarness h;
  Host& host = h.scene().CreateGameObject("Host").AddComponent<Host>();
};

// Adds one entry per stage, so the size of the list tells how far the routine has got.
Routine Waits(std::vector<std::string>& out, float scaled, float unscaled) {
  out.push_back("start");
  co_await Wait(scaled);
  out.push_back("scaled");
  co_await WaitRealtime(unscaled);
  out.push_back("unscaled");
}

TEST_F(RoutineTest, ScaledWaitFreezesAtTimeScaleZeroUnscaledDoesNot) {
  std::vector<std::string> out;
  Time::SetTimeScale(0);
  host.StartRoutine(Waits(out, 0.5f, 0.5f));
  EXPECT_EQ(out, std::vector<std::string>{"start"});  // runs to its first wait at once
  h.Step(2.f);
  EXPECT_EQ(out.size(), 1u);
  Time::SetTimeScale(1);
  h.Step(0.5f);
  EXPECT_EQ(out.size(), 2u);
  Time::SetTimeScale(0);
  h.Step(0.5f);
  EXPECT_EQ(out.size(), 3u);
}

TEST_F(RoutineTest, ScaledWaitFollowsTimeScale) {
  std::vector<std::string> out;
  Time::SetTimeScale(2);
  host.StartRoutine(Waits(out, 1.f, 10.f));
  // At double speed the 1 s wait takes 0.5 s of real time: 0.45 s gives 0.9 s scaled, and 0.55 s
  // gives 1.1 s. The long real-time wait keeps a third entry from appearing.
  h.Step(0.45f);
  EXPECT_EQ(out.size(), 1u);
  h.Step(0.1f);
  EXPECT_EQ(out.size(), 2u);
}

Routine Frames(int& count) {
  for (;;) {
    // Counts before waiting, so the start itself gives 1 and three frames make 4.
    ++count;
    co_await NextFrame();
  }
}

TEST_F(RoutineTest, NextFrameAndStopOnDisableAndDestroy) {
  int count = 0;
  host.StartRoutine(Frames(count));
  EXPECT_EQ(count, 1);
  h.StepFrames(3);
  EXPECT_EQ(count, 4);
  host.SetEnabled(false);
  host.SetEnabled(true);  // re-enabling does not revive it
  h.StepFrames(3);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(h.scene().routineCount(), 0u);

  int other = 0;
  host.StartRoutine(Frames(other));
  h.scene().Destroy(host.gameObject());
  h.StepFrames(2);
  EXPECT_EQ(other, 1);
}

Routine Child(std::vector<int>& out) {
  out.push_back(1);
  co_await NextFrame();
  out.push_back(2);
}
Routine Instant(std::vector<int>& out) {
  out.push_back(10);
  co_return;
}
Routine Parent(std::vector<int>& out, bool& flag) {
  co_await Child(out);
  out.push_back(3);
  co_await Instant(out);
  out.push_back(4);
  // The condition reads the test's own flag by reference, so setting it there releases the wait in
  // the next frame.
  co_await WaitUntil([&] { return flag; });
  out.push_back(5);
}

TEST_F(RoutineTest, NestedRoutinesAndWaitUntil) {
  std::vector<int> out;
  bool flag = false;
  host.StartRoutine(Parent(out, flag));
  EXPECT_EQ(out, (std::vector<int>{1}));
  h.StepFrames(1);
  // One frame carries the parent through several stages: a finished child hands control straight
  // back, and a child that never waits costs no frame.
  EXPECT_EQ(out, (std::vector<int>{1, 2, 3, 10, 4}));
  h.StepFrames(5);
  EXPECT_EQ(out.size(), 5u);
  flag = true;
  h.StepFrames(1);
  EXPECT_EQ(out.back(), 5);
  EXPECT_EQ(h.scene().routineCount(), 0u);
}

struct SelfStopper : Component {
  int steps = 0;
  Routine Run() {
    for (;;) {
      ++steps;
      // The body still runs on to its next wait after this call but is never resumed, so steps
      // stays at 2.
      if (steps == 2) SetEnabled(false);  // stops the routine that is running right now
      co_await NextFrame();
    }
  }
};

TEST_F(RoutineTest, RoutineMayDisableItsOwnHost) {
  auto& s = h.scene().CreateGameObject("S").AddComponent<SelfStopper>();
  s.StartRoutine(s.Run());
  h.StepFrames(4);
  EXPECT_EQ(s.steps, 2);
}

TEST_F(RoutineTest, StartOnInactiveHostIsRefused) {
  int count = 0;
  host.gameObject().SetActive(false);
  EXPECT_FALSE(host.StartRoutine(Frames(count)));
  // A routine that had started would have counted to 1 at once, so zero shows its body never ran.
  EXPECT_EQ(count, 0);
}

}  // namespace
}  // namespace eng
