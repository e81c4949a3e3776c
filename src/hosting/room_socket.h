// SPDX-License-Identifier: MIT
#pragma once
// Connecting to a room and listening as one: SOCK_SEQPACKET Unix sockets,
// close-on-exec. No network port is ever opened.

#include <chrono>
#include <optional>
#include <string>

#include "hosting/room_lock.h"

namespace rtconf {

enum class RoomConnect {
  connected,  // fd is the connection, blocking
  absent,     // no room listens there: nothing at the path, or a socket whose room is gone
  failed,     // anything else; error says why
};
RoomConnect room_connect(const std::string& path, int& fd, std::string& error);

// As room_connect, for a caller that must not hang on one room: a room that
// listens but takes no call (its queue of callers is full, as a stopped or
// swamped room's soon is) is called again until `wait` has passed, and is
// then nothing, with fd -1.
std::optional<RoomConnect> room_connect_within(const std::string& path, int& fd, std::string& error,
                                               std::chrono::milliseconds wait);

// Listens on `path` (non-blocking, backlog 64). A socket left there by a
// room that is gone is replaced, under the lock beside it (room_lock.h), so
// two starters never both replace it. Anything at
// the path that is not a socket is left alone and refused. The socket's
// mode is the umask's: in the room folder only its owner can reach it
// anyway, and at a path of their own the user's umask (or a chmod after)
// decides who may join. False when it cannot: `taken` is set when a live
// room holds the path (the caller then joins it); otherwise error says why.
// Telling a live room from a gone one connects to it: a room sees such a
// probe as a peer that hangs up before its hello.
bool room_listen(const std::string& path, int& fd, bool& taken, std::string& error,
                 std::chrono::milliseconds lock_wait = room_lock_wait);

}  // namespace rtconf
