// SPDX-License-Identifier: MIT
// Characters in a real terminal: tmux draws East Asian ambiguous characters
// in one column, so the program must pad them to keep Shift-JIS columns;
// characters code page 932 cannot hold are refused with a beep.

#include <algorithm>

#include "e2e/e2e_test.h"

namespace rtconf::e2e {
namespace {

using CharactersE2e = E2eTest;

constexpr std::string_view odd_handle = "○※α─";
constexpr std::string_view odd_line = "※注意：αβγ│─┼○end";

// The cursor's column (1-based) as tmux reports it.
int cursor_column(TmuxSession& pane) { return std::stoi("0" + pane.pane_format("#{cursor_x}")) + 1; }

TEST_F(CharactersE2e, AmbiguousWidthCharactersKeepEveryLaterColumnInPlace) {
  TmuxSession pane(fast_launch());
  ASSERT_TRUE(pane.wait_for_text(handle_prompt, quick_bound));
  pane.type(odd_handle);
  const std::string typed = as_shown(std::string(handle_prompt) + std::string(odd_handle));
  ASSERT_TRUE(pane.wait_for([&] { return pane.row(23) == typed; }, quick_bound));
  EXPECT_EQ(cursor_column(pane), 37 + 8);
  pane.press("Enter");
  pane.type_line("1");
  ASSERT_TRUE(pane.wait_for_text(start_notice));

  pane.type(odd_line);
  ASSERT_TRUE(pane.wait_for([&] { return pane.row(23) == as_shown(odd_line); }, quick_bound));
  EXPECT_EQ(cursor_column(pane), 1 + sjis_columns(odd_line));
  pane.press("Enter");
  const std::string said = std::string("(1,") + std::string(odd_handle) + ")" + std::string(odd_line);
  ASSERT_TRUE(pane.wait_for_text(as_shown(said)));
  const std::vector<std::string> rows = pane.screen();
  EXPECT_EQ(rows[14], as_shown(odd_line)) << dump(rows);
  EXPECT_EQ(rows[15], as_shown(said)) << dump(rows);
  EXPECT_EQ(display_column(rows[15], "end"), 1 + sjis_columns(said) - 3);
  EXPECT_TRUE(frame_intact(pane));
}

TEST_F(CharactersE2e, ACharacterCodePage932CannotHoldIsRefusedWithABeep) {
  TmuxSession pane(fast_launch());
  ASSERT_TRUE(pane.wait_for_text(handle_prompt, quick_bound));
  pane.type("あ");
  const std::string prompt = as_shown(handle_prompt);
  ASSERT_TRUE(pane.wait_for([&] { return pane.row(23) == prompt + "あ"; }, quick_bound));
  const auto bells = [&] {
    const std::string bytes = pane.output_bytes();
    return std::count(bytes.begin(), bytes.end(), '\a');
  };
  const auto bells_before = bells();

  // One at a time: refusals that come in one burst ring once.
  pane.type("😀");  // an emoji
  EXPECT_TRUE(pane.wait_for([&] { return bells() == bells_before + 1; }, quick_bound));
  pane.type("한");  // a hangul syllable
  EXPECT_TRUE(pane.wait_for([&] { return bells() == bells_before + 2; }, quick_bound))
      << bells() - bells_before << " bells";
  pane.type("い");
  ASSERT_TRUE(pane.wait_for([&] { return pane.row(23) == prompt + "あい"; }, quick_bound)) << pane.row(23);
  EXPECT_EQ(bells(), bells_before + 2);
  EXPECT_EQ(cursor_column(pane), 37 + 4);

  // The handle is what was accepted, nothing more.
  pane.press("Enter");
  pane.type_line("1");
  pane.type_line("やあ");
  EXPECT_TRUE(pane.wait_for_text("(1,あい)やあ"));
}

TEST_F(CharactersE2e, ALargerTerminalShowsTheSame80x25Screen) {
  Launch launch = fast_launch();
  launch.columns = 100;
  launch.rows = 30;
  TmuxSession pane(launch);
  ASSERT_TRUE(pane.wait_for_text(handle_prompt, quick_bound));
  EXPECT_EQ(pane.row(23), as_shown(handle_prompt));
  ASSERT_TRUE(sign_on(pane, "ゆうき"));
  const std::vector<std::string> rows = pane.screen();
  ASSERT_EQ(rows.size(), 30u);
  EXPECT_EQ(rows[2], std::string(76, '-'));
  EXPECT_EQ(rows[13], start_notice);
  for (int r = 15; r <= 30; ++r) EXPECT_EQ(rows[static_cast<std::size_t>(r - 1)], "") << "row " << r;
  const std::vector<int> underlined = underlined_cells_per_row(pane.screen_with_attributes());
  for (std::size_t r = 1; r <= std::min<std::size_t>(underlined.size(), 30); ++r)
    EXPECT_EQ(underlined[r - 1], r == 22 || r == 23 ? 80 : 0) << "row " << r;
  pane.type_line("/E");
  ASSERT_TRUE(pane.wait_for_exit());
  EXPECT_EQ(pane.exit_status(), 0);
  EXPECT_EQ(pane.stty_before(), pane.stty_after());
}

}  // namespace
}  // namespace rtconf::e2e
