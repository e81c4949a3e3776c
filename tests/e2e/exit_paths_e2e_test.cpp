// Every way out of the program, in a real terminal: each must hand the
// terminal back as it was (settings, cursor, attributes), leave the last
// screen in place, say nothing more, and be gone within a second.

#include <signal.h>

#include <chrono>

#include "e2e/e2e_test.h"

namespace rtconf::e2e {
namespace {

// Where the program stands when the way out is taken.
enum class Stage {
  handle_prompt,   // waiting for the first line
  sign_on_typing,  // typing out the sign-on banner
  in_room,         // waiting for a line in the conference room
  crowd_typing,    // the host typing the opening
};

enum class Way { leave_command, break_command, time_out, break_key, signal, pane_killed, input_closed };

struct ExitPath {
  const char* name;
  Stage stage;
  Way way;
  int signo;   // for Way::signal
  int status;  // as the shell sees it
  // On a hang-up the kernel signals only the session leader (here the
  // wrapper shell, which lives on to record the status): the program may
  // see SIGHUP or just the end of its input, and either is a clean end.
  int other_status = -1;
};

void PrintTo(const ExitPath& path, std::ostream* out) { *out << path.name; }

using Clock = std::chrono::steady_clock;

// Text on the screen that must still be there after the end.
std::string lasting_text(const ExitPath& path) {
  switch (path.way) {
    case Way::leave_command:
    case Way::break_command:
      return std::string(end_notice);
    case Way::break_key:
      return std::string(break_prompt);
    default:
      return path.stage == Stage::handle_prompt ? std::string(handle_prompt) : "/E  で";
  }
}

::testing::AssertionResult reach(TmuxSession& pane, Stage stage) {
  if (!pane.wait_for_text(handle_prompt, quick_bound)) return ::testing::AssertionFailure() << "no prompt";
  switch (stage) {
    case Stage::handle_prompt:
      return ::testing::AssertionSuccess();
    case Stage::sign_on_typing:
      pane.type_line("ゆうき");
      if (!pane.wait_for_text("/E  で", quick_bound)) return ::testing::AssertionFailure() << "no banner";
      return ::testing::AssertionSuccess();
    case Stage::in_room:
      return sign_on(pane, "ゆうき");
    case Stage::crowd_typing:
      pane.type_line("ゆうき");
      pane.type_line("1");
      pane.type_line("こんばんは");
      if (!pane.wait_for_text("ＳＴＡＲＴ")) return ::testing::AssertionFailure() << "the host never started";
      return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure();
}

// Takes the way out; returns the moment from which the program has a second
// to be gone.
Clock::time_point take(TmuxSession& pane, const ExitPath& path) {
  switch (path.way) {
    case Way::leave_command:
    case Way::break_command:
      pane.type_line(path.way == Way::leave_command ? "/E" : "/BREAK");
      // The closing ceremony types for some forty seconds.
      EXPECT_TRUE(pane.wait_for_text(end_notice, path.way == Way::leave_command ? typing_bound : 300s));
      return Clock::now();
    case Way::break_key: {
      pane.press("C-c");
      EXPECT_TRUE(pane.wait_for_text(break_prompt, quick_bound));
      // Keys typed during the short rest after the prompt are dropped: press
      // until one is taken.
      Clock::time_point pressed = Clock::now();
      pane.wait_for(
          [&] {
            pressed = Clock::now();
            pane.type("x");
            return pane.wait_for([&] { return !pane.program_running(); }, 700ms);
          },
          quick_bound);
      return pressed;
    }
    case Way::signal:
      kill(pane.program_pid(), path.signo);
      return Clock::now();
    case Way::pane_killed:
      pane.kill_pane();
      return Clock::now();
    case Way::input_closed:
      pane.kill_second_window();
      return Clock::now();
    case Way::time_out:
      break;
  }
  return Clock::now();
}

class ExitPathE2e : public E2eTestWithParam<ExitPath> {};

TEST_P(ExitPathE2e, HandsTheTerminalBack) {
  const ExitPath& path = GetParam();
  if (path.way == Way::time_out)
    GTEST_SKIP() << "the conference closes fifteen real minutes after it opens; that way out is run on the "
                    "virtual clock instead (the soak test restarts after every time-out)";
  Launch launch;
  launch.input_from_second_window = path.way == Way::input_closed;
  TmuxSession pane(launch);
  ASSERT_TRUE(reach(pane, path.stage)) << dump(pane.screen());
  ASSERT_TRUE(pane.wait_for([&] { return pane.program_pid() > 0; }, quick_bound));
  const std::vector<std::string> before = pane.screen();

  const Clock::time_point deadline = take(pane, path) + 1s;
  ASSERT_TRUE(pane.wait_for([&] { return !pane.program_running(); }, quick_bound)) << "still running";
  EXPECT_LE(Clock::now(), deadline) << "gone more than a second after the way out";
  ASSERT_TRUE(pane.wait_for_exit(quick_bound));
  const int status = pane.exit_status().value_or(-2);
  if (status != path.other_status) {
    EXPECT_EQ(status, path.status);
  }
  if (path.way == Way::pane_killed) return;  // no terminal left to look at

  EXPECT_EQ(pane.stty_before(), pane.stty_after());
  ASSERT_TRUE(pane.wait_for_end_marker());
  EXPECT_EQ(pane.pane_format("#{cursor_flag}"), "1") << "cursor hidden";
  // Nothing comes after the end: the screen keeps still and the shell's
  // marker is the last thing written.
  EXPECT_TRUE(pane.wait_until_still(300ms, quick_bound));
  const std::string output = pane.output_bytes();
  EXPECT_EQ(output.substr(output.size() - end_marker.size()), end_marker);

  const std::vector<std::string> after = pane.screen();
  EXPECT_TRUE(pane.wait_for_text(lasting_text(path), 0ms)) << dump(after);
  if (path.stage == Stage::handle_prompt && path.way != Way::break_key) {
    for (int r = 1; r <= 24; ++r)
      EXPECT_EQ(after[static_cast<std::size_t>(r - 1)], before[static_cast<std::size_t>(r - 1)])
          << "row " << r;
  }
  // The marker goes below the last screen, with the attributes reset.
  EXPECT_EQ(after[24].substr(0, end_marker.size()), end_marker) << dump(after);
  EXPECT_EQ(underlined_cells_per_row(pane.screen_with_attributes()).at(24), 0);
}

constexpr ExitPath exit_paths[] = {
    {"LeaveCommand", Stage::in_room, Way::leave_command, 0, 0},
    {"BreakCommand", Stage::in_room, Way::break_command, 0, 0},
    {"TimeRunningOut", Stage::in_room, Way::time_out, 0, 0},
    {"BreakKeyAtLineInput", Stage::handle_prompt, Way::break_key, 0, 0},
    {"BreakKeyWhileTheCrowdTypes", Stage::crowd_typing, Way::break_key, 0, 0},
    {"SigtermWaiting", Stage::handle_prompt, Way::signal, SIGTERM, 128 + SIGTERM},
    {"SighupWaiting", Stage::handle_prompt, Way::signal, SIGHUP, 128 + SIGHUP},
    {"SigintWaiting", Stage::handle_prompt, Way::signal, SIGINT, 128 + SIGINT},
    {"SigquitWaiting", Stage::handle_prompt, Way::signal, SIGQUIT, 128 + SIGQUIT},
    {"SigtermTyping", Stage::sign_on_typing, Way::signal, SIGTERM, 128 + SIGTERM},
    {"SighupTyping", Stage::sign_on_typing, Way::signal, SIGHUP, 128 + SIGHUP},
    {"SigintTyping", Stage::sign_on_typing, Way::signal, SIGINT, 128 + SIGINT},
    {"SigquitTyping", Stage::sign_on_typing, Way::signal, SIGQUIT, 128 + SIGQUIT},
    {"PaneKilled", Stage::handle_prompt, Way::pane_killed, 0, 128 + SIGHUP, 0},
    {"InputClosed", Stage::handle_prompt, Way::input_closed, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Ways, ExitPathE2e, ::testing::ValuesIn(exit_paths),
                         [](const ::testing::TestParamInfo<ExitPath>& info) { return info.param.name; });

}  // namespace
}  // namespace rtconf::e2e
