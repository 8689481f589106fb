/*
 * Exercises two ways of reusing scene objects. The pool manager takes copies back through explicit
 * Despawn calls, and its tests cover the order of reuse and the logging of bad calls. The polling
 * pools have no return call: a Get first takes back what a busy check reports as finished, so
 * their tests move frames or time forward between calls. The sound and particle pools are then run
 * with real playback.
 */
#include "board/GPoolManager.h"
#include "board/PollingPool.h"

#include "board/BoardFixture.h"

namespace tt::test {
namespace {

using PoolTest = BoardFixture;

TEST_F(PoolTest, SpawnReusesTheCopyReturnedLast) {
  eng::GameObject* a = pool->Spawn(&prefab);
  eng::GameObject* b = pool->Spawn(&prefab);
  ASSERT_NE(a, b);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_EQ(a->transform().parent(), nullptr);
  pool->Despawn(a);
  pool->Despawn(b);
  EXPECT_FALSE(b->activeSelf());
  EXPECT_EQ(b->transform().parent(), &pool->transform());
  // The idle copies work as a stack: a went back first and b last, so b comes out first.
  EXPECT_EQ(pool->Spawn(&prefab), b);
  EXPECT_EQ(pool->Spawn(&prefab), a);
  EXPECT_EQ(pool->GetPrefab(a), &prefab);
}

TEST_F(PoolTest, BadReturnsAreLoggedAndChangeNothing) {
  // Counts add up over the whole test, so each expected number includes the errors logged by
  // earlier calls.
  LogCapture log;
  eng::GameObject* a = pool->Spawn(&prefab);
  pool->Despawn(a);
  pool->Despawn(a);  // second return: no pool holds it
  EXPECT_EQ(log.Count(eng::LogLevel::Error, GPoolManager::kUnknownDespawn), 1u);
  // Still one entry after the double return. A second entry would let two later spawns hand out
  // the same object.
  EXPECT_EQ(pool->pools()[0]._objectPool.size(), 1u);
  pool->Despawn(nullptr);
  EXPECT_EQ(pool->Spawn(nullptr), nullptr);
  pool->DespawnAll(nullptr);
  // One from Despawn(nullptr) and one from DespawnAll(nullptr).
  EXPECT_EQ(log.Count(eng::LogLevel::Error, GPoolManager::kDespawnNull), 2u);
  EXPECT_EQ(log.Count(eng::LogLevel::Error, GPoolManager::kSpawnNull), 1u);
  BoxPrefab other;
  pool->DespawnAll(&other);
  EXPECT_EQ(pool->GetPrefab(a), nullptr);
  // The three are the second return, DespawnAll for a prefab that was never spawned, and GetPrefab
  // for a copy that is no longer in use.
  EXPECT_EQ(log.Count(eng::LogLevel::Error, GPoolManager::kUnknownDespawn), 3u);
}

TEST_F(PoolTest, DespawnAllReturnsEveryCopyInUse) {
  for (int i = 0; i < 3; ++i) pool->Spawn(&prefab);
  pool->DespawnAll(&prefab);
  EXPECT_TRUE(pool->pools()[0]._spawned.empty());
  EXPECT_EQ(pool->pools()[0]._objectPool.size(), 3u);
}

// An effect that stays busy for a set number of frames after it is taken.
struct Effect : eng::Component {
  // Zero means idle from the start, since no frame count is below it.
  uint64_t busyUntilFrame = 0;
};
class EffectPrefab : public eng::Prefab {
 public:
  EffectPrefab() : Prefab("Effect") {}
  eng::GameObject& Instantiate(eng::Scene& scene, eng::Transform* parent) const override {
    auto& go = scene.CreateGameObject(name(), parent);
    go.AddComponent<Effect>();
    return go;
  }
};

TEST_F(PoolTest, EffectIsReclaimedOnTheFirstGetAfterItFinished) {
  EffectPrefab fxPrefab;
  // The callback returns true while the effect is busy. The comparison is strict, so the effect
  // counts as finished in the very frame stored in busyUntilFrame.
  PollingPool<Effect> fx(&fxPrefab, scene(), [](const Effect& e) { return eng::Time::frameCount() < e.busyUntilFrame; });
  Effect* first = fx.Get();
  first->busyUntilFrame = eng::Time::frameCount() + 3;  // finishes in frame f + 3
  h.StepFrames(2);
  Effect* second = fx.Get();  // frame f + 2: the first is still busy
  EXPECT_NE(second, first);
  // Keeps the second effect busy for good, so the next Get can reuse only the first.
  second->busyUntilFrame = ~0ull;
  h.StepFrames(1);
  EXPECT_EQ(fx.Get(), first);  // frame f + 3: reclaimed and handed out again
  EXPECT_TRUE(first->gameObject().activeSelf());
  EXPECT_EQ(fx.inUseCount(), 2u);
}

TEST_F(PoolTest, WarmEffectPoolDoesNotGrow) {
  EffectPrefab fxPrefab;
  PollingPool<Effect> fx(&fxPrefab, scene(), [](const Effect&) { return false; });
  fx.Get();
  h.StepFrames(1);
  // Counted after the first Get, so the copy that call needs is already included. The callback
  // always reports idle, so ten more rounds must add no objects.
  const size_t objects = scene().objectCount();
  for (int i = 0; i < 10; ++i) {
    fx.Get();
    h.StepFrames(1);
  }
  EXPECT_EQ(scene().objectCount(), objects);
}

}  // namespace
}  // namespace tt::test

#include "board/AudioPooling.h"
#include "board/ParticleMatchManager.h"
#include "board/ParticlePooling.h"
#include "engine/audio/AudioClip.h"

namespace tt::test {
namespace {

class SourcePrefab : public eng::Prefab {
 public:
  SourcePrefab() : Prefab("Source") {}
  eng::GameObject& Instantiate(eng::Scene& scene, eng::Transform* parent) const override {
    auto& go = scene.CreateGameObject(name(), parent);
    go.AddComponent<eng::AudioSource>();
    return go;
  }
};

// The real variants: a sound source is busy while it plays, an effect while it has particles.
TEST_F(PoolTest, SoundAndParticleVariantsReclaimWhenDone) {
  SourcePrefab sourcePrefab;
  SoundPool sounds(&sourcePrefab, scene());
  eng::AudioSource* s = sounds.Get();
  s->SetClip(eng::AudioClip::Load("Sounds/touch 1"));
  // Without a clip nothing would play, and the busy check below would fail for the wrong reason.
  ASSERT_NE(s->clip(), nullptr);
  s->Play();
  h.StepFrames(1);
  EXPECT_NE(sounds.Get(), s);  // still playing
  h.Step(3.f);
  // The second source was never played and is idle as well, so this also fixes which of the two is
  // handed out first.
  EXPECT_EQ(sounds.Get(), s);  // finished (the silent output keeps time too)

  MatchEffectPrefab sparkle;
  ParticlePooling effects(&sparkle, scene());
  eng::ParticleBurst* fx = effects.Get();
  fx->Play();
  h.StepFrames(1);
  EXPECT_NE(effects.Get(), fx);
  // Runs a tenth of a second past the effect's own duration, so the end does not depend on
  // rounding of the time steps.
  h.Step(fx->duration() + 0.1f);
  EXPECT_EQ(effects.Get(), fx);
}

}  // namespace
}  // namespace tt::test
