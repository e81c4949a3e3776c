// SPDX-License-Identifier: MIT
// A terminal that stops taking output (Ctrl+S upstream, a stopped pager, a
// frozen connection) must not hold signals up: the program, stuck with
// output to write, still ends or stops at once when told to, and hands the
// terminal's modes back.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>

#include "screen/console.h"
#include "terminal/pty_child.h"
#include "terminal/run_terminal_session.h"
#include "terminal/screen_modes.h"

namespace rtconf {
namespace {

using testing::Seat;
using Clock = std::chrono::steady_clock;

constexpr std::string_view model_text = "MODEL-TEXT";

// The program in small, writing all the time, or one character a pause as
// the crowd types.
int run_chatty_program(bool pausing) {
  return run_terminal_session([&](Platform& platform) -> ProgramEnded {
    Console console = testing::console_showing(platform, model_text);
    for (long i = 0;; ++i) {
      console_write(console, i % 3 ? "x" : "yz");
      console_present(console);
      if (pausing) platform.pause(1);
    }
  });
}

// Bytes the program wrote that nobody has read.
int unread_output(const testing::Pty& pty) {
  int n = 0;
  ioctl(pty.master, FIONREAD, &n);
  return n;
}

// Waits until the program's output has stopped coming for a while: the
// terminal holds all it will take and the program waits to write more.
bool wait_for_stall(const testing::Pty& pty) {
  const auto give_up = Clock::now() + std::chrono::seconds(10);
  int last = -1;
  auto still_since = Clock::now();
  while (Clock::now() < give_up) {
    const int now = unread_output(pty);
    if (now != last) {
      last = now;
      still_since = Clock::now();
    } else if (Clock::now() - still_since > std::chrono::milliseconds(200)) {
      return now > 0;
    }
    poll(nullptr, 0, 5);
  }
  return false;
}

bool same_modes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag && a.c_cflag == b.c_cflag;
}

class StalledOutputTest : public ::testing::TestWithParam<int> {
 protected:
  ~StalledOutputTest() override { testing::pty_close(pty); }

  // Starts `body` (by default the chatty program) and stalls its output.
  ::testing::AssertionResult start_and_stall(Seat seat, bool pausing = false,
                                             std::function<int()> body = nullptr) {
    if (!body) body = [pausing] { return run_chatty_program(pausing); };
    child = testing::child_start(pty, seat, body);
    std::string output;
    if (!testing::read_until(pty, output, model_text))
      return ::testing::AssertionFailure() << "no screen; stderr: " << testing::child_errors(child);
    // Resizes while the program pauses: each sets the screen up and draws
    // it whole, which soon fills what the terminal holds.
    for (int i = 0; pausing && i < 200; ++i) {
      kill(child.pid, SIGWINCH);
      poll(nullptr, 0, 2);
    }
    if (!wait_for_stall(pty)) return ::testing::AssertionFailure() << "the output never stalled";
    return ::testing::AssertionSuccess();
  }

  // Sends `signo` and checks that the program ended by it, soon, with the
  // terminal's modes given back.
  void expect_ends_at_once(int signo);

  testing::Pty pty = testing::pty_open();
  termios cooked = testing::pty_modes(pty);
  testing::Child child;
};

TEST_P(StalledOutputTest, ATerminationActsAtOnceAndGivesTheModesBack) {
  const int signo = GetParam();
  ASSERT_TRUE(start_and_stall(Seat::session_leader));
  expect_ends_at_once(signo);
}

TEST_P(StalledOutputTest, ATerminationActsAtOnceWhenResizesFilledTheTerminal) {
  const int signo = GetParam();
  ASSERT_TRUE(start_and_stall(Seat::session_leader, true));
  expect_ends_at_once(signo);
}

INSTANTIATE_TEST_SUITE_P(Signals, StalledOutputTest, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) { return sigabbrev_np(info.param); });

void StalledOutputTest::expect_ends_at_once(int signo) {
  const auto sent = Clock::now();
  kill(child.pid, signo);
  const int status = testing::child_wait(child, std::chrono::seconds(5));
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent);
  RecordProperty("acted_after_ms", static_cast<int>(took.count()));
  ASSERT_TRUE(WIFSIGNALED(status)) << "still writing after 5 s (status " << status << ")";
  EXPECT_EQ(WTERMSIG(status), signo);
  EXPECT_LT(took, std::chrono::milliseconds(1000));
  EXPECT_TRUE(same_modes(testing::pty_modes(pty), cooked));
  // The screen's restore waits for the terminal to read again, in place of
  // the output it held.
  const std::string held = testing::read_available(pty);
  EXPECT_EQ(held.substr(held.size() - std::min(held.size(), terminal_restore_sequence.size())),
            terminal_restore_sequence);
}

// The program run by another user on a terminal it cannot open again by
// name; `controlling` keeps the terminal as its controlling one (so
// /dev/tty opens), or else gives it up.
int run_as_another_user(bool controlling, bool pausing) {
  if (!controlling) {
    signal(SIGHUP, SIG_IGN);  // giving it up hangs up our own group
    ioctl(STDIN_FILENO, TIOCNOTTY);
    signal(SIGHUP, SIG_DFL);
  }
  constexpr id_t nobody = 65534;
  if (setgroups(0, nullptr) != 0 || setresgid(nobody, nobody, nobody) != 0 ||
      setresuid(nobody, nobody, nobody) != 0)
    return 125;
  return run_chatty_program(pausing);
}

struct AnotherUserCase {
  const char* name;
  bool controlling;
  bool resized;  // resizes filled the terminal, each setting the screen up
  int signo;
};

constexpr AnotherUserCase another_user_cases[] = {
    {"ControllingTerminal", true, false, SIGTERM},
    {"NotTheControllingTerminal", false, false, SIGTERM},
    {"ControllingTerminalAfterResizes", true, true, SIGHUP},
    {"NotTheControllingTerminalAfterResizes", false, true, SIGHUP},
};

class AnotherUsersTerminalTest : public StalledOutputTest {};

TEST_P(AnotherUsersTerminalTest, ATerminationActsAtOnce) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to run the program as another user on a root-owned pty";
  const AnotherUserCase c = another_user_cases[GetParam()];
  ASSERT_TRUE(start_and_stall(Seat::session_leader, c.resized,
                              [c] { return run_as_another_user(c.controlling, c.resized); }));
  expect_ends_at_once(c.signo);
  // The description we share with the child is as blocking as it was.
  EXPECT_EQ(fcntl(pty.slave, F_GETFL) & O_NONBLOCK, 0);
}

INSTANTIATE_TEST_SUITE_P(Users, AnotherUsersTerminalTest, ::testing::Range(0, 4),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return another_user_cases[info.param].name;
                         });

TEST_F(StalledOutputTest, AStopActsAtOnceAndGivesTheModesBack) {
  ASSERT_TRUE(start_and_stall(Seat::job));
  const auto sent = Clock::now();
  kill(child.pid, SIGTSTP);
  const bool stopped = testing::wait_for_stop(child, std::chrono::seconds(5));
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent);
  RecordProperty("acted_after_ms", static_cast<int>(took.count()));
  EXPECT_TRUE(stopped);
  EXPECT_LT(took, std::chrono::milliseconds(1000));
  EXPECT_TRUE(same_modes(testing::pty_modes(pty), cooked));
  kill(child.pid, SIGKILL);
  kill(child.pid, SIGCONT);
  testing::child_wait(child);
}

}  // namespace
}  // namespace rtconf
