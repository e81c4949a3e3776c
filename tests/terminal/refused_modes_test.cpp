// SPDX-License-Identifier: MIT
// A terminal that reports our modes as set but keeps one of them (tcsetattr
// succeeds when any one change was made): the start ends with a message,
// and every mode the program did change is given back.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "screen/console.h"
#include "terminal/pty_child.h"
#include "terminal/run_terminal_session.h"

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

}  // namespace
}  // namespace rtconf
