// SPDX-License-Identifier: MIT
#include "services/random.h"

#include <bit>
#include <cassert>

#include "services/text.h"

namespace rtconf {

namespace {

constexpr std::uint32_t multiplier = 16'598'013;
constexpr std::uint32_t increment = 12'820'163;
constexpr std::uint32_t state_mask = (1u << 24) - 1;
constexpr float state_range = 16'777'216.0f;  // 2^24

}  // namespace

void random_seed(Random& random, double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const auto word2 = static_cast<std::uint32_t>(bits >> 32) & 0xFFFF;
  const auto word3 = static_cast<std::uint32_t>(bits >> 48) & 0xFFFF;
  // Only bits 8..23 take the seed; the low byte keeps whatever it held.
  random.x = (random.x & 0xFF) | ((word2 ^ word3) << 8);
}

float random_next(Random& random) {
  // Unsigned arithmetic wraps mod 2^32, a multiple of 2^24, so masking after
  // the wrap still gives the step mod 2^24.
  random.x = (random.x * multiplier + increment) & state_mask;
  return static_cast<float>(random.x) / state_range;
}

// r x n is taken in single precision, as the program keeps its numbers.
int random_below(Random& random, int n) {
  assert(n >= 1);
  const float r = random_next(random);
  return whole_part(r * static_cast<float>(n));
}

int random_pick(Random& random, int n) { return random_below(random, n) + 1; }

bool random_chance(Random& random, int n) { return random_below(random, n) == 0; }

}  // namespace rtconf
