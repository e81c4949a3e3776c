// SPDX-License-Identifier: MIT
// The conference in a real terminal: a chat line opens it, commands show
// their lines, the transcript scrolls under a fixed input row.

#include <algorithm>
#include <regex>

#include "e2e/e2e_test.h"

namespace rtconf::e2e {
namespace {

using ConferenceE2e = E2eTest;

// The row (1-based) holding exactly `text`, or 0.
int row_of(const std::vector<std::string>& rows, std::string_view text) {
  const auto at = std::find(rows.begin(), rows.end(), text);
  return at == rows.end() ? 0 : static_cast<int>(at - rows.begin()) + 1;
}

// The participants counted at sign-on (row 11, "1(N)").
int signed_on_count(TmuxSession& pane) {
  std::smatch count;
  const std::string row = pane.row(11);
  return std::regex_match(row, count, std::regex(R"(1\((\d+)\))")) ? std::stoi(count[1]) : -1;
}

TEST_F(ConferenceE2e, AChatLineOpensTheConferenceAndTheTranscriptScrollsUnderTheInputRow) {
  TmuxSession pane(fast_launch());
  ASSERT_TRUE(sign_on(pane, "ゆうき"));
  pane.type_line("こんばんは");
  pane.type_line("今週の話、見た？");
  ASSERT_TRUE(pane.wait_for_text("(1,ゆうき)こんばんは"));
  // Echoed as typed, then said in the room, right below the start notice
  // (the crowd may have scrolled them already).
  const std::vector<std::string> opened = pane.screen();
  const int said = row_of(opened, "(1,ゆうき)こんばんは");
  EXPECT_EQ(row_of(opened, "こんばんは"), said - 1) << dump(opened);
  EXPECT_EQ(row_of(opened, std::string(start_notice)), said - 2) << dump(opened);
  ASSERT_TRUE(pane.wait_for_text("ＳＴＡＲＴ"));

  // The second line waited in the type-ahead and is drawn on the input row
  // when it is read; once it is said in the room the input row stays empty
  // and the crowd types. Watch the first line climb three rows from there,
  // checking the frame at each.
  ASSERT_TRUE(pane.wait_for_text("(1,ゆうき)今週の話、見た？"));
  const int from = row_of(pane.screen(), "(1,ゆうき)こんばんは");
  ASSERT_GT(from, 3) << "scrolled away before the crowd was watched";
  for (int row = from - 1; row >= from - 3; --row) {
    ASSERT_TRUE(pane.wait_for(
        [&] {
          const int now = row_of(pane.screen(), "(1,ゆうき)こんばんは");
          return now != 0 && now <= row;
        },
        typing_bound, "the first chat line to climb to row " + std::to_string(row)));
    EXPECT_TRUE(frame_intact(pane));
  }
  const std::vector<std::string> rows = pane.screen();
  EXPECT_EQ(row_of(rows, std::string(start_notice)), row_of(rows, "(1,ゆうき)こんばんは") - 2) << dump(rows);
  // The newest text is on row 22 (blank only between a scroll and the first
  // character after it).
  EXPECT_TRUE(pane.wait_for([&] { return !pane.row(22).empty(); }, quick_bound, "text on row 22"));
}

// A command typed before the conference opens, and a check of what it shows
// at the bottom of the transcript.
using Rows = std::vector<std::string>;
struct CommandCase {
  const char* name;
  const char* line;
  const char* last_line;  // the line it has shown once it is done
  // `last` is the row of that line; `count` the sign-on head count.
  void (*check)(const Rows& rows, int last, int count);
};

void PrintTo(const CommandCase& command, std::ostream* out) { *out << command.line; }

const std::string& at_row(const Rows& rows, int row) { return rows.at(static_cast<std::size_t>(row - 1)); }

void check_status(const Rows& rows, int last, int count) {
  EXPECT_EQ(at_row(rows, last - 2), "/STAT");
  EXPECT_EQ(at_row(rows, last - 1), "リアルタイム会議ーステ－タスチャンネル (人数)");
  // The user counts as present here, unlike in the sign-on status.
  EXPECT_EQ(at_row(rows, last), "1(" + std::to_string(count + 1) + ")");
}

void check_members(const Rows& rows, int last, int count) {
  const std::regex member(R"(([ \d]\d)   1  \*{8} .+)");
  int members = 0;
  int previous_job = 0;
  int r = last - 1;
  for (std::smatch m; r >= 1 && std::regex_match(at_row(rows, r), m, member); --r, ++members) {
    const int job = std::stoi(m[1]);
    if (previous_job) {
      EXPECT_LT(job, previous_job) << "JOB order, row " << r;
    }
    previous_job = job;
  }
  // Unless the head of the list has scrolled away, it is all there.
  if (r >= 1) {
    EXPECT_EQ(at_row(rows, r), "JOB CH  ID       HANDLE");
    EXPECT_EQ(members, count);
    EXPECT_EQ(previous_job, 1) << "the host heads the list";
  }
}

void check_help(const Rows& rows, int last, int) {
  EXPECT_EQ(at_row(rows, last - 10), "/?");
  EXPECT_EQ(at_row(rows, last - 9), "");
  EXPECT_EQ(at_row(rows, last - 8), as_shown("◆ リアルタイム会議で使用できるコマンド ◆"));
  EXPECT_EQ(at_row(rows, last - 7), "/U   リアルタイム会議に参加中のメンバ－の一覧");
  EXPECT_EQ(at_row(rows, last - 1), "/SC キ－ワ－ド 特定のキ－ワ－ドを入力した相手のメッセ－ジのみ表示する");
}

class CommandE2e : public E2eTestWithParam<CommandCase> {};

TEST_P(CommandE2e, ShowsItsLines) {
  const CommandCase& command = GetParam();
  TmuxSession pane(fast_launch());
  ASSERT_TRUE(sign_on(pane, "ゆうき"));
  const int count = signed_on_count(pane);
  ASSERT_GE(count, 3);
  pane.type_line(command.line);
  const std::string last =
      std::string(command.last_line) == "1(N+1)" ? "1(" + std::to_string(count + 1) + ")" : command.last_line;
  ASSERT_TRUE(pane.wait_for_text(last));
  ASSERT_TRUE(pane.wait_until_still(800ms));
  const std::vector<std::string> rows = pane.screen();
  const int at = row_of(rows, last);
  ASSERT_GE(at, 11) << dump(rows);
  command.check(rows, at, count);
  if (HasFailure()) ADD_FAILURE() << dump(rows);
  EXPECT_TRUE(frame_intact(pane));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CommandE2e,
    ::testing::Values(CommandCase{"Stat", "/STAT", "1(N+1)", check_status},
                      CommandCase{"Members", "/U", "50   1  ******** ゆうき", check_members},
                      CommandCase{"Help", "/?", "/STAT 現在参加している人数を表示する", check_help}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return info.param.name; });

}  // namespace
}  // namespace rtconf::e2e
