// Kill, complete, pause and play by handle, target and id; destroyed targets; callbacks that
// kill or create tweens; handles that outlive their tween.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "support/LogCapture.h"
#include "engine/tween/TweenFixture.h"

namespace tt::test {
namespace {

using eng::Ease;
using eng::Tween;
using eng::TweenId;

struct Gauge : eng::Component {
  float level = 0.f;
  static float Get(eng::Object& o) { return static_cast<Gauge&>(o).level; }
  static void Set(eng::Object& o, const float& v) { static_cast<Gauge&>(o).level = v; }
};

TEST_F(TweenTest, KillByTargetStopsWhereItIsOrCompletes) {
  auto& a = Make("A");
  auto& b = Make("B");
  std::vector<std::string> log;
  tw.LocalMove(a.transform(), {1, 0, 0}, 1.f)
      .SetEase(Ease::Linear)
      .OnComplete([&] { log.push_back("a complete"); })
      .OnKill([&] { log.push_back("a kill"); });
  tw.LocalMove(b.transform(), {1, 0, 0}, 1.f)
      .SetEase(Ease::Linear)
      .OnComplete([&] { log.push_back("b complete"); })
      .OnKill([&] { log.push_back("b kill"); });
  tw.Scale(b.transform(), 2.f, 1.f);
  h.Step(0.5f);

  EXPECT_EQ(tw.Kill(a), 1);  // by the game object
  EXPECT_EQ(tw.Kill(b.transform(), true), 2);  // a transform means its game object
  EXPECT_EQ(log, (std::vector<std::string>{"a kill", "b complete", "b kill"}));
  EXPECT_NEAR(X(a), 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(X(b), 1.f);
  EXPECT_FLOAT_EQ(b.transform().localScale().y, 2.f);
  h.Step(1.f);
  EXPECT_NEAR(X(a), 0.5f, 1e-3f);
  EXPECT_EQ(tw.activeCount(), 0u);
  EXPECT_EQ(tw.Kill(a), 0);
}

TEST_F(TweenTest, ComponentTargetsAreTheirOwn) {
  auto& go = Make("Bar");
  auto& gauge = go.AddComponent<Gauge>();
  tw.To<float>(gauge, &Gauge::Get, &Gauge::Set, 1.f, 1.f).SetEase(Ease::Linear);
  EXPECT_EQ(tw.Kill(go), 0);
  EXPECT_TRUE(tw.IsTweening(gauge));
  h.Step(0.5f);
  EXPECT_NEAR(gauge.level, 0.5f, 1e-3f);
  EXPECT_EQ(tw.Complete(gauge), 1);
  EXPECT_FLOAT_EQ(gauge.level, 1.f);
}

TEST_F(TweenTest, PauseAndPlayByIdAndTarget) {
  auto& a = Make("A");
  tw.LocalMove(a.transform(), {1, 0, 0}, 1.f).SetEase(Ease::Linear).SetId("slide");
  h.Step(0.25f);
  EXPECT_EQ(tw.Pause(TweenId("slide")), 1);
  EXPECT_TRUE(tw.IsTweening(a));
  EXPECT_FALSE(tw.IsTweening(a, true));
  h.Step(0.5f);
  EXPECT_NEAR(X(a), 0.25f, 1e-3f);
  EXPECT_EQ(tw.Play(a), 1);
  h.Step(0.25f);
  EXPECT_NEAR(X(a), 0.5f, 1e-3f);
}

TEST_F(TweenTest, DestroyedTargetsEndQuietly) {
  auto& go = Make("Doomed");
  auto& gauge = go.AddComponent<Gauge>();
  int calls = 0;
  Tween move = tw.LocalMove(go.transform(), {1, 0, 0}, 1.f)
                   .OnUpdate([&] { ++calls; })
                   .OnComplete([&] { ++calls; })
                   .OnKill([&] { ++calls; });
  Tween fill = tw.To<float>(gauge, &Gauge::Get, &Gauge::Set, 1.f, 1.f).OnKill([&] { ++calls; });
  // A delayed call tied to the object it would touch.
  Tween later = tw.DelayedCall(0.5f, [&] { ++calls; }).SetTarget(gauge);
  h.Step(0.1f);
  const int before = calls;
  h.scene().Destroy(go);
  h.Step(1.f);
  EXPECT_EQ(calls, before);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(fill.IsActive());
  EXPECT_FALSE(later.IsActive());
  EXPECT_EQ(tw.activeCount(), 0u);
}

TEST_F(TweenTest, CallbacksMayKillTweens) {
  auto& a = Make("A");
  auto& b = Make("B");
  auto& c = Make("C");
  // A tween that kills itself from its own update never completes and never moves again.
  int completes = 0, updates = 0;
  Tween self;
  self = tw.LocalMove(a.transform(), {1, 0, 0}, 1.f)
             .OnUpdate([&] {
               ++updates;
               self.Kill();
             })
             .OnComplete([&] { ++completes; });
  // One that, on its first update, kills a tween later in this frame's list and every tween
  // on c (whose record is then recycled while the stage is still running).
  Tween victim;
  tw.Float(0.f, 1.f, 0.1f, [](float) {}).OnStart([&] {
    victim.Kill();
    tw.Kill(c);
  });
  victim = tw.LocalMove(b.transform(), {5, 0, 0}, 1.f);
  tw.LocalMove(c.transform(), {5, 0, 0}, 1.f).OnUpdate([] { FAIL(); });

  h.Step(1.f);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(completes, 0);
  EXPECT_FALSE(self.IsActive());
  EXPECT_FALSE(victim.IsActive());
  EXPECT_EQ(X(b), 0.f);
  EXPECT_EQ(X(c), 0.f);
  EXPECT_EQ(tw.activeCount(), 0u);
}

// Callbacks that make hundreds of tweens (the list and the record pool grow mid-pass) and
// one later in the same pass that kills everything.
TEST_F(TweenTest, CallbacksMayMakeManyAndKillAllMidPass) {
  auto& a = Make("A");
  int madeUpdates = 0, survivors = 0;
  tw.Float(0.f, 1.f, 1.f, [](float) {}).OnStart([&] {
    for (int i = 0; i < 600; ++i) tw.Float(0.f, 1.f, 1.f, [&](float) { ++madeUpdates; });
  });
  tw.LocalMove(a.transform(), {1, 0, 0}, 1.f).OnUpdate([&] {
    if (madeUpdates > 0) tw.KillAll();  // the third frame: kills those after it in the list too
  });
  tw.Float(0.f, 1.f, 1.f, [&](float) { ++survivors; });
  h.StepFrames(1);
  EXPECT_EQ(madeUpdates, 0);  // made during the pass: they move from the next frame
  h.StepFrames(1);
  EXPECT_EQ(madeUpdates, 600);
  EXPECT_EQ(tw.activeCount(), 603u);
  h.StepFrames(1);
  EXPECT_EQ(tw.activeCount(), 0u);
  EXPECT_EQ(madeUpdates, 600);
  EXPECT_EQ(survivors, 2);
  EXPECT_LT(X(a), 1.f);
}

TEST_F(TweenTest, ChainedTweensStartFromCompletionCallbacks) {
  auto& b = Make("B");
  int legs = 0;
  std::function<void()> next = [&] {
    if (++legs < 3) tw.Scale(b.transform(), static_cast<float>(legs + 1), 0.1f).OnComplete(next);
  };
  tw.Scale(b.transform(), 1.f, 0.1f).OnComplete(next);
  h.Step(1.f);
  EXPECT_EQ(legs, 3);
  EXPECT_FLOAT_EQ(b.transform().localScale().x, 3.f);
}

TEST_F(TweenTest, StaleHandlesNeverReachTheTweenThatReusedTheirRecord) {
  auto& a = Make("A");
  Tween old = tw.LocalMove(a.transform(), {1, 0, 0}, 0.1f);
  h.Step(0.2f);
  ASSERT_FALSE(old.IsActive());
  const size_t pool = tw.poolSize();
  Tween fresh = tw.LocalMove(a.transform(), {0, 0, 0}, 1.f);
  EXPECT_EQ(tw.poolSize(), pool);  // the record came back from the pool
  old.Kill();
  old.Pause();
  old.SetLoops(5).SetDelay(3.f).OnComplete([] { FAIL(); });
  EXPECT_TRUE(fresh.IsPlaying());
  EXPECT_FLOAT_EQ(fresh.Duration(true), 1.f);
  h.Step(1.f);
  EXPECT_FALSE(fresh.IsActive());
}

TEST_F(TweenTest, FromAndRelativeStartingPoints) {
  auto& a = Make("A");
  a.transform().SetLocalPosition({2, 0, 0});
  auto& s = Make("S");
  tw.LocalMove(a.transform(), {1, 0, 0}, 0.1f).SetRelative();
  tw.Scale(s.transform(), 1.f, 0.1f).From(0.f);
  EXPECT_FLOAT_EQ(s.transform().localScale().x, 0.f);  // From jumps at once
  LogCapture log;
  tw.Scale(s.transform(), 1.f, 0.1f).From(glm::vec2(0.f));  // wrong type: logged, ignored
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, "From"), 1u);
  h.Step(0.2f);
  EXPECT_FLOAT_EQ(X(a), 3.f);
  EXPECT_FLOAT_EQ(s.transform().localScale().x, 1.f);
}

}  // namespace
}  // namespace tt::test
