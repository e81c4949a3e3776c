// SPDX-License-Identifier: MIT
// Every way out of the program, in a real terminal: each must hand the
// terminal back as it was (settings, cursor, attributes), leave the last
// screen in place, say nothing more, and be gone within a second.

#include <signal.h>
#include <unistd.h>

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

enum class Way {
  leave_command,
  break_command,
  break_key,
  signal,
  pane_killed,
  input_closed,
  // SIGTSTP under a job-control shell, the modes checked while stopped, fg,
  // the screen back, then SIGTERM.
  stop_then_terminate,
  // The pane goes away while the program leads the terminal's session.
  hangup_as_leader,
};

struct ExitPath {
  const char* name;
  Stage stage;
  Way way;
  int signo;   // for Way::signal
  int status;  // as the shell sees it
  // Another status the shell may see for the same end, or -1.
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
  if (::testing::AssertionResult prompt = pane.wait_for_text(handle_prompt, quick_bound); !prompt)
    return prompt;
  switch (stage) {
    case Stage::handle_prompt:
      return ::testing::AssertionSuccess();
    case Stage::sign_on_typing:
      pane.type_line("ゆうき");
      return pane.wait_for_text("/E  で", quick_bound);  // the banner
    case Stage::in_room:
      return sign_on(pane, "ゆうき");
    case Stage::crowd_typing:
      pane.type_line("ゆうき");
      pane.type_line("1");
      pane.type_line("こんばんは");
      return pane.wait_for_text("ＳＴＡＲＴ");  // the host has started
  }
  return ::testing::AssertionFailure();
}

// Takes the way out; returns the moment from which the program has a second
// to be gone.
Clock::time_point take(TmuxSession& pane, const ExitPath& path, std::size_t& output_before_fg) {
  switch (path.way) {
    case Way::leave_command:
    case Way::break_command:
      pane.type_line(path.way == Way::leave_command ? "/E" : "/BREAK");
      EXPECT_TRUE(pane.wait_for_text(end_notice));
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
            return static_cast<bool>(pane.wait_for([&] { return !pane.program_running(); }, 700ms));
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
    case Way::stop_then_terminate:
      kill(pane.program_pid(), SIGTSTP);
      EXPECT_EQ(pane.stty_while_stopped(), pane.stty_before()) << "modes while stopped";
      output_before_fg = pane.output_bytes().size();
      pane.bring_to_foreground();
      // The restore left the cursor on the bottom row; the repaint puts it
      // back on the screen's text.
      EXPECT_TRUE(pane.wait_for([&] { return pane.pane_format("#{cursor_y}") != "24"; }, quick_bound))
          << "no repaint after fg";
      EXPECT_TRUE(pane.wait_for_text(lasting_text(path), quick_bound));
      kill(pane.program_pid(), SIGTERM);
      return Clock::now();
    case Way::hangup_as_leader:
      pane.kill_pane();
      return Clock::now();
  }
  return Clock::now();
}

class ExitPathE2e : public E2eTestWithParam<ExitPath> {};

TEST_P(ExitPathE2e, HandsTheTerminalBack) {
  const ExitPath& path = GetParam();
  // setsid -c takes the pane's terminal from the wrapper's session, which
  // only root may do.
  if (path.way == Way::hangup_as_leader && geteuid() != 0)
    GTEST_SKIP() << "making the program lead the pane's session needs root";
  // The way out must come while the crowd types in the typing stages.
  const bool typing = path.stage == Stage::sign_on_typing || path.stage == Stage::crowd_typing;
  Launch launch = typing ? Launch{} : fast_launch();
  launch.input_from_second_window = path.way == Way::input_closed;
  launch.job_control = path.way == Way::stop_then_terminate;
  launch.session_leader = path.way == Way::hangup_as_leader;
  TmuxSession pane(launch);
  ASSERT_TRUE(reach(pane, path.stage));
  ASSERT_TRUE(pane.wait_for([&] { return pane.program_pid() > 0; }, quick_bound));
  const std::vector<std::string> before = pane.screen();

  std::size_t output_before_fg = 0;
  const Clock::time_point deadline = take(pane, path, output_before_fg) + 1s;
  ASSERT_TRUE(pane.wait_for([&] { return !pane.program_running(); }, quick_bound)) << "still running";
  EXPECT_LE(Clock::now(), deadline) << "gone more than a second after the way out";
  ASSERT_TRUE(pane.wait_for_exit(quick_bound));
  const int status = pane.exit_status().value_or(-2);
  if (status != path.other_status) {
    EXPECT_EQ(status, path.status);
  }
  if (path.way == Way::pane_killed || path.way == Way::hangup_as_leader) return;  // no terminal left

  EXPECT_EQ(pane.stty_before(), pane.stty_after());
  ASSERT_TRUE(pane.wait_for_end_marker());
  EXPECT_EQ(pane.pane_format("#{cursor_flag}"), "1") << "cursor hidden";
  // Nothing comes after the end: the screen keeps still and the shell's
  // marker is the last thing written.
  EXPECT_TRUE(pane.wait_until_still(300ms, quick_bound));
  const std::string output = pane.output_bytes();
  EXPECT_EQ(output.substr(output.size() - end_marker.size()), end_marker);
  if (path.way == Way::stop_then_terminate) {
    EXPECT_EQ(occurrences(output.substr(output_before_fg), scrolling_region_set), 1)
        << "one repaint after fg";
  }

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

// The room closing on time is left to the virtual clock (the soak test ends
// that way again and again): here it would take fifteen real minutes.
constexpr ExitPath exit_paths[] = {
    {"LeaveCommand", Stage::in_room, Way::leave_command, 0, 0},
    {"BreakCommand", Stage::in_room, Way::break_command, 0, 0},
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
    // The kernel signals only the session leader (here the wrapper shell,
    // which lives on to record the status): the program sees SIGHUP or just
    // the end of its input, and ends as a hang-up either way.
    {"PaneKilled", Stage::handle_prompt, Way::pane_killed, 0, 128 + SIGHUP},
    {"HangupWaitingAtHandlePrompt", Stage::handle_prompt, Way::hangup_as_leader, 0, 128 + SIGHUP},
    {"HangupWaitingInRoom", Stage::in_room, Way::hangup_as_leader, 0, 128 + SIGHUP},
    {"HangupTyping", Stage::sign_on_typing, Way::hangup_as_leader, 0, 128 + SIGHUP},
    {"StopContinueAtHandlePrompt", Stage::handle_prompt, Way::stop_then_terminate, 0, 128 + SIGTERM},
    {"StopContinueSignOnTyping", Stage::sign_on_typing, Way::stop_then_terminate, 0, 128 + SIGTERM},
    {"StopContinueInRoom", Stage::in_room, Way::stop_then_terminate, 0, 128 + SIGTERM},
    {"StopContinueCrowdTyping", Stage::crowd_typing, Way::stop_then_terminate, 0, 128 + SIGTERM},
    // Every other signal whose default action ends the process.
    {"Sigusr1Waiting", Stage::handle_prompt, Way::signal, SIGUSR1, 128 + SIGUSR1},
    {"Sigusr2Waiting", Stage::handle_prompt, Way::signal, SIGUSR2, 128 + SIGUSR2},
    {"SigalrmWaiting", Stage::handle_prompt, Way::signal, SIGALRM, 128 + SIGALRM},
    {"SigvtalrmWaiting", Stage::handle_prompt, Way::signal, SIGVTALRM, 128 + SIGVTALRM},
    {"SigprofWaiting", Stage::handle_prompt, Way::signal, SIGPROF, 128 + SIGPROF},
    {"SigxcpuWaiting", Stage::handle_prompt, Way::signal, SIGXCPU, 128 + SIGXCPU},
    {"SigxfszWaiting", Stage::handle_prompt, Way::signal, SIGXFSZ, 128 + SIGXFSZ},
    {"SigpwrWaiting", Stage::handle_prompt, Way::signal, SIGPWR, 128 + SIGPWR},
    {"SigsysWaiting", Stage::handle_prompt, Way::signal, SIGSYS, 128 + SIGSYS},
    {"SigtrapWaiting", Stage::handle_prompt, Way::signal, SIGTRAP, 128 + SIGTRAP},
    {"SigstkfltTyping", Stage::sign_on_typing, Way::signal, SIGSTKFLT, 128 + SIGSTKFLT},
    {"Sigusr1Typing", Stage::sign_on_typing, Way::signal, SIGUSR1, 128 + SIGUSR1},
    {"InputClosed", Stage::handle_prompt, Way::input_closed, 0, 128 + SIGHUP},
};

INSTANTIATE_TEST_SUITE_P(Ways, ExitPathE2e, ::testing::ValuesIn(exit_paths),
                         [](const ::testing::TestParamInfo<ExitPath>& info) { return info.param.name; });

}  // namespace
}  // namespace rtconf::e2e
