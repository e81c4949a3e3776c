// SPDX-License-Identifier: MIT
// The whole screen fits a terminal of 24 rows as well as one of 25: row 25
// is never drawn, so nothing is lost, and the way out leaves the shell on
// the last row.

#include <signal.h>

#include "e2e/e2e_test.h"

namespace rtconf::e2e {
namespace {

class ScreenSizeE2e : public E2eTestWithParam<int> {};

TEST_P(ScreenSizeE2e, TheConferenceRunsInTheFullFrameAndHandsTheTerminalBack) {
  const int rows = GetParam();
  Launch launch = fast_launch();
  launch.rows = rows;
  TmuxSession pane(launch);
  ASSERT_TRUE(sign_on(pane, "ゆうき"));
  pane.type_line("こんばんは");
  ASSERT_TRUE(pane.wait_for_text("ＳＴＡＲＴ"));
  EXPECT_TRUE(frame_intact(pane));
  EXPECT_EQ(pane.row(4), "/E  でリアルタイム会議から抜けられます") << dump(pane.screen());

  ASSERT_TRUE(pane.wait_for([&] { return pane.program_pid() > 0; }, quick_bound));
  kill(pane.program_pid(), SIGTERM);
  ASSERT_TRUE(pane.wait_for_exit(quick_bound));
  EXPECT_EQ(pane.stty_before(), pane.stty_after());
  ASSERT_TRUE(pane.wait_for_end_marker());
  const std::vector<std::string> after = pane.screen();
  EXPECT_EQ(after.back().substr(0, end_marker.size()), end_marker) << dump(after);
  EXPECT_TRUE(pane.wait_for_text("ＳＴＡＲＴ", 0ms)) << "the last screen stays";
}

INSTANTIATE_TEST_SUITE_P(Rows, ScreenSizeE2e, ::testing::Values(24, 25),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "80x" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace rtconf::e2e
