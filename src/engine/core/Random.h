#pragma once
// Random: the one seedable source of randomness for the whole game (--seed), so bots,
// replays and tests repeat exactly. Ranges follow the usual game-engine rules: the int
// range excludes its maximum, the float range includes both ends.
#include <cstdint>
#include <random>

namespace eng {

class Random {
 public:
  static void Seed(uint64_t seed);
  static uint64_t seed();
  // [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // [min, max]
  static float Range(float min, float max);
  // [0, 1]
  static float value();
  static std::mt19937_64& engine();
};

}  // namespace eng
