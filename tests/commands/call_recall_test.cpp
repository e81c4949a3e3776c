// SPDX-License-Identifier: MIT
#include "commands/call_recall.h"

#include <gtest/gtest.h>

#include <vector>

#include "encoding/sjis_literal.h"
#include "support/conference_fixture.h"
#include "support/test_names.h"

namespace rtconf {
namespace {

using testing::ConferenceFixture;

// The tests compare these replies byte for byte, so full-width and half-width forms must stay
// exactly as they are.
const std::string_view call_syntax = "- 文法 /CALL 呼び出す相手のJOB番号 -"_sj;
const std::string_view recall_syntax = "- 文法 RECALL 追い出す相手のJOB番号 -"_sj;
const std::string_view no_user = "- 該当利用者はいません -"_sj;
const std::string_view already = "- もうすでにいます -"_sj;
const std::string_view host_refused = "- 司会者はリコ－ルできません -"_sj;
const std::string_view not_here = "- ｽﾃﾞﾆｲﾅｲ -"_sj;

// One typed line and its outcome. With a refusal set, target is not read and can keep its 0.
struct CallCase {
  std::string_view typed;
  std::string_view refusal;  // empty: the command goes through for `target`
  int target = 0;
};

class CallRecall : public ::testing::TestWithParam<CallCase> {};

// The room is 1, 2, 5 and 10; everyone else is out.
TEST_P(CallRecall, RefusesWithOneLineOrMovesTheTarget) {
  const CallCase& k = GetParam();
  ConferenceFixture f;
  f.set_room({1, 2, 5, 10});
  // The presence before the command serves twice: a refusal must leave it unchanged, and it tells
  // whether the target should arrive or leave.
  const auto before = f.c.roster.present;
  f.enter(k.typed);
  auto lines = f.take_lines();
  // Erasing the first element of an empty vector is undefined, so the test has to stop here if
  // nothing was printed.
  ASSERT_FALSE(lines.empty());
  lines.erase(lines.begin());  // the echo
  if (!k.refusal.empty()) {
    EXPECT_EQ(lines, testing::as_lines({k.refusal}));
    EXPECT_EQ(f.c.roster.present, before);
    return;
  }
  // The direction comes from the room, not from the typed word: 7 is out, so it is called; 5 is
  // in, so it is recalled.
  const bool calling = before[k.target] == 0;
  const std::string name = "h" + std::to_string(k.target);
  const std::string wish = calling ? "(1,me) (" + name + testing::str("、こないかなぁ)"_sj)
                                   : "(1,me) (" + name + testing::str("、いなくならないかなぁ)"_sj);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], wish);
  // The 4 counts "(1," and ")". For h7 the prefix is 6 characters, for h10 it is 7.
  EXPECT_EQ(lines[1].substr(0, name.size() + 4), "(1," + name + ")");
  // A find result of 0 means the line starts with this text: H after the name when arriving, F
  // when leaving.
  EXPECT_EQ(lines[1].find(calling ? "(1," + name + ")H" : "(1," + name + ")F"), 0u);
  EXPECT_EQ(f.c.roster.present[k.target], calling ? 1 : 0);
}

// Numbers run from 1 to 40, and the range is checked before rounding: 0.6 and 40.4 are refused
// although they would round to 1 and 40. Halves go to the even neighbour, so 2.5 means 2, who is
// present, and 4.5 means 4, who is out; 2.6 becomes 3. One character after the command word is
// skipped whatever it is, so "/CALLx7" calls 7 while "/CALL1" has nothing left and gets the syntax
// line.
INSTANTIATE_TEST_SUITE_P(
    Table, CallRecall,
    ::testing::Values(
        CallCase{"/CALL", call_syntax}, CallCase{"/CALL1", call_syntax}, CallCase{"/call", call_syntax},
        CallCase{"/CALL ", call_syntax}, CallCase{"/CALL 0", no_user}, CallCase{"/CALL 41", no_user},
        CallCase{"/CALL -3", no_user}, CallCase{"/CALL abc", no_user}, CallCase{"/CALL 1E39", no_user},
        CallCase{"/CALL 1D999", no_user}, CallCase{"/CALL 0.6", no_user}, CallCase{"/CALL 40.4", no_user},
        CallCase{"/CALL 1", already}, CallCase{"/CALL 5", already}, CallCase{"/CALL 2.5", already},
        CallCase{"/CALL 7", {}, 7}, CallCase{"/call 7", {}, 7}, CallCase{"/CALLx7", {}, 7},
        CallCase{"/CALL  7", {}, 7}, CallCase{"/CALL 7th", {}, 7}, CallCase{"/CALL 2.6", {}, 3},
        CallCase{"/CALL 40", {}, 40}, CallCase{"/CALL ７"_sj, {}, 7}, CallCase{"/RECALL", recall_syntax},
        CallCase{"/RECALL5", recall_syntax}, CallCase{"/RECALL 5", {}, 5}, CallCase{"/recall 5", {}, 5},
        CallCase{"/RECALL 0", no_user}, CallCase{"/RECALL 41", no_user}, CallCase{"/RECALL 1E39", no_user},
        CallCase{"/RECALL 1", host_refused}, CallCase{"/RECALL 1.2", host_refused},
        CallCase{"/RECALL 7", not_here}, CallCase{"/RECALL 2", {}, 2}, CallCase{"/RECALL 10", {}, 10},
        CallCase{"/RECALL 4.5", not_here}),
    testing::TypedName{});

struct Commands : ::testing::Test, ConferenceFixture {};

TEST_F(Commands, RecalledParticipantCanBeCalledBack) {
  set_room({1, 2, 5, 10});
  enter("/RECALL 5");
  EXPECT_EQ(c.roster.present[5], 0);
  // Drops the lines of the recall, so that the next take holds only those of the call.
  take_lines();
  enter("/CALL 5");
  const auto lines = take_lines();
  // The echo is kept here, unlike in the table test, so the wish is at index 1.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], "(1,me) (h5、こないかなぁ)"_sj);
  EXPECT_EQ(lines[2].substr(0, 7), "(1,h5)H");
  EXPECT_EQ(lines[3].find("(1,h1)"), 0u);
  EXPECT_EQ(c.roster.present[5], 1);
}

TEST_F(Commands, CallAndRecallAreFollowedByNoChatter) {
  // With everyone else in the room there are plenty who could speak, so an exact count of four
  // shows that nobody else did.
  set_all_present();
  c.roster.present[7] = 0;
  c.conference_started = true;
  enter("/CALL 7");
  EXPECT_EQ(take_lines().size(), 4u);  // echo, wish, greeting, welcome
  enter("/RECALL 7");
  EXPECT_EQ(take_lines().size(), 4u);  // echo, wish, farewell, goodbye
}

}  // namespace
}  // namespace rtconf
