/*
 * Fixes the geometric conventions the engine's transforms rely on, and the behaviour of its seeded
 * random source. The rotation tests turn known vectors with quaternions built from angles in
 * degrees. The hierarchy tests place objects in a harness scene and read world poses back through
 * their parents. Results are compared within a small tolerance, since they pass through
 * floating-point trigonometry.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "support/GameHarness.h"

namespace eng {
namespace {

// Compares axis by axis with an absolute tolerance and prints both vectors on failure.
void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
  EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps))) << a.x << "," << a.y << "," << a.z << " vs " << b.x << ","
                                                      << b.y << "," << b.z;
}

TEST(TransformConventions, AxesAndEulerOrder) {
  // y up, left-handed: yaw +90 turns forward (+z) to +x; pitch +90 turns it down.
  ExpectNear(EulerToQuat({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
  ExpectNear(EulerToQuat({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
  ExpectNear(EulerToQuat({0, 0, 90}) * glm::vec3(1, 0, 0), {0, 1, 0});
  // z first, then x, then y.
  glm::quat q = EulerToQuat({30, 40, 50});
  // A quaternion product applies its rightmost factor first, so the z turn stands last.
  glm::quat manual = EulerToQuat({0, 40, 0}) * EulerToQuat({30, 0, 0}) * EulerToQuat({0, 0, 50});
  ExpectNear(q * glm::vec3(1, 2, 3), manual * glm::vec3(1, 2, 3));
}

TEST(TransformConventions, EulerRoundTrip) {
  // Includes angles above 180 and a pitch of 90, where yaw and roll turn about the same axis and
  // many angle triples describe one rotation.
  const glm::vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {80, 300, 5}, {350, 45, 270}, {90, 30, 0}};
  for (glm::vec3 e : cases) {
    glm::quat back = EulerToQuat(QuatToEuler(EulerToQuat(e)));
    // Compares what the rotations do, not the angles, which may come back as a different but equal
    // triple. The vector lies on no axis, since a turn about its own axis would go unseen.
    ExpectNear(back * glm::vec3(0.3f, 0.5f, 0.8f), EulerToQuat(e) * glm::vec3(0.3f, 0.5f, 0.8f));
  }
  ExpectNear(QuatToEuler(EulerToQuat({10, 20, 30})), {10, 20, 30});
}

TEST(TransformHierarchy, WorldPoseThroughParents) {
  tt::test::GameHarness h;
  auto& parent = h.scene().CreateGameObject("P");
  auto& child = h.scene().CreateGameObject("C", &parent.transform());
  parent.transform().SetLocalPosition({1, 0, 0});
  parent.transform().SetLocalEulerAngles({0, 90, 0});
  parent.transform().SetLocalScale({2, 2, 2});
  child.transform().SetLocalPosition({0, 0, 1});
  // Scale, then rotate, then move: (0,0,1) doubles to (0,0,2), the yaw of 90 turns it to (2,0,0),
  // and the parent's position makes it (3,0,0).
  ExpectNear(child.transform().position(), {3, 0, 0});
  ExpectNear(child.transform().forward(), {1, 0, 0});
  ExpectNear(child.transform().lossyScale(), {2, 2, 2});
  ExpectNear(child.transform().InverseTransformPoint(child.transform().position()), {0, 0, 0});

  // A world position has to be taken back through the parent: less (1,0,0) and halved, it is
  // stored as the local position (0,2.5,0).
  child.transform().SetPosition({1, 5, 0});
  ExpectNear(child.transform().position(), {1, 5, 0});

  // Re-parenting keeps the world pose unless asked not to.
  child.transform().SetParent(nullptr);
  ExpectNear(child.transform().position(), {1, 5, 0});
  ExpectNear(child.transform().forward(), {1, 0, 0});
  // With false the local values stay as they are, so what was a world position at the root is now
  // read relative to the parent.
  child.transform().SetParent(&parent.transform(), false);
  ExpectNear(child.transform().localPosition(), {1, 5, 0});
}

TEST(TransformHierarchy, LookAtPointsForward) {
  tt::test::GameHarness h;
  auto& cam = h.scene().CreateGameObject("Camera");
  cam.transform().SetPosition({0, 10, 0});
  cam.transform().LookAt({0, 0, 0});  // straight down: up falls back to +z
  ExpectNear(cam.transform().forward(), {0, -1, 0});
  cam.transform().SetPosition({0, 0, -5});
  // An ordinary view after the vertical one: up must return to +y.
  cam.transform().LookAt({0, 0, 0});
  ExpectNear(cam.transform().forward(), {0, 0, 1});
  ExpectNear(cam.transform().up(), {0, 1, 0});
}

TEST(RandomSource, SeededAndRanged) {
  Random::Seed(7);
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) first.push_back(Random::Range(0, 5));
  // Seeding again restarts the sequence, so the same 20 draws must follow.
  Random::Seed(7);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(0, 5), first[i]);
  for (int i = 0; i < 1000; ++i) {
    // The upper bound is excluded for integers: -2 to 2 can come out.
    int v = Random::Range(-2, 3);
    EXPECT_GE(v, -2);
    EXPECT_LT(v, 3);
    // Float arguments pick the other overload, where the upper bound itself is allowed.
    float f = Random::Range(1.5f, 2.5f);
    EXPECT_GE(f, 1.5f);
    EXPECT_LE(f, 2.5f);
  }
  // An empty integer range gives its lower bound.
  EXPECT_EQ(Random::Range(4, 4), 4);
}

}  // namespace
}  // namespace eng
