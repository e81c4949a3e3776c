// SPDX-License-Identifier: MIT
#include "commands/leaving.h"

#include <gtest/gtest.h>

#include <vector>

#include "encoding/sjis_literal.h"
#include "support/conference_fixture.h"

namespace rtconf {
namespace {

using testing::ConferenceFixture;

using Lines = std::vector<std::string>;

// Runs leave_path on a prepared conference with a fixed random state, then checks the result, the
// membership and the lines shown.
struct Leaving : ::testing::Test, ConferenceFixture {};

TEST_F(Leaving, LeavePathSaysGoodbyeToTheUserAndEnds) {
  c.random = Random{77};  // its first draw of five is 5 (x := (x * 16598013 + 12820163) mod 2^24)
  EXPECT_EQ(leave_path(c, me).reach, Reach::leaves);
  EXPECT_FALSE(is_member(c, me));
  // The whole list is compared, so the order counts: the user's farewell, the answer from
  // participant h1, then the closing line.
  EXPECT_EQ(take_lines(), (Lines{testing::str("(1,me)F5＞ＡＬＬ"_sj),
                                 "(1,h1)" + testing::str("またねぇ☆(代表挨拶中です)＞me"_sj),
                                 testing::str("－リアルタイム会議終了－"_sj)}));
}

}  // namespace
}  // namespace rtconf
