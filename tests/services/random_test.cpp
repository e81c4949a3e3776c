// SPDX-License-Identifier: MIT
#include "services/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace rtconf {
namespace {

constexpr std::uint32_t mask24 = (1u << 24) - 1;

// A state whose next step lands on `target`, found by running the step
// backwards: x = (target - c) / a mod 2^24, with a odd and so invertible.
Random state_before(std::uint32_t target) {
  const std::uint32_t a = 16'598'013, c = 12'820'163;
  std::uint32_t inverse = a;  // Newton's iteration doubles the good bits each time
  for (int k = 0; k < 5; ++k) inverse *= 2 - a * inverse;
  return Random{((target - c) * inverse) & mask24};
}

TEST(RandomNext, UnseededSequenceStartsWithKnownValues) {
  Random random;
  const double expected[] = {0.7055475, 0.5334240, 0.5795186};
  for (double e : expected) EXPECT_NEAR(random_next(random), e, 5e-8);
}

TEST(RandomNext, ValuesAreWholeMultiplesOfTwoToTheMinus24) {
  Random random;
  for (int k = 0; k < 1000; ++k) {
    const float r = random_next(random);
    ASSERT_EQ(static_cast<double>(r) * 16'777'216.0, static_cast<double>(random.x));
    ASSERT_LE(random.x, mask24);
  }
}

TEST(RandomNext, ExtremesOfTheRange) {
  Random top = state_before(mask24);
  EXPECT_EQ(random_next(top), 1.0f - 1.0f / 16'777'216.0f);
  Random bottom = state_before(0);
  EXPECT_EQ(random_next(bottom), 0.0f);
}

TEST(RandomSeed, XorsTheHighWordsIntoBits8To23) {
  struct Case {
    std::uint32_t before;
    double seed;
    std::uint32_t after;
  };
  const Case cases[] = {
      {327680, 0.0, 0},
      {327680, 1.0, 0x3FF000},      // words 3FF0 and 0000
      {327680, -1.0, 0xBFF000},     // the sign is part of word 3
      {327680, 43200.0, 0x58E500},  // noon: 40E5 ^ 1800
      {327680, 43200.5, 0x58F500},  // 40E5 ^ 1810
      {327680, 0.1, 0xA62000},      // words 0 and 1 (9999 999A) play no part
      {0xABCDEF, 1.0, 0x3FF0EF},    // the low byte keeps its value
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seed);
    Random random{c.before};
    random_seed(random, c.seed);
    EXPECT_EQ(random.x, c.after);
  }
  Random zero;
  random_seed(zero, 0.0);
  EXPECT_EQ(random_next(zero), 12'820'163.0f / 16'777'216.0f);
}

TEST(RandomDraws, StayWithinRangeAtBothEnds) {
  for (int n : {1, 2, 3, 7, 11, 40, 100, 255, 1000, 32767}) {
    SCOPED_TRACE(n);
    Random top = state_before(mask24);
    EXPECT_EQ(random_pick(top, n), n);
    top = state_before(mask24);
    EXPECT_EQ(random_below(top, n), n - 1);
    top = state_before(mask24);
    EXPECT_EQ(random_chance(top, n), n == 1);
    Random bottom = state_before(0);
    EXPECT_EQ(random_pick(bottom, n), 1);
    bottom = state_before(0);
    EXPECT_TRUE(random_chance(bottom, n));
  }
}

TEST(RandomDraws, PickCoversOneToNAndNothingElse) {
  Random random;
  random_seed(random, 43200.5);
  std::vector<int> seen(41, 0);
  for (int k = 0; k < 20'000; ++k) {
    const int p = random_pick(random, 40);
    ASSERT_GE(p, 1);
    ASSERT_LE(p, 40);
    ++seen[p];
  }
  for (int p = 1; p <= 40; ++p) EXPECT_GT(seen[p], 350) << p;  // about 500 each
}

TEST(RandomDraws, ProductIsTakenInSinglePrecision) {
  // r = 15,938,355 / 2^24 gives r x 40 = 38 - 2^-21 exactly, which single
  // precision (spacing 2^-18 there) rounds up to 38.
  Random random = state_before(15'938'355);
  EXPECT_EQ(random_below(random, 40), 38);
}

}  // namespace
}  // namespace rtconf
