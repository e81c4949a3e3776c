// SPDX-License-Identifier: MIT
// Sign-on in a real 80x25 terminal: the handle prompt, the banner, the
// channel status and one refused channel answer, row by row.

#include <regex>

#include "e2e/e2e_test.h"

namespace rtconf::e2e {
namespace {

using SignOnE2e = E2eTest;

TEST_F(SignOnE2e, ShowsThePromptThenTheBannerStatusAndOneRefusal) {
  TmuxSession pane(fast_launch());
  ASSERT_TRUE(pane.wait_for_text(handle_prompt, quick_bound));
  EXPECT_EQ(pane.row(23), as_shown(handle_prompt));
  // The cursor waits right after the prompt: 36 Shift-JIS columns.
  EXPECT_EQ(pane.pane_format("#{cursor_x},#{cursor_y}"), "36,22");

  pane.type_line("ゆうき");
  ASSERT_TRUE(pane.wait_for_text(channel_prompt));
  pane.type_line("2");
  ASSERT_TRUE(pane.wait_for_text("正しい番号"));
  pane.type_line("1");
  ASSERT_TRUE(pane.wait_for_text(start_notice));

  const std::vector<std::string> rows = pane.screen();
  const std::string dash76(76, '-');
  const std::string expected[] = {
      "",
      "",
      dash76,
      "/E  でリアルタイム会議から抜けられます",
      "",
      "/U  で会議室にいるメンバーの一覧を表示します",
      "/H   で操作の説明が出ます",
      dash76,
      "",
      "リアルタイム会議ーステ－タスチャンネル (人数)",
      "1(N)",
      std::string(channel_prompt) + "2",
      as_shown("◆ 正しい番号を入力してください ◆"),
      ":1",
      "",
      std::string(start_notice),
  };
  for (int r = 1; r <= 16; ++r) {
    const std::string& want = expected[r - 1];
    if (want == "1(N)") {
      std::smatch count;
      ASSERT_TRUE(std::regex_match(rows[10], count, std::regex(R"(1\((\d+)\))"))) << dump(rows);
      EXPECT_GE(std::stoi(count[1]), 3);
      EXPECT_LE(std::stoi(count[1]), 40);
    } else {
      EXPECT_EQ(rows[static_cast<std::size_t>(r - 1)], want) << "row " << r << "\n" << dump(rows);
    }
  }
  // The typed handle was wiped from the input row, and nothing went below it.
  for (int r = 17; r <= 25; ++r) EXPECT_EQ(rows[static_cast<std::size_t>(r - 1)], "") << "row " << r;
}

TEST_F(SignOnE2e, AnEmptyHandleIsAskedForAgainInPlace) {
  TmuxSession pane(fast_launch());
  ASSERT_TRUE(pane.wait_for_text(handle_prompt, quick_bound));
  pane.press("Enter");
  pane.type("x");
  ASSERT_TRUE(pane.wait_for([&] { return pane.row(23) == as_shown(handle_prompt) + "x"; }, quick_bound));
  EXPECT_EQ(pane.row(24), "");
  EXPECT_EQ(pane.row(3), "");
}

}  // namespace
}  // namespace rtconf::e2e
