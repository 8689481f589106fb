#include <gtest/gtest.h>

#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/Workers.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CompoundCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsFixtures.h"
#include "support/GameHarness.h"

namespace eng {
namespace {

using test::MakeBox;
using test::MakeFloor;
using test::MakeSphere;

float TiltDegrees(const glm::quat& q) {
  const glm::vec3 up = q * glm::vec3(0, 1, 0);
  return glm::degrees(std::acos(std::clamp(up.y, -1.f, 1.f)));
}

TEST(PhysicsBody, BoxFallsRestsOnTheFloorAndSleeps) {
  tt::test::GameHarness h;
  MakeFloor(h.scene());
  GameObject& box = MakeBox(h.scene(), {0, 3, 0});
  auto& rb = *box.GetComponent<RigidBody>();
  h.Step(0.3f);
  EXPECT_LT(box.transform().position().y, 2.7f);  // falling, written back each step
  EXPECT_LT(rb.velocity().y, -2.f);
  h.Step(4.f);
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(box.transform().position().x, 0.f, 1e-3f);
  EXPECT_LT(TiltDegrees(box.transform().rotation()), 1.f);
  EXPECT_TRUE(rb.IsSleeping());
  EXPECT_LT(glm::length(rb.velocity()), 1e-3f);
  rb.SetVelocity({0, 3, 0});
  EXPECT_FALSE(rb.IsSleeping());
}

// A box resting on another, both asleep: whatever takes the bottom box out of play (its
// collider off, physics off as the tray does, a trigger as the magnet makes it, a jump away)
// wakes the top one, which falls to the floor instead of hanging in the air.
TEST(PhysicsBody, SleepingStackFallsWhenItsSupportLeaves) {
  struct Case {
    const char* name;
    void (*leave)(GameObject& bottom);
  } cases[] = {
      {"collider off", [](GameObject& b) { b.GetComponent<BoxCollider>()->SetEnabled(false); }},
      {"physics off",
       [](GameObject& b) {
         b.GetComponent<RigidBody>()->SetIsKinematic(true);
         b.GetComponent<RigidBody>()->SetDetectCollisions(false);
       }},
      {"trigger", [](GameObject& b) { b.GetComponent<BoxCollider>()->SetIsTrigger(true); }},
      {"moved away", [](GameObject& b) { b.transform().SetPosition({6, 0.5f, 0}); }},
      {"destroyed", [](GameObject& b) { b.scene().Destroy(b); }},
  };
  for (const Case& c : cases) {
    tt::test::GameHarness h;
    MakeFloor(h.scene());
    GameObject& bottom = MakeBox(h.scene(), {0, 0.5f, 0});
    GameObject& top = MakeBox(h.scene(), {0, 1.5f, 0});
    h.Step(3.f);
    auto& rb = *top.GetComponent<RigidBody>();
    ASSERT_TRUE(rb.IsSleeping()) << c.name;
    ASSERT_NEAR(top.transform().position().y, 1.5f, 0.05f) << c.name;
    c.leave(bottom);
    h.Step(1.5f);
    EXPECT_NEAR(top.transform().position().y, 0.5f, 0.05f) << c.name;
  }
}

TEST(PhysicsBody, ScaleFromTheHierarchyAppliesToShapes) {
  tt::test::GameHarness h;
  MakeFloor(h.scene());
  GameObject& parent = h.scene().CreateGameObject("Parent");
  parent.transform().SetLocalScale(glm::vec3(2.f));
  GameObject& box = MakeBox(h.scene(), {0, 3, 0});
  box.transform().SetParent(&parent.transform(), true);
  box.transform().SetLocalScale({1, 0.5f, 1});  // world: 2 × 1 × 2
  h.Step(3.f);
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f);
  // Equal shapes at equal scales are one shape: the floor and ten equal boxes make two.
  for (int i = 0; i < 10; ++i) MakeBox(h.scene(), {3.f * (i - 5), 5, 6});
  EXPECT_EQ(h.scene().FindService<PhysicsWorld>()->shapeCount(), 3u);
}

TEST(PhysicsBody, KinematicFollowsItsTransformAndPushes) {
  tt::test::GameHarness h;
  MakeFloor(h.scene());
  GameObject& pusher = MakeBox(h.scene(), {-2, 0.5f, 0});
  pusher.GetComponent<RigidBody>()->SetIsKinematic(true);
  GameObject& ball = MakeSphere(h.scene(), {0, 0.5f, 0}, 0.5f);
  h.Step(0.5f);
  for (int i = 0; i < 60; ++i) {
    pusher.transform().SetPosition({-2.f + 0.05f * i, 0.5f, 0});
    h.StepFrames(1);
  }
  EXPECT_NEAR(pusher.GetComponent<RigidBody>()->position().x, 0.95f, 1e-4f);
  EXPECT_NEAR(pusher.transform().position().y, 0.5f, 1e-6f);  // gravity does not move it
  EXPECT_GT(ball.transform().position().x, 1.2f);             // shoved along
  // MovePosition: the body travels there at the next step and the transform follows.
  pusher.GetComponent<RigidBody>()->MovePosition({5, 0.5f, 0});
  h.StepFrames(1);
  EXPECT_NEAR(pusher.transform().position().x, 5.f, 1e-5f);
}

TEST(PhysicsBody, FreezesHold) {
  struct Case {
    const char* name;
    RigidbodyConstraints freeze;
    glm::vec3 velocity, spin;
    bool holdsHeight, holdsX, holdsRotation;
  };
  const Case cases[] = {
      {"none", RigidbodyConstraints::None, {2, 0, 0}, {0, 0, 3}, false, false, false},
      {"position y", RigidbodyConstraints::FreezePositionY, {2, 0, 0}, {0, 0, 0}, true, false, true},
      {"rotation", RigidbodyConstraints::FreezeRotation, {0, 0, 0}, {3, 3, 3}, false, true, true},
      {"all", RigidbodyConstraints::FreezeAll, {2, 5, 0}, {3, 3, 3}, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tt::test::GameHarness h;
    GameObject& box = MakeBox(h.scene(), {0, 10, 0});  // no floor: free fall
    auto& rb = *box.GetComponent<RigidBody>();
    rb.SetConstraints(c.freeze);
    rb.SetVelocity(c.velocity);
    rb.SetAngularVelocity(c.spin);
    h.Step(1.f);
    const glm::vec3 p = box.transform().position();
    EXPECT_EQ(std::abs(p.y - 10.f) < 1e-4f, c.holdsHeight) << p.y;
    EXPECT_EQ(std::abs(p.x) < 1e-4f, c.holdsX) << p.x;
    EXPECT_EQ(TiltDegrees(box.transform().rotation()) < 1e-2f, c.holdsRotation);
  }
}

TEST(PhysicsBody, WildSpinIsCappedAndBadInputIgnored) {
  tt::test::GameHarness h;
  GameObject& box = MakeBox(h.scene(), {0, 10, 0});
  auto& rb = *box.GetComponent<RigidBody>();
  rb.SetAngularVelocity({600, -600, 600});
  EXPECT_NEAR(glm::length(rb.angularVelocity()), RigidBody::kDefaultMaxAngularVelocity, 1e-3f);
  rb.SetVelocity({1, 2, 3});
  rb.SetVelocity({NAN, 0, 0});
  EXPECT_EQ(rb.velocity(), glm::vec3(1, 2, 3));
  h.Step(0.5f);
  EXPECT_TRUE(std::isfinite(box.transform().position().x));
}

// The tray's switch: kinematic without collisions, moved by hand, then back to physics.
TEST(PhysicsBody, PhysicsOffAndOnKeepsTheBodyWorking) {
  tt::test::GameHarness h;
  MakeFloor(h.scene());
  GameObject& box = MakeBox(h.scene(), {0, 0.5f, 0});
  box.SetLayer(9);
  auto& rb = *box.GetComponent<RigidBody>();
  h.Step(1.f);
  auto off = [&] {
    rb.SetIsKinematic(true);
    rb.SetDetectCollisions(false);
  };
  auto on = [&] {
    rb.SetIsKinematic(false);
    rb.SetDetectCollisions(true);
  };
  for (int round = 0; round < 2; ++round) {
    off();
    box.transform().SetPosition({4, 6, 2});
    h.Step(0.5f);
    EXPECT_EQ(box.transform().position(), glm::vec3(4, 6, 2));  // no gravity while off
    EXPECT_FALSE(Physics::Raycast({{4, 10, 2}, {0, -1, 0}}, 20, LayerMask::Of(9)));
    on();
    EXPECT_TRUE(Physics::Raycast({{4, 10, 2}, {0, -1, 0}}, 20, LayerMask::Of(9)));
    h.Step(3.f);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f);  // fell and landed again
    EXPECT_NEAR(box.transform().position().x, 4.f, 0.05f);
    // Pool-style round trip: deactivate, move, reactivate.
    box.SetActive(false);
    box.transform().SetPosition({0, 0.5f, 0});
    box.SetActive(true);
    h.Step(0.5f);
    EXPECT_NEAR(box.transform().position().x, 0.f, 0.05f);
  }
}

TEST(PhysicsBody, LayerMatrixSeparatesLayers) {
  tt::test::GameHarness h;
  MakeFloor(h.scene(), 0);
  GameObject& ghost = MakeBox(h.scene(), {0, 0.6f, 0});
  ghost.SetLayer(9);
  Physics::IgnoreLayerCollision(9, 0);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, 9));
  h.Step(1.f);
  EXPECT_LT(ghost.transform().position().y, -1.f);  // fell through
  Physics::IgnoreLayerCollision(9, 0, false);
  ghost.transform().SetPosition({0, 2, 0});
  ghost.GetComponent<RigidBody>()->SetVelocity({0, 0, 0});
  h.Step(2.f);
  EXPECT_NEAR(ghost.transform().position().y, 0.5f, 0.03f);
}

TEST(PhysicsBody, LosingTheRigidBodyLeavesAStaticCollider) {
  tt::test::GameHarness h;
  GameObject& box = MakeBox(h.scene(), {0, 5, 0});
  auto* rb = box.GetComponent<RigidBody>();
  EXPECT_EQ(box.GetComponent<Collider>()->attachedRigidbody(), rb);
  h.scene().Destroy(*rb);
  h.StepFrames(1);  // removed at the end of this frame
  EXPECT_EQ(box.GetComponent<Collider>()->attachedRigidbody(), nullptr);
  const float y = box.transform().position().y;
  h.Step(1.f);
  EXPECT_EQ(box.transform().position().y, y) << "a static collider does not fall";
  EXPECT_TRUE(Physics::Raycast({{0, 10, 0}, {0, -1, 0}}, 20));
  // And a rigid body added later takes the collider over.
  box.AddComponent<RigidBody>();
  h.Step(0.5f);
  EXPECT_LT(box.transform().position().y, 4.f);
}

TEST(PhysicsBody, HullIsReducedToSpreadPoints) {
  std::vector<glm::vec3> pts;
  for (int x : {-1, 1})
    for (int y : {-1, 1})
      for (int z : {-1, 1}) pts.push_back({x, y, z});
  pts.push_back({0, 0, 0});        // inside: never a hull vertex
  pts.push_back({0.2f, 0.1f, 0});  // inside
  pts.push_back({NAN, 0, 0});      // ignored
  EXPECT_EQ(MeshCollider::BuildHull(pts).size(), 8u);
  const auto four = MeshCollider::BuildHull(pts, 4);
  ASSERT_EQ(four.size(), 4u);
  // Farthest-point picks span the cube: each pair of kept corners is at least an edge apart.
  for (size_t i = 0; i < four.size(); ++i)
    for (size_t j = i + 1; j < four.size(); ++j) EXPECT_GE(glm::length(four[i] - four[j]), 2.f);
  EXPECT_EQ(four, MeshCollider::BuildHull(pts, 4));
  EXPECT_TRUE(MeshCollider::BuildHull({}).empty());
}

// Two runs of the same seeded heap of mixed shapes end in the same poses, bit for bit.
// `helpers` threads share the narrow phase; bodies come and go and a kinematic paddle
// sweeps through the heap while it settles, so pairs and manifolds are made and dropped.
struct HeapRun {
  std::vector<glm::vec3> poses;
  uint64_t sharedSteps = 0;
};
HeapRun RunHeap(int helpers, int count = 30) {
  tt::test::GameHarness h;
  Physics::SetNarrowPhaseHelpers(helpers);
  MakeFloor(h.scene());
  auto hull = std::make_shared<const std::vector<glm::vec3>>(MeshCollider::BuildHull(
      std::vector<glm::vec3>{{-.4f, 0, -.4f}, {.4f, 0, -.4f}, {0, 0, .5f}, {0, .6f, 0}, {.1f, -.2f, .1f}}));
  std::vector<GameObject*> bodies;
  auto add = [&](int i, float y) {
    GameObject& go = h.scene().CreateGameObject("B");
    go.transform().SetPosition({Random::Range(-1.f, 1.f), y, Random::Range(-1.f, 1.f)});
    go.transform().SetEulerAngles({Random::Range(0.f, 90.f), Random::Range(0.f, 90.f), 0});
    switch (i % 4) {
      case 0: go.AddComponent<BoxCollider>().SetSize({0.6f, 0.4f, 0.8f}); break;
      case 1: go.AddComponent<CapsuleCollider>().SetHeight(0.9f); break;
      case 2: go.AddComponent<MeshCollider>().SetHull(hull); break;
      default: {
        auto top = ShapePart::Sphere(0.25f);
        top.position = {0, 0.3f, 0};
        go.AddComponent<CompoundCollider>().SetParts({ShapePart::Box({0.5f, 0.3f, 0.5f}), top});
      }
    }
    go.AddComponent<RigidBody>();
    bodies.push_back(&go);
  };
  for (int i = 0; i < count; ++i) add(i, 1.f + 0.6f * i);
  GameObject& paddle = MakeBox(h.scene(), {-3, 0.4f, 0}, {0.3f, 0.8f, 3.f});
  paddle.GetComponent<RigidBody>()->SetIsKinematic(true);
  h.Step(1.5f);
  for (int i = 0; i < 90; ++i) {
    paddle.GetComponent<RigidBody>()->MovePosition({-3.f + 0.05f * i, 0.4f, 0});
    h.StepFrames(1);
  }
  for (size_t i = 0; i < bodies.size(); i += 5) h.scene().Destroy(*bodies[i]);
  h.StepFrames(1);
  for (int i = 0; i < count / 3; ++i) add(i, 4.f + 0.5f * i);
  h.Step(2.f);
  HeapRun run;
  for (size_t i = 0; i < bodies.size(); ++i) {
    if (i % 5 == 0 && i < static_cast<size_t>(count)) continue;  // destroyed
    run.poses.push_back(bodies[i]->transform().position());
    run.poses.push_back(bodies[i]->transform().eulerAngles());
  }
  run.sharedSteps = h.scene().Service<PhysicsWorld>().sharedNarrowPhaseSteps();
  return run;
}

TEST(PhysicsBody, SameSeedSameStepsSamePoses) {
  const auto first = RunHeap(0).poses;
  const auto second = RunHeap(0).poses;
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << i;
  for (size_t i = 0; i < first.size(); i += 2) {  // a heap on the floor, not an explosion
    EXPECT_GT(first[i].y, 0.1f);
    EXPECT_LT(first[i].y, 6.f);
  }
}

// The narrow phase shared with helper threads gives the serial pass's motion bit for bit,
// with any number of helpers, for a heap big enough to be shared out.
TEST(PhysicsBody, SharedNarrowPhaseGivesTheSerialMotion) {
  const HeapRun serial = RunHeap(0, 90);
  EXPECT_EQ(serial.sharedSteps, 0u);
  for (int helpers : {1, 3}) {
    const HeapRun shared = RunHeap(helpers, 90);
    if (Workers::ThreadsAvailable())
      EXPECT_GT(shared.sharedSteps, 100u) << helpers;
    else
      EXPECT_EQ(shared.sharedSteps, 0u) << "no threads: the serial pass";
    ASSERT_EQ(serial.poses.size(), shared.poses.size());
    for (size_t i = 0; i < serial.poses.size(); ++i) ASSERT_EQ(serial.poses[i], shared.poses[i]) << helpers << " " << i;
  }
}

// With overlapped physics on (the windowed loop), each frame runs the next frame's first step
// while it is drawn: the motion is the same step for step as stepping in place, physics is
// one step ahead of the clock and never more, and no step is taken while time stands still.
TEST(PhysicsBody, OverlappedStepsGiveTheSameMotionAndStayOneStepAhead) {
  // Three boxes tumbling onto each other: any step done twice, skipped or out of turn shows.
  auto run = [](bool overlap, int frames, std::vector<glm::vec3>* poses) {
    tt::test::GameHarness h;
    h.app().SetOverlapPhysics(overlap);
    MakeFloor(h.scene());
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 3; ++i) boxes.push_back(&MakeBox(h.scene(), {0.3f * i, 1.f + 1.2f * i, 0.2f * i}));
    boxes[2]->GetComponent<RigidBody>()->SetAngularVelocity({2, 0, 1});
    h.StepFrames(frames);
    for (GameObject* b : boxes) poses->push_back(b->transform().position());
    return h.scene().Service<PhysicsWorld>().stepCount();
  };
  std::vector<glm::vec3> inPlace, overlapped;
  EXPECT_EQ(run(false, 41, &inPlace), 41u);
  EXPECT_EQ(run(true, 40, &overlapped), 41u) << "one step ahead";
  ASSERT_EQ(inPlace.size(), overlapped.size());
  for (size_t i = 0; i < inPlace.size(); ++i) EXPECT_EQ(inPlace[i], overlapped[i]) << "box " << i;

  tt::test::GameHarness h;
  h.app().SetOverlapPhysics(true);
  MakeFloor(h.scene());
  GameObject& box = MakeBox(h.scene(), {0, 3, 0});
  auto& world = h.scene().Service<PhysicsWorld>();
  Time::Main().SetTimeScale(0.f);
  h.StepFrames(3);
  EXPECT_EQ(world.stepCount(), 0u) << "paused from the start: no step at all";
  Time::Main().SetTimeScale(1.f);
  h.StepFrames(5);
  EXPECT_EQ(world.stepCount(), 6u);
  Time::Main().SetTimeScale(0.f);
  h.StepFrames(10);
  EXPECT_EQ(world.stepCount(), 6u) << "time stands still: the step already run counts, no more";
  const glm::vec3 still = box.transform().position();
  Time::Main().SetTimeScale(0.5f);
  for (int i = 0; i < 20; ++i) {
    h.StepFrames(1);
    // Half-speed time: a step every other frame, never more than one ahead of the clock.
    EXPECT_LE(world.stepCount(), 6u + static_cast<uint64_t>(i + 1) / 2 + 1) << i;
    EXPECT_GE(world.stepCount(), 6u + static_cast<uint64_t>(i + 1) / 2) << i;
  }
  EXPECT_LT(box.transform().position().y, still.y);
}

}  // namespace
}  // namespace eng
