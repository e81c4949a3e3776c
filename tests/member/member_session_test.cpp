// SPDX-License-Identifier: MIT
// The member on its terminal against a hostile room in small: a forked
// child runs the member's whole session on a pty (signals, raw mode, the
// restore), while the test plays the room at the other end of a socket
// pair: one that floods, one that answers nothing, one that was stopped.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <variant>

#include "member/join_room.h"
#include "member/room_end.h"
#include "screen/console.h"
#include "support/test_names.h"
#include "terminal/pty_child.h"
#include "wire/room_protocol.h"

namespace rtconf {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

bool same_modes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag && a.c_cflag == b.c_cflag;
}

class MemberSessionTest : public ::testing::Test {
 protected:
  MemberSessionTest() { testing::open_room_pair(room_, member_); }
  ~MemberSessionTest() override {
    close(room_);
    testing::pty_close(pty_);
  }

  void start(const RoomPatience& patience = {}) {
    child_ = testing::child_start(pty_, testing::Seat::session_leader, [this, patience] {
      close(room_);  // so that the test's end of the pair is the room's only one
      return run_member_session(member_, {}, {}, patience);
    });
    close(member_);
  }

  // The member's next packet, read as the room would; nullopt after a bound.
  std::optional<MemberMessage> room_receive(std::chrono::milliseconds bound = 10s) {
    pollfd pfd{room_, POLLIN, 0};
    if (poll(&pfd, 1, static_cast<int>(bound.count())) != 1) return std::nullopt;
    std::string packet(room_packet_limit + 1, '\0');
    const ssize_t n = recv(room_, packet.data(), packet.size(), 0);
    if (n <= 0) return std::nullopt;
    packet.resize(static_cast<std::size_t>(n));
    return parse_member_message(packet);
  }

  // The child's wait status once it ends, reading what it draws meanwhile
  // so that it never waits on a full terminal; -1 after a bound.
  int wait_reading(std::string& shown, std::chrono::milliseconds bound = 10s) {
    const int ended = static_cast<int>(syscall(SYS_pidfd_open, child_.pid, 0));
    const auto give_up = SteadyClock::now() + bound;
    pollfd fds[2] = {{ended, POLLIN, 0}, {pty_.master, POLLIN, 0}};
    while (ended >= 0 && SteadyClock::now() < give_up && poll(fds, 2, 100) >= 0 && !(fds[0].revents & POLLIN))
      shown += testing::read_available(pty_);
    const bool in_time = ended >= 0 && (fds[0].revents & POLLIN);
    if (ended >= 0) close(ended);
    shown += testing::read_available(pty_);
    return in_time ? testing::child_wait(child_) : -1;
  }

  void room_send(std::string_view packet) { testing::room_send(room_, packet); }

  testing::Pty pty_ = testing::pty_open();
  const termios cooked_ = testing::pty_modes(pty_);
  int room_ = -1;
  int member_ = -1;
  testing::Child child_;
};

// A room that sends updates and bells without pause: the member still
// reads its keys and sends them, rings a bounded number of bells, and ends
// at once on SIGTERM with its terminal given back.
TEST_F(MemberSessionTest, ARoomThatFloodsItsMemberFreezesNeitherKeysNorSignals) {
  start();
  ASSERT_TRUE(room_receive()) << "no hello";
  Console screen;
  console_locate(screen, 5, 1);
  console_put_text(screen, "FLOOD");
  const std::string update = encode_screen_update(screen, screen.damage);
  const std::string bell = encode_bell();
  std::atomic<bool> flooding{true};
  // Blocking sends: the socket is full whenever the member does not read.
  std::thread flood([&] {
    for (long i = 0; flooding; ++i) {
      const std::string& packet = i % 2 ? bell : update;
      if (send(room_, packet.data(), packet.size(), MSG_NOSIGNAL) < 0) return;
    }
  });
  const auto flood_began = SteadyClock::now();
  std::string shown;
  ASSERT_TRUE(testing::read_until(pty_, shown, "FLOOD")) << shown;
  testing::pty_type(pty_, "k");
  bool key_came = false;
  while (!key_came && SteadyClock::now() - flood_began < 10s) {
    shown += testing::read_available(pty_);
    const std::optional<MemberMessage> message = room_receive(20ms);
    key_came = message && std::holds_alternative<MemberKeys>(*message);
  }
  EXPECT_TRUE(key_came) << "the member sent no keys while flooded";

  const auto term_sent = SteadyClock::now();
  kill(child_.pid, SIGTERM);
  const int status = wait_reading(shown);
  const auto ended = SteadyClock::now();
  flooding = false;
  close(room_);  // the flood's send fails once nobody reads
  room_ = -1;
  flood.join();

  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
  EXPECT_LT(ended - term_sent, 1s) << "SIGTERM waited behind the flood";
  EXPECT_TRUE(same_modes(testing::pty_modes(pty_), cooked_)) << "the terminal was left raw";
  const auto flooded_for = std::chrono::duration_cast<std::chrono::milliseconds>(ended - flood_began);
  EXPECT_LE(testing::occurrences(shown, "\a"), flooded_for / room_bell_spacing + 1)
      << "over " << flooded_for.count() << " ms";
}

TEST_F(MemberSessionTest, ARoomStoppedBySignalEndsItsMemberWithItsOwnStatus) {
  start();
  ASSERT_TRUE(room_receive()) << "no hello";
  room_send(encode_room_end(RoomEnd::stopped));
  const int status = testing::child_wait(child_);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == member_exit_room_stopped) << "status " << status;
  EXPECT_EQ(testing::child_errors(child_), "rtconf: the room was stopped before the conference ended\n");
  EXPECT_TRUE(same_modes(testing::pty_modes(pty_), cooked_));
}

struct SilentCase {
  const char* name;
  RoomPatience patience;
  std::string typed;  // "" for nothing
};

void PrintTo(const SilentCase& c, std::ostream* out) { *out << c.name; }

class SilentRoomTest : public MemberSessionTest, public ::testing::WithParamInterface<SilentCase> {};

// A room that takes the member's packets and never answers (stopped, or
// hung): the member leaves it, sooner once it pressed the break key and
// another, without the room's word.
TEST_P(SilentRoomTest, ItsMemberLeavesWithAMessage) {
  const SilentCase& c = GetParam();
  start(c.patience);
  ASSERT_TRUE(room_receive()) << "no hello";
  if (!c.typed.empty()) testing::pty_type(pty_, c.typed);
  const int status = testing::child_wait(child_, 10s);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status;
  EXPECT_EQ(testing::child_errors(child_), "rtconf: the room has stopped answering\n");
  EXPECT_TRUE(same_modes(testing::pty_modes(pty_), cooked_));
}

INSTANTIATE_TEST_SUITE_P(Rooms, SilentRoomTest,
                         ::testing::Values(SilentCase{"the hello unanswered", {100ms, 1h}, ""},
                                           SilentCase{
                                               "the break key and a key unanswered", {1h, 100ms}, "\x03x"}),
                         testing::WordsName{});

}  // namespace
}  // namespace rtconf
