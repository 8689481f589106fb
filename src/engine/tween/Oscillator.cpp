#include "engine/tween/Oscillator.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979f;

// A small integer hash (splitmix-style); the same seed and index always give the same point.
uint32_t Hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return x;
}

float Unit(uint32_t h) { return static_cast<float>(h & 0xffffffu) / static_cast<float>(0xffffff) * 2.f - 1.f; }

glm::vec3 RandomDirection(uint32_t seed, uint32_t index) {
  const uint32_t h = Hash(seed * 0x9e3779b9u + index * 0x85ebca6bu + 1u);
  glm::vec3 v(Unit(h), Unit(Hash(h + 1u)), Unit(Hash(h + 2u)));
  const float len = glm::length(v);
  return len > 1e-4f ? v / len : glm::vec3(1.f, 0.f, 0.f);
}

// Point k of the shake, before fading: alternates around a base direction; randomness bends
// each point away from the line.
glm::vec3 ShakePoint(uint32_t seed, int k, float randomness) {
  const glm::vec3 base = RandomDirection(seed, 0u);
  const float bend = std::clamp(randomness, 0.f, 180.f) / 90.f;
  glm::vec3 d = (k % 2 == 0 ? base : -base) + RandomDirection(seed, static_cast<uint32_t>(k) + 1u) * bend;
  const float len = glm::length(d);
  return len > 1e-4f ? d / len : base;
}

}  // namespace

glm::vec3 Oscillator::Punch(const glm::vec3& punch, float t, int vibrato, float elasticity) {
  t = std::clamp(t, 0.f, 1.f);
  const float swing = std::sin(kPi * static_cast<float>(std::max(vibrato, 1)) * t);
  const float shaped = swing >= 0.f ? swing : swing * std::clamp(elasticity, 0.f, 1.f);
  return punch * (shaped * (1.f - t));
}

glm::vec3 Oscillator::Shake(const glm::vec3& strength, float t, int points, float randomness, uint32_t seed) {
  t = std::clamp(t, 0.f, 1.f);
  points = std::max(points, 1);
  // Key 0 is the rest point, keys 1..points-1 random, key `points` the rest point again.
  const float at = t * static_cast<float>(points);
  const int k = std::min(static_cast<int>(at), points - 1);
  const float f = at - static_cast<float>(k);
  auto key = [&](int i) -> glm::vec3 {
    if (i <= 0 || i >= points) return glm::vec3(0.f);
    const float fade = 1.f - static_cast<float>(i) / static_cast<float>(points);
    return ShakePoint(seed, i, randomness) * strength * fade;
  };
  return glm::mix(key(k), key(k + 1), f);
}

}  // namespace eng
