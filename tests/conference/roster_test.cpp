// SPDX-License-Identifier: MIT
#include "conference/roster.h"

#include <gtest/gtest.h>

#include "support/conference_fixture.h"

namespace rtconf {
namespace {

using testing::draws_between;
using testing::Mirror;

// One draw for each of the forty, in order; 1, 2 and 10 are in whatever
// their own draws say.
TEST(Roster, InitDrawsFortyTimesAndForcesTheFixedThree) {
  for (std::uint32_t seed : {0u, 1u, 65536u, 9999999u}) {
    Roster roster;
    Random random{seed};
    Random drawn = random;
    init_roster(roster, drawn);
    EXPECT_EQ(draws_between(random, drawn), 40);
    Mirror m{random};
    int expected_count = 0;
    for (int i = 1; i <= participant_count; ++i) {
      const bool in = m.pick(3) == 1 || i == host || i == skit_teller || i == moderator;
      EXPECT_EQ(roster.present[i], in ? 1 : 0) << i;
      expected_count += in ? 1 : 0;
    }
    EXPECT_EQ(roster.head_count, expected_count);
  }
}

TEST(Roster, FixedThreeArePresentEvenWhenTheirDrawsSayNo) {
  // From 0 the draws of three for participants 1, 2 and 10 are all above 1
  // (worked out from the generator's rule, x := (x * 16598013 + 12820163) mod 2^24).
  const Random random{0};
  Roster roster;
  Random r = random;
  init_roster(roster, r);
  EXPECT_EQ(roster.present[host], 1);
  EXPECT_EQ(roster.present[skit_teller], 1);
  EXPECT_EQ(roster.present[moderator], 1);
  EXPECT_GE(roster.head_count, 3);
}

TEST(Roster, PenaltyCyclesThroughEightLevels) {
  Roster roster;
  const int expected[] = {1, 2, 3, 4, 5, 6, 7, 8, 1, 2};
  for (int level : expected) EXPECT_EQ(raise_penalty(roster, 7), level);
  EXPECT_EQ(roster.penalty_level[6], 0);
}

TEST(Roster, HeadCountIsASnapshotUntilCounted) {
  Roster roster;
  roster.present[1] = 1;
  count_present(roster);
  roster.present[5] = 1;
  EXPECT_EQ(roster.head_count, 1);
  count_present(roster);
  EXPECT_EQ(roster.head_count, 2);
}

}  // namespace
}  // namespace rtconf
