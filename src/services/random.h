// SPDX-License-Identifier: MIT
#pragma once
// The program's one random sequence: a 24-bit linear congruential generator.
// Every draw of the conference comes from it, in a fixed order.

#include <cstdint>

namespace rtconf {

struct Random {
  std::uint32_t x = 327680;  // 5 * 2^16 before seeding
};

void random_seed(Random& random, double value);
float random_next(Random& random);

// Common draws: a whole number 1..n, a whole number 0..n-1, a chance of 1 in n.
int random_pick(Random& random, int n);
int random_below(Random& random, int n);
bool random_chance(Random& random, int n);

}  // namespace rtconf
