// SPDX-License-Identifier: MIT
// The member's sends to a room that does not read, or that is gone.

#include "member/room_link.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "sim/virtual_platform.h"
#include "wire/room_protocol.h"

namespace rtconf {
namespace {

class RoomLinkTest : public ::testing::Test {
 protected:
  RoomLinkTest() {
    int pair[2];
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair), 0);
    room_ = pair[0];
    link_.fd = pair[1];
  }
  ~RoomLinkTest() override {
    if (room_ >= 0) close(room_);
    close(link_.fd);
  }

  // Sends keys until the link gives up; the message it gave up with.
  std::string send_until_refused() {
    const std::vector<Key> keys(keys_per_packet, Key{'a'});
    const std::string packet = encode_member_keys(keys);
    for (int i = 0; i < 100'000; ++i) {
      try {
        room_link_send(link_, packet);
      } catch (const std::runtime_error& e) {
        return e.what();
      }
    }
    return "never refused";
  }

  VirtualPlatform platform_;
  RoomLink link_{platform_, -1, {}, {}, 0};  // no patience: the test waits for nothing
  int room_ = -1;
};

TEST_F(RoomLinkTest, ARoomThatTakesNoPacketsIsLeft) {
  EXPECT_EQ(send_until_refused(), "the room has stopped taking keys");
}

TEST_F(RoomLinkTest, ARoomThatIsGoneIsHeardToItsLastWord) {
  const std::string full = encode_room_end(RoomEnd::full);
  ASSERT_EQ(send(room_, full.data(), full.size(), 0), static_cast<ssize_t>(full.size()));
  close(room_);
  room_ = -1;
  EXPECT_EQ(send_until_refused(), "the room is full");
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
