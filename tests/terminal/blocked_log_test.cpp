// SPDX-License-Identifier: MIT
// A log that takes nothing (a FIFO whose reader never reads) holds up
// neither the conference nor a signal, and the end says the log is not
// complete.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "screen/console.h"
#include "terminal/pty_child.h"
#include "terminal/run_terminal_session.h"
#include "support/scratch_folder.h"

namespace rtconf {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view logged_text = "ALL-LOGGED";

// The program in small: 400 KB of transcript lines, far more than the FIFO
// holds, then a word on the screen and keys until "q".
int run_logging_program(int log_fd) {
  TerminalSettings settings;
  settings.log_fd = log_fd;
  return run_terminal_session(
      [](Platform& platform) -> ProgramEnded {
        for (int i = 0; i < 4000; ++i) platform.record_line(std::string(99, 'x'));
        testing::console_showing(platform, logged_text);
        Key key;
        while (platform.read_key(key))
          if (key == Key{'q'}) return ProgramEnded{EndReason::normal};
        return ProgramEnded{EndReason::input_ended};
      },
      settings);
}

bool same_modes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag && a.c_cflag == b.c_cflag;
}

class BlockedLogTest : public ::testing::Test {
 protected:
  BlockedLogTest() {
    mkfifo(fifo.c_str(), 0600);
    reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // and never reads
  }
  ~BlockedLogTest() override {
    close(reader);
    testing::pty_close(pty);
  }

  ::testing::AssertionResult start() {
    const int log_fd = open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
    child =
        testing::child_start(pty, testing::Seat::session_leader, [=] { return run_logging_program(log_fd); });
    close(log_fd);
    std::string output;
    if (!testing::read_until(pty, output, logged_text)) {
      kill(child.pid, SIGKILL);  // stuck in a write to the log
      testing::child_wait(child);
      return ::testing::AssertionFailure()
             << "the conference stopped at the log; stderr: " << testing::child_errors(child);
    }
    return ::testing::AssertionSuccess();
  }

  testing::ScratchFolder scratch;
  std::string fifo = scratch / "unread";
  int reader = -1;
  testing::Pty pty = testing::pty_open();
  termios cooked = testing::pty_modes(pty);
  testing::Child child;
};

TEST_F(BlockedLogTest, ATerminationActsAtOnce) {
  ASSERT_TRUE(start());
  const auto sent = Clock::now();
  kill(child.pid, SIGTERM);
  const int status = testing::child_wait(child, std::chrono::seconds(5));
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent);
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_LT(took, std::chrono::milliseconds(1000));
  EXPECT_TRUE(same_modes(testing::pty_modes(pty), cooked));
}

TEST_F(BlockedLogTest, TheNormalEndSaysTheLogIsIncomplete) {
  ASSERT_TRUE(start());
  testing::pty_type(pty, "q");
  const int status = testing::child_wait(child, std::chrono::seconds(5));
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(testing::child_errors(child).find("rtconf: the log could not be written to the end: "),
            std::string::npos);
}

}  // namespace
}  // namespace rtconf
