/*
 * Shapes the 64-bit output of the current world's generator into floats, integers and disc points.
 * Each draw advances that shared state, so adding or reordering draws changes the numbers that
 * follow from the same seed.
 */
#include "engine/core/Random.hpp"

#include "engine/core/World.hpp"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

std::uint64_t splitmix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

RandomSource& source() { return World::current().random(); }

}  // namespace

void RandomSource::reseed(std::uint64_t seed) {
  // splitmix advances seed by reference, so the four words differ and cannot all be zero, a state
  // xoshiro would never leave.
  for (auto& s : state_) s = splitmix(seed);
}

// xoshiro256**
std::uint64_t RandomSource::next() {
  const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
  const std::uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = rotl(state_[3], 45);
  return result;
}

// Keeps the top 24 bits, which a float holds exactly, so the largest result stays just below 1.
float RandomSource::unit() { return static_cast<float>(next() >> 40) * (1.0f / 16777216.0f); }

glm::vec2 Random::insideUnitCircle() {
  auto& r = source();
  // The square root evens out the area: a quarter of the draws fall within radius 0.5, which holds
  // a quarter of the disc.
  const float radius = std::sqrt(r.unit());
  const float angle = r.unit() * 2.0f * std::numbers::pi_v<float>;
  return {radius * std::cos(angle), radius * std::sin(angle)};
}

float Random::range(float min, float max) { return min + (max - min) * source().unit(); }

int Random::range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
  return static_cast<int>(min + static_cast<std::int64_t>(source().next() % span));
}

float Random::value() { return source().unit(); }

}  // namespace engine
