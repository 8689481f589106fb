// Transform shortcuts: rotations (shortest way and by Euler degrees), punch, shake, paths.
#include <algorithm>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/tween/TweenFixture.h"

namespace tt::test {
namespace {

using eng::Ease;
using eng::RotateMode;

// Drives the transform shortcuts through whole animations and compares the poses they pass through
// and end on. Rotations are compared as angles between quaternions, while punch, shake and path
// are sampled frame by frame, because their promises concern the whole motion and not only its
// end. The loops rely on 60 frames making one second, so 30 frames cover a 0.5 s tween exactly.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
  // A quaternion and its negative are the same rotation, hence the absolute value. The cap at 1
  // keeps rounding from pushing acos out of its domain and yielding NaN.
  return glm::degrees(2.f * std::acos(std::min(1.f, std::abs(glm::dot(a, b)))));
}

TEST_F(TweenTest, RotationsTakeTheShortestWay) {
  auto& a = Make("A");
  a.transform().SetLocalEulerAngles({0, 350, 0});
  tw.LocalRotate(a.transform(), glm::vec3(0, 10, 0), 1.f).SetEase(Ease::Linear);
  h.Step(0.5f);
  // Halfway along 20 degrees through north, not 160 degrees through south.
  EXPECT_LT(AngleBetween(a.transform().localRotation(), glm::quat(1, 0, 0, 0)), 0.5f);
  h.Step(0.5f);
  // The target is written as 10 degrees but reached from 350 by going up 20, so the comparison is
  // between rotations and not Euler numbers.
  EXPECT_LT(AngleBetween(a.transform().localRotation(), eng::EulerToQuat({0, 10, 0})), 0.05f);
}

TEST_F(TweenTest, EulerRotationsBeyond360TurnByTheirDegrees) {
  auto& a = Make("A");
  a.transform().SetLocalEulerAngles({0, 30, 0});
  const glm::quat start = a.transform().localRotation();
  // Relative to 30, the goal is 390 degrees, the same pose as the start. Going the shortest way
  // would therefore not move at all.
  tw.LocalRotate(a.transform(), glm::vec3(0, 360, 0), 1.f, RotateMode::FastBeyond360).SetRelative().SetEase(Ease::Linear);
  // A quarter of 360 added to 30 gives 120; at three quarters it is 30 + 270 = 300.
  h.Step(0.25f);
  EXPECT_NEAR(a.transform().localEulerAngles().y, 120.f, 0.1f);
  h.Step(0.5f);
  EXPECT_NEAR(a.transform().localEulerAngles().y, 300.f, 0.1f);
  h.Step(0.25f);
  EXPECT_LT(AngleBetween(a.transform().localRotation(), start), 0.05f);
}

TEST_F(TweenTest, PunchesAndShakesComeBackToThePose) {
  auto& a = Make("A");
  a.transform().SetLocalPosition({1, 2, 3});
  a.transform().SetLocalScale(glm::vec3(2.f));
  tw.PunchPosition(a.transform(), {0, 1, 0}, 0.5f, 10, 0.f);
  tw.ShakeScale(a.transform(), 0.5f, glm::vec3(0.5f), 10, 90.f);
  // The starting extremes lie on the wrong side of the rest pose (y 2), so the first frame
  // replaces them.
  float highest = 0.f, lowest = 10.f, widest = 0.f;
  for (int f = 0; f < 30; ++f) {
    h.StepFrames(1);
    highest = std::max(highest, a.transform().localPosition().y);
    lowest = std::min(lowest, a.transform().localPosition().y);
    widest = std::max(widest, std::abs(a.transform().localScale().x - 2.f));
  }
  EXPECT_GT(highest, 2.7f);       // it swung most of the punch
  EXPECT_GE(lowest, 2.f - 1e-5f);  // elasticity 0: never below the rest pose
  EXPECT_GT(widest, 0.05f);
  // The shake strength of 0.5 bounds how far the scale may leave 2.
  EXPECT_LE(widest, 0.5f);
  // Exact equality is intended: the last frame must put back the stored pose, with no rounding
  // left from the swing.
  EXPECT_EQ(a.transform().localPosition(), glm::vec3(1, 2, 3));
  EXPECT_EQ(a.transform().localScale(), glm::vec3(2.f));
}

TEST_F(TweenTest, PathsPassThroughTheirWaypointsAtEvenSpeed) {
  auto& a = Make("A");
  const std::vector<glm::vec3> points{{1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
  // Even speed along the path shows as even steps per frame only with a linear ease.
  tw.Path(a.transform(), points, 1.f).SetEase(Ease::Linear);
  std::vector<glm::vec3> seen;
  for (int f = 0; f < 60; ++f) {
    h.StepFrames(1);
    seen.push_back(a.transform().position());
  }
  for (const glm::vec3& p : points) {
    float nearest = 1e9f;
    for (const glm::vec3& s : seen) nearest = std::min(nearest, glm::distance(s, p));
    // Samples rarely hit a waypoint exactly. Three straight unit legs in 60 frames would give
    // steps of 0.05, so the nearest sample would lie within 0.025; the limit leaves room for a
    // longer, curved route.
    EXPECT_LT(nearest, 0.06f) << p.x << "," << p.z;
  }
  EXPECT_EQ(seen.back(), points.back());
  // Constant speed: every frame covers about the same distance.
  float shortest = 1e9f, longest = 0.f;
  // Starts at 1 because each step needs the sample before it.
  for (size_t i = 1; i < seen.size(); ++i) {
    const float step = glm::distance(seen[i], seen[i - 1]);
    shortest = std::min(shortest, step);
    longest = std::max(longest, step);
  }
  EXPECT_LT(longest / shortest, 1.1f);
}

}  // namespace
}  // namespace tt::test
