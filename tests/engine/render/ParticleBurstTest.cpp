/*
 * Steps particle bursts through harness time and checks when they are alive, emitting or empty,
 * and how their colour and size curves are read. MakeBurst supplies a small burst that has not
 * started; a test adjusts its settings, calls Play and then steps frames. Expected times follow
 * from the emission time and the lifetime range.
 */
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Renderer.h"
#include "support/GameHarness.h"

namespace {

using eng::ParticleBurst;

ParticleBurst& MakeBurst(tt::test::GameHarness& h, float emitDuration = 0.f) {
  auto& go = h.scene().CreateGameObject("Fx");
  go.transform().SetPosition({1, 2, 3});
  auto& fx = go.AddComponent<ParticleBurst>();
  auto& s = fx.settings();
  s.count = 20;
  // With 0, all 20 particles appear inside Play; a positive value spreads them over that many
  // seconds.
  s.emitDuration = emitDuration;
  s.lifetime = {0.3f, 0.5f};
  return fx;
}

TEST(ParticleBurst, BurstPlaysHeadlessAndEndsWithinItsDuration) {
  tt::test::GameHarness h;
  ParticleBurst& fx = MakeBurst(h);
  EXPECT_FALSE(fx.IsAlive());
  fx.Play();
  EXPECT_TRUE(fx.IsAlive());
  EXPECT_EQ(fx.particles().size(), 20u);
  // No emission time plus the longest lifetime, 0.5.
  EXPECT_FLOAT_EQ(fx.duration(), 0.5f);
  h.StepFrames(3);
  EXPECT_TRUE(fx.IsAlive());
  for (const auto& p : fx.particles()) {
    EXPECT_GT(p.age, 0.f);
    EXPECT_NE(p.position, glm::vec3(1, 2, 3)) << "particles move";
  }
  h.Step(fx.duration());
  EXPECT_FALSE(fx.IsAlive());
  EXPECT_TRUE(fx.particles().empty());
}

TEST(ParticleBurst, ReplayReusesStorageAndTimedEmissionSpreadsOut) {
  tt::test::GameHarness h;
  ParticleBurst& fx = MakeBurst(h, 0.5f);
  fx.Play();
  EXPECT_TRUE(fx.particles().empty()) << "timed emission starts empty";
  h.Step(0.25f);
  const size_t half = fx.particles().size();
  // Halfway through the emission about 10 of the 20 are out, and none has died, since the shortest
  // lifetime is 0.3 s.
  EXPECT_GT(half, 5u);
  EXPECT_LT(half, 15u);
  h.Step(fx.duration());
  ASSERT_FALSE(fx.IsAlive());
  const auto* storage = fx.particles().data();
  // A pool takes it back and plays it again: same buffer, alive again.
  fx.Play();
  // Emission ended at 0.5 s, but particles born near its end live at least 0.3 s more.
  h.Step(0.6f);
  EXPECT_TRUE(fx.IsAlive());
  EXPECT_EQ(fx.particles().data(), storage);
}

TEST(ParticleBurst, StopLetsParticlesFinishAndDeactivationClears) {
  tt::test::GameHarness h;
  ParticleBurst& fx = MakeBurst(h);
  fx.settings().loop = true;
  fx.Play();
  h.Step(2.f);
  EXPECT_TRUE(fx.IsAlive()) << "a looping burst keeps emitting";
  fx.Stop();
  EXPECT_FALSE(fx.isEmitting());
  // Stop ends the emission only; what is in the air is gone after at most the longest lifetime.
  h.Step(fx.duration());
  EXPECT_FALSE(fx.IsAlive());

  fx.Play();
  // Unlike Stop, this clears the particles at once, with no step in between.
  fx.gameObject().SetActive(false);
  EXPECT_FALSE(fx.IsAlive()) << "a pooled (deactivated) burst comes back clean";
  EXPECT_TRUE(h.scene().Service<eng::Renderer>().particleBursts().empty());
}

TEST(ParticleBurst, ScaledTimeFreezesUnlessUnscaled) {
  tt::test::GameHarness h;
  ParticleBurst& scaled = MakeBurst(h);
  ParticleBurst& unscaled = MakeBurst(h);
  unscaled.settings().unscaledTime = true;
  scaled.Play();
  unscaled.Play();
  eng::Time::SetTimeScale(0.f);
  h.Step(1.f);
  EXPECT_TRUE(scaled.IsAlive());
  EXPECT_FALSE(unscaled.IsAlive());
  // The scale is set by a static call and not on the harness, so it is put back here.
  eng::Time::SetTimeScale(1.f);
}

TEST(ParticleBurst, CurvesInterpolateOverLife) {
  tt::test::GameHarness h;
  ParticleBurst& fx = MakeBurst(h);
  fx.settings().colorOverLife = {{0.f, {1, 0, 0, 1}}, {0.5f, {0, 1, 0, 1}}, {1.f, {0, 0, 1, 0}}};
  fx.settings().sizeOverLife = {{0.f, 2.f}, {1.f, 0.f}};
  // Built by hand so that age and lifetime are exact; the white tint and size 1 leave the curve
  // values unscaled.
  ParticleBurst::Particle p{};
  p.lifetime = 2.f;
  p.size = 1.f;
  p.tint = glm::vec4(1.f);
  struct Case {
    float age;
    glm::vec4 color;
    float size;
  };
  // Curves run over age / lifetime. Age 0.5 of 2 is 0.25, halfway between the red and green keys,
  // with size 2 · 0.75 = 1.5. Age 5 lies past the end and takes the last key.
  for (const Case& c : {Case{0.f, {1, 0, 0, 1}, 2.f}, Case{0.5f, {0.5f, 0.5f, 0, 1}, 1.5f}, Case{1.5f, {0, 0.5f, 0.5f, 0.5f}, 0.5f},
                        Case{5.f, {0, 0, 1, 0}, 0.f}}) {
    p.age = c.age;
    const glm::vec4 col = fx.ColorOf(p);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(col[i], c.color[i], 1e-5f) << "age " << c.age;
    EXPECT_NEAR(fx.SizeOf(p), c.size, 1e-5f);
  }
}

}  // namespace
