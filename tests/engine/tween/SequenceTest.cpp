// Sequences: placement (append, join, insert, intervals), callbacks, loops, nesting, and
// children that die while the sequence plays.
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "engine/tween/TweenFixture.h"

namespace tt::test {
namespace {

using eng::Ease;
using eng::LoopType;
using eng::Sequence;

// Builds sequences from moves, gaps, callbacks and other sequences, then steps the harness to
// chosen times and checks positions, callback counts and whether handles are still active. A
// sequence is assembled first and plays on later steps, and its structure is fixed once it has
// played a frame. The expected values come from adding up child lengths and mapping the stepped
// time onto that timeline. Easing is linear where a midpoint value is checked.
TEST_F(TweenTest, SequencePlacesTweensAndCallbacksOnItsTimeline) {
  auto& a = Make("A");
  auto& b = Make("B");
  auto& c = Make("C");
  std::vector<std::string> log;
  auto note = [&](const char* what) { return [&log, what] { log.push_back(what); }; };
  Sequence s = tw.NewSequence();
  s.Append(tw.LocalMove(a.transform(), {1, 0, 0}, 1.f).SetEase(Ease::Linear).OnStart(note("a")))  // 0 - 1
      .Join(tw.LocalMove(b.transform(), {1, 0, 0}, 0.5f).SetEase(Ease::Linear).OnStart(note("b")))  // 0 - 0.5
      .AppendInterval(0.5f)                                                                       // 1 - 1.5
      .AppendCallback(note("callback"))                                                           // 1.5
      .Insert(0.25f, tw.LocalMove(c.transform(), {1, 0, 0}, 0.5f).SetEase(Ease::Linear).OnStart(note("c")))
      .PrependInterval(0.5f)  // everything 0.5 s later
      .OnComplete(note("done"));
  // The lead of 0.5, the 1 s move and the 0.5 gap make 2. The joined and inserted moves end
  // earlier, so they add nothing.
  EXPECT_FLOAT_EQ(s.Duration(), 2.f);

  // Before the lead was prepended, c sat at 0.25 to 0.75, so timeline 0.5 is halfway through it,
  // while b has just ended.
  h.Step(1.f);  // timeline 0.5
  EXPECT_NEAR(X(a), 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(X(b), 1.f);
  EXPECT_NEAR(X(c), 0.5f, 1e-3f);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
  h.Step(0.75f);  // 1.75: in the interval
  EXPECT_FLOAT_EQ(X(a), 1.f);
  EXPECT_EQ(log.size(), 3u);
  // The total is now 2.25, past the end at 2. The callback sits exactly on that end and must still
  // fire, ahead of the completion.
  h.Step(0.5f);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "callback", "done"}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, LaterTweensOnTheSamePropertyWinInASequence) {
  auto& a = Make("A");
  Sequence s = tw.NewSequence();
  s.Append(tw.LocalMove(a.transform(), {1, 0, 0}, 0.1f)).Append(tw.LocalMove(a.transform(), {3, 0, 0}, 0.1f));
  // The first move ends at 0.1, so this lands halfway through the second. No ease is set, hence a
  // bound here and not an exact value.
  h.Step(0.15f);
  EXPECT_GT(X(a), 1.f);  // the second move read its start (1) when it began
  h.Step(0.1f);
  EXPECT_FLOAT_EQ(X(a), 3.f);
}

TEST_F(TweenTest, SequenceLoopsRestartOrYoyoWithTheirCallbacks) {
  struct Case {
    LoopType type;
    float atOneAndAHalf;
    float end;
  };
  // Both types read 0.5 at 1.5 s, one going forward and the other coming back, so only the end
  // value tells them apart.
  const Case cases[] = {{LoopType::Restart, 0.5f, 1.f}, {LoopType::Yoyo, 0.5f, 0.f}};
  for (const Case& c : cases) {
    auto& a = Make("A");
    int callbacks = 0, steps = 0;
    Sequence s = tw.NewSequence();
    // The callback sits at time 0, ahead of the move. Restart meets it at 0 s and 1 s, Yoyo at 0 s
    // and again at 2 s when the way back reaches the start.
    s.AppendCallback([&] { ++callbacks; })
        .Append(tw.LocalMove(a.transform(), {1, 0, 0}, 1.f).SetEase(Ease::Linear))
        .SetLoops(2, c.type)
        .OnStepComplete([&] { ++steps; });
    h.Step(1.5f);
    EXPECT_NEAR(X(a), c.atOneAndAHalf, 1e-3f);
    h.Step(1.f);
    EXPECT_NEAR(X(a), c.end, 1e-5f);
    EXPECT_EQ(steps, 2);
    // Restart fires the start callback again; Yoyo passes it on the way back.
    EXPECT_EQ(callbacks, 2) << static_cast<int>(c.type);
    // The callbacks hold references to this iteration's counters, so the sequence has to be over
    // before the next case begins.
    EXPECT_FALSE(s.IsActive());
  }
}

TEST_F(TweenTest, NestedSequencesPlayInsideTheirParent) {
  auto& a = Make("A");
  int done = 0;
  Sequence inner = tw.NewSequence();
  inner.Append(tw.LocalMove(a.transform(), {1, 0, 0}, 0.5f).SetEase(Ease::Linear)).AppendInterval(0.25f);
  Sequence outer = tw.NewSequence();
  outer.AppendInterval(0.5f).Append(inner).AppendCallback([&] { ++done; }).SetLoops(2);
  // One pass is 0.5 + 0.75 (the inner move and its gap) = 1.25, and passing true counts both
  // loops.
  EXPECT_FLOAT_EQ(outer.Duration(true), 2.5f);
  // This is 0.25 into the inner sequence, halfway through its 0.5 s move.
  h.Step(0.75f);
  EXPECT_NEAR(X(a), 0.5f, 1e-3f);
  h.Step(0.6f);  // 1.35: second pass, before the inner sequence
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(X(a), 0.f);  // the restart rewound the move to its start
  // The total of 2.55 is past 2.5, so the second pass has ended and neither the inner nor the
  // outer sequence remains active.
  h.Step(1.2f);
  EXPECT_EQ(done, 2);
  EXPECT_FLOAT_EQ(X(a), 1.f);
  EXPECT_EQ(tw.activeCount(), 0u);
}

TEST_F(TweenTest, SequenceSkipsChildrenThatDieAndPlaysOn) {
  auto& a = Make("A");
  auto& b = Make("B");
  auto& c = Make("C");
  int done = 0;
  Sequence s = tw.NewSequence();
  s.Append(tw.LocalMove(a.transform(), {1, 0, 0}, 0.5f))
      .Join(tw.LocalMove(b.transform(), {1, 0, 0}, 0.5f))
      .Append(tw.LocalMove(c.transform(), {1, 0, 0}, 0.5f))
      .OnComplete([&] { ++done; });
  h.Step(0.25f);
  // The count is 1 because only the move on a is killed; the sequence that holds it goes on.
  EXPECT_EQ(tw.Kill(a), 1);  // reaches the nested move
  EXPECT_FALSE(tw.IsTweening(a));
  h.scene().Destroy(b);
  const float ax = X(a);
  // The total is 1.25, past the 1 s timeline. The dead children keep their slot, c still plays
  // from 0.5 to 1, and completion fires once. b is gone, so its position must not be read.
  h.Step(1.f);
  EXPECT_FLOAT_EQ(X(a), ax);
  EXPECT_FLOAT_EQ(X(c), 1.f);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, SequencesRefuseChangesOnceTheyPlay) {
  auto& a = Make("A");
  Sequence s = tw.NewSequence();
  s.Append(tw.LocalMove(a.transform(), {1, 0, 0}, 0.5f));
  // One frame is enough to make the sequence count as playing and lock it.
  h.StepFrames(1);
  LogCapture log;
  eng::Tween late = tw.LocalMove(a.transform(), {0, 0, 2}, 0.5f);
  s.Append(late);
  s.Append(s);  // never itself
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 2u);
  EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
  // The sequence writes the same position, but it began a frame earlier and ends first, so the
  // last write comes from the late move.
  h.Step(0.6f);  // the refused tween still plays on its own
  EXPECT_FLOAT_EQ(a.transform().localPosition().z, 2.f);
}

}  // namespace
}  // namespace tt::test
