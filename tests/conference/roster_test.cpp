// SPDX-License-Identifier: MIT
#include "conference/roster.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "support/conference_fixture.h"

namespace rtconf {
namespace {

// Known rooms, worked out from the generator's rule (x := (x * 16598013 +
// 12820163) mod 2^24, r = x / 2^24): from `state`, participant i's draw of
// three is 1 for exactly the participants `drawn_in`, and after forty draws
// the state is `end`. 1, 2 and 10 are in whatever their own draws say.
struct KnownRoom {
  std::uint32_t state;
  std::vector<int> drawn_in;
  int head_count;
  std::uint32_t end;
};

const KnownRoom known_rooms[] = {
    {0, {3, 5, 9, 19, 21, 22, 24, 27, 29, 32, 33, 34, 36, 38}, 17, 14920680},
    {1, {3, 4, 6, 7, 8, 13, 14, 20, 21, 22, 26, 27, 32, 34, 38}, 18, 7779337},
    {65536, {3, 4, 5, 7, 8, 10, 13, 15, 20, 21, 23, 24, 25, 35, 40}, 17, 306152},
    {9999999, {9, 11, 12, 15, 16, 17, 21, 23, 24, 25, 26, 28, 31, 32, 33, 35, 38, 39, 40}, 22, 3148359},
};

TEST(Roster, InitDrawsFortyTimesAndForcesTheFixedThree) {
  for (const KnownRoom& k : known_rooms) {
    Roster roster;
    Random random{k.state};
    init_roster(roster, random);
    std::array<int, participant_count + 1> expected{};
    for (int i : k.drawn_in) expected[i] = 1;
    for (int i : {host, skit_teller, moderator}) expected[i] = 1;
    for (int i = 1; i <= participant_count; ++i) EXPECT_EQ(roster.present[i], expected[i]) << i;
    EXPECT_EQ(roster.head_count, k.head_count);
    EXPECT_EQ(random.x, k.end) << "not forty draws";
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
