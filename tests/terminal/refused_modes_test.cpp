// SPDX-License-Identifier: MIT
// A terminal that reports our modes as set but keeps one of them (tcsetattr
// succeeds when any one change was made): the start ends with a message,
// and every mode the program did change is given back.

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "screen/console.h"
#include "terminal/pty_child.h"
#include "terminal/run_terminal_session.h"
#include "support/scratch_folder.h"

namespace {

// Set in a forked child only: its terminal then keeps ICANON on whatever
// is asked, as a terminal that does not do line discipline changes would.
std::atomic<bool> keep_canonical_mode{false};

}  // namespace

// Every call of tcsetattr in this test program comes here first.
extern "C" int tcsetattr(int fd, int when, const termios* modes) {
  using Real = int (*)(int, int, const termios*);
  static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "tcsetattr"));
  if (!keep_canonical_mode.load()) return real(fd, when, modes);
  termios kept = *modes;
  kept.c_lflag |= ICANON;
  return real(fd, when, &kept);
}

namespace rtconf {
namespace {

bool same_modes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag && a.c_cflag == b.c_cflag;
}

TEST(RefusedModes, EveryModeChangedIsGivenBackAndTheMessageEndsItsLine) {
  testing::Pty pty = testing::pty_open();
  const termios cooked = testing::pty_modes(pty);
  testing::Child child = testing::child_start(pty, testing::Seat::session_leader, [] {
    dup2(STDOUT_FILENO, STDERR_FILENO);  // the message goes to the terminal, as from a shell
    keep_canonical_mode = true;
    return run_terminal_session([](Platform&) { return ProgramEnded{EndReason::normal}; });
  });
  std::string output;
  ASSERT_TRUE(testing::read_until(pty, output, "needs"));
  const int status = testing::child_wait(child);
  output += testing::read_available(pty);
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(output, "rtconf: the terminal did not take the modes the program needs\r\n");
  EXPECT_TRUE(same_modes(testing::pty_modes(pty), cooked)) << "left half raw";
  testing::pty_close(pty);
}

// The log is made only once the terminal holds the program: a refusal of
// the modes leaves no new, empty file.
TEST(RefusedModes, NoLogIsMadeForAProgramThatCannotRun) {
  const testing::ScratchFolder folder;
  const std::string log_path = folder / "evening.log";
  testing::Pty pty = testing::pty_open();
  testing::Child child = testing::child_start(pty, testing::Seat::session_leader, [&] {
    keep_canonical_mode = true;
    TerminalSettings settings;
    settings.make_log = [&](std::string&) {
      return open(log_path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    };
    return run_terminal_session([](Platform&) { return ProgramEnded{EndReason::normal}; }, settings);
  });
  const int status = testing::child_wait(child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status;
  EXPECT_EQ(testing::child_errors(child), "rtconf: the terminal did not take the modes the program needs\n");
  EXPECT_NE(access(log_path.c_str(), F_OK), 0) << "a log was made for a program that did not run";
  testing::pty_close(pty);
}

// And one that runs makes it before anything is drawn; a log it cannot
// make ends it with status 2 and the terminal as it was.
TEST(RefusedModes, ALogThatCannotBeMadeEndsTheProgramBeforeAnythingIsDrawn) {
  testing::Pty pty = testing::pty_open();
  const termios cooked = testing::pty_modes(pty);
  testing::Child child = testing::child_start(pty, testing::Seat::session_leader, [&] {
    TerminalSettings settings;
    settings.make_log = [](std::string& error) {
      error = "cannot open the log x.log: Permission denied";
      return -1;
    };
    return run_terminal_session([](Platform&) { return ProgramEnded{EndReason::normal}; }, settings);
  });
  const int status = testing::child_wait(child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << "status " << status;
  EXPECT_EQ(testing::child_errors(child), "rtconf: cannot open the log x.log: Permission denied\n");
  EXPECT_EQ(testing::read_available(pty), "") << "something was drawn";
  EXPECT_TRUE(same_modes(testing::pty_modes(pty), cooked));
  testing::pty_close(pty);
}

}  // namespace
}  // namespace rtconf
