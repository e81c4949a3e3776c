// SPDX-License-Identifier: MIT
// Ctrl+Z in a real terminal: under a shell with job control it hands the
// terminal back as at the end and stops; fg brings the screen back as it
// was and the conference goes on. Without job control it is refused.

#include "e2e/e2e_test.h"

namespace rtconf::e2e {
namespace {

using SuspendE2e = E2eTest;

// Ctrl+Z, then the checks while stopped, then fg; returns how much had been
// written before fg.
std::size_t suspend_and_resume(TmuxSession& pane) {
  pane.press("C-z");
  EXPECT_EQ(pane.stty_while_stopped(), pane.stty_before()) << "modes while stopped";
  EXPECT_EQ(pane.pane_format("#{cursor_flag}"), "1") << "cursor hidden while stopped";
  EXPECT_EQ(pane.pane_format("#{cursor_y}"), "24") << "cursor not below the text while stopped";
  EXPECT_EQ(pane.pane_format("#{wrap_flag},#{scroll_region_upper},#{scroll_region_lower}"), "1,0,24")
      << "autowrap and the scrolling region not reset while stopped";
  const std::size_t before_fg = pane.output_bytes().size();
  pane.bring_to_foreground();
  return before_fg;
}

TEST_F(SuspendE2e, AtTheInputRowCtrlZStopsAndFgRepaintsTheLineWhereItWas) {
  Launch launch;
  launch.job_control = true;
  TmuxSession pane(launch);
  ASSERT_TRUE(sign_on(pane, "ゆうき"));
  pane.type("途中まで");
  ASSERT_TRUE(pane.wait_for([&] { return pane.row(23) == "途中まで"; }, quick_bound));
  const std::vector<std::string> before = pane.screen();
  // The shell clears the screen before fg: the repaint must bring it all.
  const std::size_t before_fg = suspend_and_resume(pane);
  EXPECT_TRUE(pane.wait_for([&] { return pane.screen() == before; }, quick_bound));
  EXPECT_TRUE(
      pane.wait_for([&] { return pane.pane_format("#{cursor_x},#{cursor_y}") == "8,22"; }, quick_bound));
  EXPECT_EQ(underlined_cells_per_row(pane.screen_with_attributes()).at(21), 80);

  pane.type_line("です");
  EXPECT_TRUE(pane.wait_for_text("(1,ゆうき)途中までです"));
  EXPECT_EQ(occurrences(pane.output_bytes().substr(before_fg), scrolling_region_set), 1) << "one repaint";
}

TEST_F(SuspendE2e, WhileTheCrowdTypesCtrlZStopsAndFgGoesOnTyping) {
  Launch launch;
  launch.job_control = true;
  TmuxSession pane(launch);
  ASSERT_TRUE(sign_on(pane, "ゆうき"));
  // The opening, then the crowd's turns after the second line, which go on
  // long after the stop; the second line has left the input row once it is
  // said in the room.
  pane.type_line("こんばんは");
  pane.type_line("今週の話、見た？");
  ASSERT_TRUE(pane.wait_for_text("(1,ゆうき)今週の話、見た？"));
  suspend_and_resume(pane);
  EXPECT_TRUE(pane.wait_for([&] { return pane.pane_format("#{cursor_y}") != "24"; }, quick_bound));
  EXPECT_TRUE(pane.wait_for_text("(1,ゆうき)今週の話、見た？", quick_bound));
  EXPECT_TRUE(frame_intact(pane));
  // Still typing: the screen goes on changing.
  const std::vector<std::string> resumed = pane.screen();
  EXPECT_TRUE(pane.wait_for([&] { return pane.screen() != resumed; }, quick_bound));
}

TEST_F(SuspendE2e, WithoutJobControlCtrlZIsRefusedWithABeep) {
  TmuxSession pane;
  ASSERT_TRUE(pane.wait_for_text(handle_prompt, quick_bound));
  pane.press("C-z");
  pane.type("x");
  ASSERT_TRUE(pane.wait_for([&] { return pane.row(23) == as_shown(handle_prompt) + "x"; }, quick_bound));
  EXPECT_NE(pane.output_bytes().find('\a'), std::string::npos) << "no beep";
  EXPECT_TRUE(pane.program_running());
}

}  // namespace
}  // namespace rtconf::e2e
