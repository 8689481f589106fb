/*
 * Checks the easing curves at their ends, at the midpoint and with a custom overshoot. Evaluate
 * takes a curve, a time and an optional overshoot and is called directly, with no state to set up
 * between checks.
 */
#include <gtest/gtest.h>

#include "engine/tween/Easing.h"

namespace {

using eng::Ease;
using eng::Easing;

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
  // The cast relies on the enumerators running from 0 to kCount - 1 without gaps.
  for (int i = 0; i < Easing::kCount; ++i) {
    const auto e = static_cast<Ease>(i);
    EXPECT_NEAR(Easing::Evaluate(e, 0.f), 0.f, 1e-6f) << i;
    EXPECT_NEAR(Easing::Evaluate(e, 1.f), 1.f, 1e-6f) << i;
    // Outside [0, 1] the time is clamped, never extrapolated.
    EXPECT_NEAR(Easing::Evaluate(e, -0.5f), 0.f, 1e-6f) << i;
    EXPECT_NEAR(Easing::Evaluate(e, 1.5f), 1.f, 1e-6f) << i;
  }
}

TEST(Easing, HalfwayValuesMatchThePennerCurves) {
  struct Case {
    Ease ease;
    float half;
  };
  // Each Out curve mirrors its In curve, so their halves add up to 1: InQuint gives 0.5^5 =
  // 0.03125 and OutQuint 0.96875. Back and Elastic leave the 0 to 1 range on purpose.
  const Case cases[] = {
      {Ease::Linear, 0.5f},         {Ease::InSine, 0.292893f},      {Ease::OutSine, 0.707107f},
      {Ease::InOutSine, 0.5f},      {Ease::InQuad, 0.25f},          {Ease::OutQuad, 0.75f},
      {Ease::InOutQuad, 0.5f},      {Ease::InCubic, 0.125f},        {Ease::OutCubic, 0.875f},
      {Ease::InOutCubic, 0.5f},     {Ease::InQuart, 0.0625f},       {Ease::OutQuart, 0.9375f},
      {Ease::InOutQuart, 0.5f},     {Ease::InQuint, 0.03125f},      {Ease::OutQuint, 0.96875f},
      {Ease::InOutQuint, 0.5f},     {Ease::InExpo, 0.03125f},       {Ease::OutExpo, 0.96875f},
      {Ease::InOutExpo, 0.5f},      {Ease::InCirc, 0.133975f},      {Ease::OutCirc, 0.866025f},
      {Ease::InOutCirc, 0.5f},      {Ease::InBack, -0.0876975f},    {Ease::OutBack, 1.0876975f},
      {Ease::InOutBack, 0.5f},      {Ease::InElastic, -0.015625f},  {Ease::OutElastic, 1.015625f},
      {Ease::InOutElastic, 0.5f},   {Ease::InBounce, 0.234375f},    {Ease::OutBounce, 0.765625f},
      {Ease::InOutBounce, 0.5f},
  };
  // A curve added without a row here stops the build.
  static_assert(sizeof(cases) / sizeof(cases[0]) == Easing::kCount);
  for (const Case& c : cases) EXPECT_NEAR(Easing::Evaluate(c.ease, 0.5f), c.half, 1e-4f) << static_cast<int>(c.ease);
}

TEST(Easing, BackOvershootIsAdjustable) {
  // With no overshoot the curve is 1 + (t - 1)^3, which at 0.5 is 1 - 0.125 = 0.875.
  EXPECT_NEAR(Easing::Evaluate(Ease::OutBack, 0.5f, 0.f), 0.875f, 1e-5f);  // no overshoot: a cubic
  EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.8f, 3.f), Easing::Evaluate(Ease::OutBack, 0.8f));
}

}  // namespace
