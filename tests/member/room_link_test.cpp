// SPDX-License-Identifier: MIT
// The member's link to a room that floods it, takes nothing, answers
// nothing, or is gone: the link never waits, and its patience runs on the
// times the test gives it.

#include "member/room_link.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "member/room_end.h"
#include "sim/virtual_platform.h"
#include "support/test_names.h"
#include "wire/room_protocol.h"

namespace rtconf {
namespace {

using namespace std::chrono_literals;

const LinkClock::time_point t0{};

class RoomLinkTest : public ::testing::Test {
 protected:
  RoomLinkTest() { testing::open_room_pair(room_, link_.fd); }
  ~RoomLinkTest() override {
    if (room_ >= 0) close(room_);
    close(link_.fd);
  }

  void room_send(std::string_view packet) { testing::room_send(room_, packet); }

  void send_keys(std::string_view typed, LinkClock::time_point at) {
    std::vector<Key> keys;
    for (char c : typed) keys.push_back(Key{static_cast<std::uint8_t>(c)});
    room_link_send(link_, encode_member_keys(keys), keys, at);
  }

  // The message the link leaves with at `at`, or "" when it stays.
  std::string check_at(LinkClock::time_point at) {
    try {
      room_link_check(link_, at);
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    return "";
  }

  VirtualPlatform platform_;
  RoomLink link_{platform_, -1};
  int room_ = -1;
};

TEST_F(RoomLinkTest, ARoomThatTakesNoPacketsIsLeftAfterItsPatienceWithoutWaiting) {
  const std::vector<Key> keys(keys_per_packet, Key{0x1C});  // moves: no answer owed
  const std::string packet = encode_member_keys(keys);
  int sent = 0;
  while (!room_link_holding(link_) && sent < 100'000) {
    room_link_send(link_, packet, keys, t0);
    ++sent;
  }
  ASSERT_TRUE(room_link_holding(link_)) << "the socket never filled";
  // Keys past what the link keeps are dropped with a beep.
  for (std::size_t i = 0; i < room_outbox_limit; ++i) room_link_send(link_, packet, keys, t0 + 1s);
  EXPECT_EQ(link_.outbox.size(), room_outbox_limit);
  EXPECT_EQ(platform_.beeps, 1);
  EXPECT_EQ(room_link_check(link_, t0 + 9s), t0 + room_patience);
  EXPECT_EQ(check_at(t0 + room_patience), "the room has stopped taking keys");

  // A room that reads again is sent what was kept, in order.
  std::string packet_in(room_packet_limit, '\0');
  for (int i = 1; i < sent; ++i) ASSERT_GT(recv(room_, packet_in.data(), packet_in.size(), 0), 0);
  room_link_flush(link_, t0 + 9s);
  EXPECT_FALSE(room_link_holding(link_));
  EXPECT_EQ(check_at(t0 + 1h), "");
}

struct AnswerCase {
  const char* name;
  std::string typed;                              // keys in one packet
  std::optional<LinkClock::duration> left_after;  // nothing: no answer owed
};

void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.name; }

class RoomLinkAnswerTest : public RoomLinkTest, public ::testing::WithParamInterface<AnswerCase> {};

// A room that takes keys and never answers: the member leaves after its
// patience, sooner once it asked to leave with the break key and a key.
TEST_P(RoomLinkAnswerTest, ARoomThatAnswersNothingIsLeft) {
  const AnswerCase& c = GetParam();
  send_keys(c.typed, t0);
  if (!c.left_after) {
    EXPECT_EQ(room_link_check(link_, t0 + 1h), std::nullopt);
    return;
  }
  EXPECT_EQ(check_at(t0 + *c.left_after - 1ms), "");
  EXPECT_EQ(check_at(t0 + *c.left_after), "the room has stopped answering");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, RoomLinkAnswerTest,
    ::testing::Values(AnswerCase{"a character", "a", room_patience}, AnswerCase{"enter", "\r", room_patience},
                      AnswerCase{"a move", "\x1c\x1d", std::nullopt},
                      AnswerCase{"the break key alone", "\x03", room_patience},
                      AnswerCase{"the break key and a move", "\x03\x1d", room_break_patience}),
    testing::WordsName{});

TEST_F(RoomLinkTest, AnyPacketOfTheRoomIsItsAnswerAndTheHelloOwesOne) {
  room_link_send(link_, encode_member_hello(), {}, t0);
  EXPECT_EQ(check_at(t0 + room_patience), "the room has stopped answering");
  room_send(encode_bell());
  room_link_receive(link_);
  EXPECT_EQ(check_at(t0 + room_patience), "");
  // The break key, answered by its notice; then a key the room leaves unanswered.
  send_keys("\x03", t0 + 20s);
  room_send(encode_bell());
  room_link_receive(link_);
  send_keys("x", t0 + 21s);
  EXPECT_EQ(check_at(t0 + 21s + room_break_patience), "the room has stopped answering");
}

// A room that sends without pause: each turn takes a bounded number of
// packets and rings once, so the member's wait comes round.
TEST_F(RoomLinkTest, AFloodIsTakenABoundedTurnAtATimeAndItsBellsRingOncePerTurn) {
  Console screen;
  console_put_text(screen, "x");
  const std::string update = encode_screen_update(screen, screen.damage);
  for (std::size_t i = 0; i < 3 * room_packets_per_turn; ++i) room_send(i % 2 ? encode_bell() : update);
  room_link_receive(link_);
  EXPECT_EQ(platform_.presents, static_cast<long long>(room_packets_per_turn / 2));
  EXPECT_EQ(platform_.beeps, 1);
  room_link_receive(link_);
  room_link_receive(link_);
  EXPECT_EQ(platform_.beeps, 3);
  EXPECT_EQ(platform_.presents, static_cast<long long>(3 * room_packets_per_turn / 2));
}

TEST_F(RoomLinkTest, ARoomThatIsGoneIsHeardToItsLastWord) {
  room_send(encode_room_end(RoomEnd::full));
  close(room_);
  room_ = -1;
  std::string said;
  try {
    send_keys("a", t0);
  } catch (const std::runtime_error& e) {
    said = e.what();
  }
  EXPECT_EQ(said, "the room is full");
}

TEST_F(RoomLinkTest, ARoomStoppedBySignalSaysSo) {
  room_send(encode_room_end(RoomEnd::stopped));
  EXPECT_THROW(
      {
        try {
          room_link_receive(link_);
        } catch (const RoomStopped& e) {
          EXPECT_STREQ(e.what(), "the room was stopped before the conference ended");
          throw;
        }
      },
      RoomStopped);
}

// The room's transcript lines go to the member's log as they came, the
// screen updates around them drawn as ever.
TEST_F(RoomLinkTest, TranscriptLinesGoToTheLog) {
  std::vector<std::string> recorded;
  platform_.recorded = &recorded;
  for (const std::string& packet :
       {encode_transcript_line("(1,aki)hello"), encode_bell(), encode_transcript_line("\x1b[2Jsaid")})
    ASSERT_EQ(send(room_, packet.data(), packet.size(), 0), static_cast<ssize_t>(packet.size()));
  room_link_receive(link_);
  EXPECT_EQ(recorded, (std::vector<std::string>{"(1,aki)hello", "\x1b[2Jsaid"}))
      << "kept as sent: the log's writer shows a control byte as '?'";
  EXPECT_EQ(platform_.beeps, 1);
}

}  // namespace
}  // namespace rtconf
