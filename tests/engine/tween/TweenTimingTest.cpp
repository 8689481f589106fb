// Timing in scaled and unscaled time, delays, delayed calls and loops.
#include <vector>

#include "engine/core/Clock.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/TweenFixture.h"

namespace tt::test {
namespace {

using eng::Ease;
using eng::LoopType;
using eng::Time;

// Checks when tweens and delayed calls start, loop and end, by stepping the harness a known time
// or number of frames and reading values and counters. Frames last 1/60 s, so frame counts pin
// down the exact frame of an event. Time scale is global state that reaches scaled tweens but not
// unscaled ones, so a case can advance one and hold the other. The last case goes through the
// static facade, which depends on which scene is active.
TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensOnly) {
  auto& a = Make("Scaled");
  auto& b = Make("Unscaled");
  tw.LocalMove(a.transform(), {1, 0, 0}, 1.f).SetEase(Ease::Linear);
  tw.LocalMove(b.transform(), {1, 0, 0}, 1.f).SetEase(Ease::Linear).SetUnscaled();
  h.Step(0.5f);
  EXPECT_NEAR(X(a), 0.5f, 1e-3f);
  EXPECT_NEAR(X(b), 0.5f, 1e-3f);

  Time::SetTimeScale(0.f);
  h.Step(0.25f);
  EXPECT_NEAR(X(a), 0.5f, 1e-3f);
  EXPECT_NEAR(X(b), 0.75f, 1e-3f);

  Time::SetTimeScale(2.f);  // scaled time runs double
  // A quarter second at double speed is 0.5 scaled seconds, just what a still lacks. b gains only
  // 0.25 and also arrives at 1.
  h.Step(0.25f);
  EXPECT_NEAR(X(a), 1.f, 1e-3f);
  EXPECT_FALSE(tw.IsTweening(a));
  EXPECT_NEAR(X(b), 1.f, 1e-3f);
}

TEST_F(TweenTest, CompletesOnTheFrameItsDurationIsReachedAfterItsDelay) {
  auto& a = Make("A");
  int starts = 0, completes = 0;
  eng::Tween t = tw.LocalMove(a.transform(), {2, 0, 0}, 1.f)
                     .SetDelay(0.5f)
                     .OnStart([&] { ++starts; })
                     .OnComplete([&] { ++completes; });
  // 29 frames are about 0.483 s, one frame short of the delay, so neither the start callback nor
  // the position may have changed.
  h.StepFrames(29);
  EXPECT_EQ(starts, 0);
  EXPECT_EQ(X(a), 0.f);
  h.StepFrames(1);  // 0.5 s: the delay is over
  EXPECT_EQ(starts, 1);
  // 89 frames in all, one short of the 1.5 s that delay and duration make together.
  h.StepFrames(59);
  EXPECT_TRUE(t.IsActive());
  EXPECT_EQ(completes, 0);
  // Frame 90 reaches 1.5 s. Completion belongs to this frame and not the next, in spite of
  // rounding in the summed frame times.
  h.StepFrames(1);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(completes, 1);
  EXPECT_FLOAT_EQ(X(a), 2.f);
}

TEST_F(TweenTest, DelayedCallsRunInTheirTimeAndDieById) {
  std::vector<int> ran;
  // Only this call follows scaled time; the three after it pass true to run unscaled. The last two
  // also carry an id, one a string and one a number.
  tw.DelayedCall(0.25f, [&] { ran.push_back(1); });
  tw.DelayedCall(0.25f, [&] { ran.push_back(2); }, true);
  tw.DelayedCall(0.1f, [&] { ran.push_back(3); }, true, "arrange");
  tw.DelayedCall(0.1f, [&] { ran.push_back(4); }, true, 7);
  // A plain kill drops the call, so 3 never shows up in the list.
  EXPECT_EQ(tw.Kill(eng::TweenId("arrange")), 1);
  EXPECT_EQ(tw.Kill(eng::TweenId(7), true), 1);  // completing a delayed call runs it now
  EXPECT_EQ(ran, std::vector<int>{4});

  Time::SetTimeScale(0.f);
  // With scaled time frozen, 0.3 s is enough for the unscaled 0.25 s call, while the scaled one
  // has not advanced.
  h.Step(0.3f);
  EXPECT_EQ(ran, (std::vector<int>{4, 2}));
  Time::SetTimeScale(1.f);
  h.Step(0.3f);
  EXPECT_EQ(ran, (std::vector<int>{4, 2, 1}));
  EXPECT_EQ(tw.activeCount(), 0u);
}

TEST_F(TweenTest, LoopsEndWhereTheirTypeSays) {
  struct Case {
    LoopType type;
    int loops;
    float end;
    float atOneAndAHalf;  // value 0.15 s in: halfway through the second loop
  };
  const Case cases[] = {
      {LoopType::Restart, 3, 1.f, 0.5f},
      {LoopType::Yoyo, 2, 0.f, 0.5f},
      {LoopType::Yoyo, 3, 1.f, 0.5f},
      {LoopType::Incremental, 3, 3.f, 1.5f},
  };
  for (const Case& c : cases) {
    // Starts outside the tweened values, so a setter that never ran cannot pass for a result.
    float value = -1.f;
    int steps = 0, completes = 0;
    tw.Float(0.f, 1.f, 0.1f, [&](float v) { value = v; })
        .SetEase(Ease::Linear)
        .SetLoops(c.loops, c.type)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completes; });
    // With loops of 0.1 s this is halfway through the second: Restart has 0.5 again, Yoyo is
    // coming back through 0.5, and Incremental stands at 1 + 0.5.
    h.StepFrames(9);  // 0.15 s
    EXPECT_NEAR(value, c.atOneAndAHalf, 1e-3f) << static_cast<int>(c.type) << " x" << c.loops;
    // Far longer than the 0.3 s of three loops. The overshoot must not add steps, and the tween
    // must end while the locals it refers to still exist.
    h.Step(1.f);
    EXPECT_NEAR(value, c.end, 1e-5f) << static_cast<int>(c.type) << " x" << c.loops;
    EXPECT_EQ(steps, c.loops);
    EXPECT_EQ(completes, 1);
  }
}

TEST_F(TweenTest, YoyoPlaysTheEaseBackwards) {
  // Going back, the ease is mirrored in time: 0.25 of the way back stands where 0.75 did.
  float value = 0.f;
  // InQuad gives 0.75 squared = 0.5625 on the way out. An ease restarted for the way back would
  // give 1 - 0.0625 = 0.9375 at 1.25 s, so the two are easy to tell apart.
  tw.Float(0.f, 1.f, 1.f, [&](float v) { value = v; }).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
  h.Step(0.75f);
  const float forward = value;
  h.Step(0.5f);  // 1.25 s: a quarter into the way back
  EXPECT_NEAR(value, forward, 1e-3f);
}

TEST_F(TweenTest, InfiniteLoopsRunUntilCompletedAtTheEndOfTheirLoop) {
  auto& a = Make("A");
  eng::Tween t = tw.LocalMove(a.transform(), {1, 0, 0}, 0.2f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
  h.Step(10.1f);  // 50.5 loops
  EXPECT_TRUE(t.IsActive());
  EXPECT_EQ(t.CompletedLoops(), 50);
  // The value changes by 5 units per second, so small timing errors summed over some 600 frames
  // show up enlarged; hence the wide tolerance.
  EXPECT_NEAR(X(a), 0.5f, 2e-2f);
  // Counting from 0, even loops run forward. An endless tween has no final loop, so completing it
  // finishes the current one.
  t.Complete();  // loop 50 runs forward: it ends at the end value
  EXPECT_FALSE(t.IsActive());
  EXPECT_FLOAT_EQ(X(a), 1.f);
}

TEST_F(TweenTest, FacadeUsesTheActiveScenesManager) {
  int ran = 0;
  eng::Tweens::DelayedCall(0.1f, [&] { ++ran; }, false, "x");
  EXPECT_TRUE(eng::Tweens::IsTweening(eng::TweenId("x")));
  EXPECT_TRUE(tw.IsTweening(eng::TweenId("x")));
  h.Step(0.2f);
  EXPECT_EQ(ran, 1);

  // With no active scene the facade must still be callable: it returns an inactive handle and a
  // count of 0.
  eng::Scene::SetActive(nullptr);
  EXPECT_FALSE(eng::Tweens::DelayedCall(0.1f, [&] { ++ran; }).IsActive());
  EXPECT_EQ(eng::Tweens::Kill(eng::TweenId("x")), 0);
  // Active scene is global state, so the fixture's scene is put back before teardown.
  eng::Scene::SetActive(&h.scene());
}

}  // namespace
}  // namespace tt::test
