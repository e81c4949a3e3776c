// SPDX-License-Identifier: MIT
#pragma once
// The room's end of a member's connection, for the tests that play the room
// by hand: a connected packet pair as the room's socket hands one out, and
// whole packets sent from the room's side.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/types.h>

#include <string_view>

namespace rtconf::testing {

// Opens a connected pair: `room` is the room's end, `member` the member's.
inline void open_room_pair(int& room, int& member) {
  int pair[2];
  EXPECT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair), 0);
  room = pair[0];
  member = pair[1];
}

// Sends one packet from the room's end; a short or failed send fails the test.
inline void room_send(int room, std::string_view packet) {
  ASSERT_EQ(send(room, packet.data(), packet.size(), MSG_NOSIGNAL), static_cast<ssize_t>(packet.size()));
}

}  // namespace rtconf::testing
