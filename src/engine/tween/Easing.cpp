/*
 * Computes eased progress by clamping time and the optional parameters once, then switching to one
 * closed formula per curve. The power, bounce and elastic families share small helpers, and their
 * in and in-out forms are mostly mirrored or half-scaled copies of one shape. No state is kept
 * between calls.
 */
#include "engine/tween/Easing.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979f;

// Four parabolas of equal steepness that meet at 1. The second is centred on 1.5 / d, so at its
// edges, 0.5 / d away, it gives 0.25 + 0.75 = 1.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.f / d) return n * t * t;
  if (t < 2.f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Shared by the three elastic curves: amplitude a below 1 is raised to 1 (Penner), which also
// fixes the phase shift s so the curve passes through its end points.
float ElasticPhase(float& a, float p) {
  // The raised amplitude goes back through the reference, as the caller multiplies by it. A
  // quarter period is what the general formula gives for a = 1.
  if (a < 1.f) {
    a = 1.f;
    return p / 4.f;
  }
  // Makes the sine of the shift equal 1 / a, which cancels the amplitude where the envelope is 1.
  return p / (2.f * kPi) * std::asin(1.f / a);
}

float Pow(float t, int n) {
  float r = 1.f;
  for (int i = 0; i < n; ++i) r *= t;
  return r;
}

float In(float t, int n) { return Pow(t, n); }
float Out(float t, int n) { return 1.f - Pow(1.f - t, n); }
// Both halves reach 0.5 in the middle: for n = 3, 4 * 0.125 on the left and 1 - 1 / 2 on the
// right.
float InOut(float t, int n) {
  return t < 0.5f ? Pow(2.f, n - 1) * Pow(t, n) : 1.f - Pow(-2.f * t + 2.f, n) / 2.f;
}

}  // namespace

float Easing::Evaluate(Ease ease, float t, float param, float period) {
  // The circular curves also rely on this range, which keeps their square roots from going
  // negative.
  t = std::clamp(t, 0.f, 1.f);
  // Only a negative value selects the default, so an overshoot of 0 is honoured and turns InBack
  // into a plain cubic.
  const float s = param < 0.f ? kBackOvershoot : param;  // Back
  float a = param < 0.f ? 1.f : param;                    // Elastic
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.f - std::cos(t * kPi / 2.f);
    case Ease::OutSine: return std::sin(t * kPi / 2.f);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1.f) / 2.f;
    case Ease::InQuad: return In(t, 2);
    case Ease::OutQuad: return Out(t, 2);
    case Ease::InOutQuad: return InOut(t, 2);
    case Ease::InCubic: return In(t, 3);
    case Ease::OutCubic: return Out(t, 3);
    case Ease::InOutCubic: return InOut(t, 3);
    case Ease::InQuart: return In(t, 4);
    case Ease::OutQuart: return Out(t, 4);
    case Ease::InOutQuart: return InOut(t, 4);
    case Ease::InQuint: return In(t, 5);
    case Ease::OutQuint: return Out(t, 5);
    case Ease::InOutQuint: return InOut(t, 5);
    // The exponential alone would give 2^-10, about 0.001, at t = 0, so the end is returned
    // exactly.
    case Ease::InExpo: return t <= 0.f ? 0.f : std::exp2(10.f * t - 10.f);
    case Ease::OutExpo: return t >= 1.f ? 1.f : 1.f - std::exp2(-10.f * t);
    case Ease::InOutExpo:
      if (t <= 0.f) return 0.f;
      if (t >= 1.f) return 1.f;
      return t < 0.5f ? std::exp2(20.f * t - 10.f) / 2.f : (2.f - std::exp2(-20.f * t + 10.f)) / 2.f;
    case Ease::InCirc: return 1.f - std::sqrt(1.f - t * t);
    case Ease::OutCirc: return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
    case Ease::InOutCirc:
      return t < 0.5f ? (1.f - std::sqrt(1.f - 4.f * t * t)) / 2.f
                      : (std::sqrt(1.f - (-2.f * t + 2.f) * (-2.f * t + 2.f)) + 1.f) / 2.f;
    case Ease::InBack: return (s + 1.f) * t * t * t - s * t * t;
    case Ease::OutBack: {
      const float u = t - 1.f;
      return 1.f + (s + 1.f) * u * u * u + s * u * u;
    }
    case Ease::InOutBack: {
      // The larger overshoot applies to both halves, which still join at 0.5 whatever c is.
      const float c = s * 1.525f;
      const float u = 2.f * t;
      return t < 0.5f ? (u * u * ((c + 1.f) * u - c)) / 2.f
                      : ((u - 2.f) * (u - 2.f) * ((c + 1.f) * (u - 2.f) + c) + 2.f) / 2.f;
    }
    case Ease::InElastic: {
      if (t <= 0.f || t >= 1.f) return t;
      const float p = period > 0.f ? period : 0.3f;
      const float ph = ElasticPhase(a, p);
      const float u = t - 1.f;
      return -(a * std::exp2(10.f * u) * std::sin((u - ph) * 2.f * kPi / p));
    }
    case Ease::OutElastic: {
      // At t = 1 the decaying wave still has a small remainder, so both ends bypass the formula.
      if (t <= 0.f || t >= 1.f) return t;
      const float p = period > 0.f ? period : 0.3f;
      const float ph = ElasticPhase(a, p);
      return a * std::exp2(-10.f * t) * std::sin((t - ph) * 2.f * kPi / p) + 1.f;
    }
    case Ease::InOutElastic: {
      if (t <= 0.f || t >= 1.f) return t;
      const float p = period > 0.f ? period : 0.45f;
      const float ph = ElasticPhase(a, p);
      // u runs from -1 to 1, so the wave grows up to the midpoint and decays after it; both
      // branches give 0.5 at u = 0.
      const float u = 2.f * t - 1.f;
      const float wave = std::sin((u - ph) * 2.f * kPi / p);
      return u < 0.f ? -0.5f * a * std::exp2(10.f * u) * wave : a * std::exp2(-10.f * u) * wave * 0.5f + 1.f;
    }
    case Ease::InBounce: return 1.f - OutBounce(1.f - t);
    case Ease::OutBounce: return OutBounce(t);
    // Each half runs a whole bounce at double speed: t = 0.25 gives (1 - OutBounce(0.5)) / 2,
    // about 0.117.
    case Ease::InOutBounce:
      return t < 0.5f ? (1.f - OutBounce(1.f - 2.f * t)) / 2.f : (1.f + OutBounce(2.f * t - 1.f)) / 2.f;
  }
  // Reached only by a value outside the listed curves, which then behaves as Linear.
  return t;
}

}  // namespace eng
