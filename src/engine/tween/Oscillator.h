#pragma once
// Oscillator: the offset curves of punch and shake tweens, as pure functions of normalised
// time t in [0, 1]. Both start and end at offset 0, so the target comes back exactly to where
// it was.
//
//   punch: swings toward `punch` and back, vibrato half-swings fading linearly to rest;
//          elasticity in [0, 1] scales the swings past the rest point (0: never beyond it).
//   shake: moves through `points` random points over its length, each within `strength` (per axis)
//          and fading linearly; randomness in degrees [0, 180]: 0 shakes back and forth along
//          one line, larger values wander further from it. The seed makes it repeatable.
#include <cstdint>

#include <glm/glm.hpp>

namespace eng {

class Oscillator {
 public:
  static glm::vec3 Punch(const glm::vec3& punch, float t, int vibrato, float elasticity);
  // points: how many random points over the whole shake (at least 1).
  static glm::vec3 Shake(const glm::vec3& strength, float t, int points, float randomness, uint32_t seed);
};

}  // namespace eng
