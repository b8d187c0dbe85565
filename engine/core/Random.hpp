#pragma once
// The world's one seeded random source. Our own distributions, so that every
// platform and standard library draws the same numbers from the same seed.
#include <glm/vec2.hpp>

#include <cstdint>

namespace engine {

class RandomSource {
public:
  explicit RandomSource(std::uint64_t seed = 1) { reseed(seed); }
  void reseed(std::uint64_t seed);
  std::uint64_t next();
  float unit();  // [0, 1)

private:
  std::uint64_t state_[4];
};

struct Random {
  static glm::vec2 insideUnitCircle();  // uniform over the unit disc
  static float range(float min, float max);  // [min, max]
  static int range(int min, int maxExclusive);
  static float value();  // [0, 1)
};

}  // namespace engine
