// SPDX-License-Identifier: MIT
// The member's side against a fake room on a socket pair: the member runs
// on the real terminal platform over a pty, in a thread of its own, while
// the test plays the room at the other end.

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "member/join_room.h"
#include "member/room_end.h"
#include "screen/console.h"
#include "support/test_names.h"
#include "terminal/pty_child.h"
#include "terminal/raw_pty_test.h"
#include "terminal/terminal_platform.h"
#include "wire/room_protocol.h"

namespace rtconf {
namespace {

using namespace std::chrono_literals;

// How the member's run ended: its end, or the message it left with.
struct Outcome {
  std::optional<ProgramEnded> ended;
  std::string error;
};

// The fixture owns both ends of the socket pair and one run of the member. A test plays the room
// through room_send and room_receive and, where the end matters, waits for it with member_outcome.
class MemberTest : public testing::RawPtyTest {
 protected:
  MemberTest() { testing::open_room_pair(room_, member_); }
  ~MemberTest() override {
    // Still joinable when a test ended without member_outcome, as the keys test does; destroying a
    // joinable std::thread would terminate the program.
    if (runner_.joinable()) {
      close_room();  // a member still running leaves a closed room
      runner_.join();
    }
    close_room();
    close(member_);
  }

  void start_member() {
    // The promise moves into the thread, so a test can start the member once. The thread also uses
    // the fixture through `this`, which the join in the destructor keeps alive long enough.
    runner_ = std::thread([this, promise = std::move(promise_)]() mutable {
      Outcome outcome;
      // An exception leaving the thread function would terminate the test program, so an end or an
      // error thrown here is turned into the outcome.
      try {
        TerminalPlatform platform(session);
        platform.start();
        outcome.ended = run_member(platform, member_);
      } catch (const ProgramEnded& ended) {
        outcome.ended = ended;
      } catch (const std::exception& e) {
        outcome.error = e.what();
      }
      // Set after the try block, so the platform is already destroyed when the test sees the
      // outcome.
      promise.set_value(outcome);
    });
  }

  // The member's end, or a failure when it does not end within a bound.
  Outcome member_outcome() {
    if (outcome_.wait_for(10s) != std::future_status::ready) {
      ADD_FAILURE() << "the member did not end";
      // Gives a member that overran the bound a reason to end; without it the join below could
      // wait forever.
      close_room();
    }
    // The join leaves the destructor nothing to wait for, and get() uses the future up, so a test
    // calls this once.
    runner_.join();
    return outcome_.get();
  }

  // The next packet the member sent; nullopt after a bound.
  std::optional<std::string> room_receive() {
    pollfd pfd{room_, POLLIN, 0};
    if (poll(&pfd, 1, 10'000) != 1) return std::nullopt;
    // One byte over the limit, so that a packet too large comes back too large instead of being
    // cut to a size that looks legal.
    std::string packet(room_packet_limit + 1, '\0');
    const ssize_t n = recv(room_, packet.data(), packet.size(), 0);
    // Zero bytes is no failure: it comes back as an empty string, apart from the nullopt of a
    // timeout.
    if (n < 0) return std::nullopt;
    packet.resize(static_cast<std::size_t>(n));
    return packet;
  }

  void room_send(std::string_view packet) { testing::room_send(room_, packet); }

  // Starts the member and takes its hello, which comes before anything else.
  void start_and_greet() {
    start_member();
    EXPECT_EQ(room_receive(), encode_member_hello());
  }

  void close_room() {
    if (room_ >= 0) close(room_);
    room_ = -1;
  }

  int room_ = -1;
  int member_ = -1;

 private:
  std::promise<Outcome> promise_;
  // Declared after promise_, as members are initialised in that order; the future must also be
  // taken before start_member moves the promise away.
  std::future<Outcome> outcome_ = promise_.get_future();
  std::thread runner_;
};

TEST_F(MemberTest, KeysTypedAheadGoTogetherInPacketsOfAtMostTheLimit) {
  const std::string typed = std::string(600, 'a') + "z";  // more than one packet holds
  testing::pty_type(pty, typed);
  start_and_greet();
  std::string arrived;
  int packets = 0;
  while (arrived.size() < typed.size()) {
    const std::optional<std::string> packet = room_receive();
    ASSERT_TRUE(packet) << "after " << arrived.size() << " keys";
    const std::optional<MemberMessage> message = parse_member_message(*packet);
    ASSERT_TRUE(message && std::holds_alternative<MemberKeys>(*message));
    const std::vector<Key>& keys = std::get<MemberKeys>(*message).keys;
    EXPECT_LE(keys.size(), keys_per_packet);
    for (const Key& key : keys) arrived += static_cast<char>(key.lead);
    ++packets;
  }
  EXPECT_EQ(arrived, typed);
  // 601 keys in 8 packets is over 75 a packet on average; a member that sent each key alone would
  // need 601.
  EXPECT_LE(packets, 8) << "keys typed ahead were not gathered";
}

TEST_F(MemberTest, ScreenUpdatesAreDrawnCellByCellAndTheBellRings) {
  start_and_greet();
  Console room_screen;
  console_locate(room_screen, 5, 1);
  console_put_text(room_screen, "FROM-THE-ROOM");  // kept as damage, not shown
  room_send(encode_screen_update(room_screen, room_screen.damage));
  room_send(encode_bell());
  std::string shown;
  ASSERT_TRUE(testing::read_until(pty, shown, "FROM-THE-ROOM")) << ::testing::PrintToString(shown);
  ASSERT_TRUE(testing::read_until(pty, shown, "\a")) << shown;
  // Only what changed is drawn again.
  room_screen.damage.reset();
  // The text took columns 1 to 13 of row 5, so the new cell at column 20 leaves it untouched.
  console_locate(room_screen, 5, 20);
  console_put_text(room_screen, "#");
  room_send(encode_screen_update(room_screen, room_screen.damage));
  // The first drawing stays in `shown`; looking from here on sees just what the second update
  // drew.
  const std::size_t before = shown.size();
  ASSERT_TRUE(testing::read_until(pty, shown, "#", before)) << shown;
  EXPECT_EQ(shown.find("FROM", before), std::string::npos) << shown.substr(before);
}

struct EndCase {
  const char* name;
  std::optional<RoomEnd> why;  // none: the room closes without a word
  // An end that has a reason comes with an empty error; one with a message has no reason.
  std::optional<EndReason> reason;
  const char* error;
};

void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

class MemberEndTest : public MemberTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(MemberEndTest, TheRoomsEndEndsTheMemberAsItSays) {
  const EndCase& c = GetParam();
  start_and_greet();
  if (c.why)
    room_send(encode_room_end(*c.why));
  else
    close_room();
  const Outcome outcome = member_outcome();
  EXPECT_EQ(outcome.error, c.error);
  EXPECT_EQ(outcome.ended ? std::optional(outcome.ended->reason) : std::nullopt, c.reason);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, MemberEndTest,
    ::testing::Values(EndCase{"normal", RoomEnd::normal, EndReason::normal, ""},
                      EndCase{"break key", RoomEnd::break_key, EndReason::break_key, ""},
                      EndCase{"another version", RoomEnd::version, std::nullopt,
                              "the room runs another version of rtconf"},
                      EndCase{"dropped", RoomEnd::dropped, std::nullopt,
                              "the room let you go: your terminal took nothing for too long"},
                      EndCase{"full", RoomEnd::full, std::nullopt, "the room is full"},
                      EndCase{"closed without a word", std::nullopt, std::nullopt, "the room has closed"}),
    testing::WordsName{});

struct BadPacket {
  const char* name;
  std::string bytes;
};

void PrintTo(const BadPacket& c, std::ostream* out) { *out << c.name; }

class MemberBadPacketTest : public MemberTest, public ::testing::WithParamInterface<BadPacket> {};

TEST_P(MemberBadPacketTest, EndsTheMemberWithAMessage) {
  start_and_greet();
  room_send(GetParam().bytes);
  const Outcome outcome = member_outcome();
  EXPECT_FALSE(outcome.ended);
  EXPECT_EQ(outcome.error, "the room sent a packet this version cannot read");
}

// The explicit length 13 keeps the bytes after the NUL, where a plain literal would stop after
// one. The empty packet must not be taken for a closed room, which ends the member with another
// message.
INSTANTIATE_TEST_SUITE_P(Packets, MemberBadPacketTest,
                         ::testing::Values(BadPacket{"garbage", std::string("\xff\x00garbage\x1b[2J", 13)},
                                           BadPacket{"empty", ""},
                                           BadPacket{"oversized", std::string(room_packet_limit + 1, '\0')}),
                         testing::WordsName{});

}  // namespace
}  // namespace rtconf
