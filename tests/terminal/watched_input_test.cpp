// SPDX-License-Identifier: MIT
// A descriptor watched beside the keys (a live room's socket): its input or
// hang-up runs the callback inside the platform's waits, which the callback
// may end by throwing, while the keys keep coming as before.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "terminal/pty_child.h"
#include "terminal/raw_pty_test.h"
#include "terminal/terminal_platform.h"

namespace rtconf {
namespace {

using namespace std::chrono_literals;

// Ends a wait that the watched descriptor failed to end: after a bound it
// types `key`, which the test then sees instead of the callback's doing.
class Watchdog {
 public:
  Watchdog(const testing::Pty& pty, const char* key)
      : thread_([this, &pty, key] {
          std::unique_lock lock(mutex_);
          if (!done_.wait_for(lock, 10s, [this] { return stopped_; })) testing::pty_type(pty, key);
        }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      stopped_ = true;
    }
    done_.notify_one();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool stopped_ = false;
  std::thread thread_;
};

class WatchedInputTest : public testing::RawPtyTest {
 protected:
  WatchedInputTest() { EXPECT_EQ(pipe(pipe_), 0); }
  ~WatchedInputTest() override {
    for (int fd : pipe_)
      if (fd >= 0) close(fd);
  }

  int pipe_[2] = {-1, -1};
};

TEST_F(WatchedInputTest, ReadinessRunsTheCallbackWhileAKeyIsAwaited) {
  TerminalPlatform platform(session);
  int calls = 0;
  platform.watch_input(pipe_[0], [&] {
    char byte = 0;
    ASSERT_EQ(read(pipe_[0], &byte, 1), 1);
    ++calls;
    testing::pty_type(pty, "k");  // what the room's answer leads to, here a key
  });
  ASSERT_EQ(write(pipe_[1], "!", 1), 1);
  Watchdog watchdog(pty, "x");
  Key key;
  ASSERT_TRUE(platform.read_key(key));
  EXPECT_EQ(key, Key{'k'}) << "the watched pipe was not waited on";
  EXPECT_EQ(calls, 1);
}

struct WaitCase {
  const char* name;
  void (*wait)(TerminalPlatform&);
};

void PrintTo(const WaitCase& c, std::ostream* out) { *out << c.name; }

class WatchedHangUpTest : public WatchedInputTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WatchedHangUpTest, AHangUpRunsTheCallbackWhichEndsTheWaitByThrowing) {
  TerminalPlatform platform(session);
  platform.watch_input(pipe_[0], [] { throw ProgramEnded{EndReason::normal}; });
  close(pipe_[1]);
  pipe_[1] = -1;
  Watchdog watchdog(pty, "\x03");  // the break key ends either wait
  EXPECT_THROW(GetParam().wait(platform), ProgramEnded);
  // Watching nothing again, the platform waits on the keys alone.
  platform.watch_input(-1, {});
  testing::pty_type(pty, "z");
  Key key;
  ASSERT_TRUE(platform.read_key(key));
  EXPECT_EQ(key, Key{'z'});
}

INSTANTIATE_TEST_SUITE_P(Waits, WatchedHangUpTest,
                         ::testing::Values(WaitCase{"ReadingAKey",
                                                    [](TerminalPlatform& p) {
                                                      Key key;
                                                      p.read_key(key);
                                                    }},
                                           WaitCase{"Pausing",
                                                    [](TerminalPlatform& p) { p.pause(1'000'000); }}),
                         [](const ::testing::TestParamInfo<WaitCase>& info) { return info.param.name; });

}  // namespace
}  // namespace rtconf
