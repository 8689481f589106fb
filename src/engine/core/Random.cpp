#include "engine/core/Random.h"

#include "engine/core/StaticState.h"

namespace eng {
namespace {
constexpr uint64_t kDefaultSeed = 12345;
struct RandomState {
  uint64_t seed = kDefaultSeed;
  std::mt19937_64 engine{kDefaultSeed};
  void Reset() { *this = RandomState{}; }
};
RandomState& S() {
  static RandomState s;
  return s;
}
const bool registered = StaticState::Register([] { S().Reset(); });
}  // namespace

void Random::Seed(uint64_t seed) {
  (void)registered;
  S().seed = seed;
  S().engine.seed(seed);
}
uint64_t Random::seed() { return S().seed; }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Own mapping rather than std::uniform_int_distribution, whose output differs between
  // standard libraries: a seed must give the same game everywhere.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  return minInclusive + static_cast<int>(S().engine() % span);
}

float Random::Range(float min, float max) {
  if (max < min) std::swap(min, max);
  return min + (max - min) * value();
}

float Random::value() {
  // 24 random bits give every float in [0,1] a fair step.
  return static_cast<float>(S().engine() >> 40) / static_cast<float>((1u << 24) - 1);
}

std::mt19937_64& Random::engine() { return S().engine; }

}  // namespace eng
