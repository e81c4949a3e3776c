// SPDX-License-Identifier: MIT
#pragma once
// Connecting to a room and listening as one: SOCK_SEQPACKET Unix sockets,
// close-on-exec. No network port is ever opened.

#include <functional>
#include <string>

namespace rtconf {

enum class RoomConnect {
  connected,  // fd is the connection, blocking
  absent,     // no room listens there: nothing at the path, or a socket whose room is gone
  failed,     // anything else; error says why
};
RoomConnect room_connect(const std::string& path, int& fd, std::string& error);

// Listens on `path` (non-blocking). A socket left there by a room that is
// gone is replaced, under a lock beside it, so two starters never both
// replace it. False when it cannot: `taken` is set when a live room holds
// the path (the caller then joins it); otherwise error says why.
bool room_listen(const std::string& path, int& fd, bool& taken, std::string& error);

// Starts a room for `path` in a process of its own, detached from this
// terminal and its session, with standard input and output on /dev/null,
// which listens and then runs `room(listen_fd)` and exits with what it
// returns. Returns once the room listens (true), or when another room took
// the path first (true as well: the caller joins that one); false, with
// error, when no room could be started.
bool room_start(const std::string& path, const std::function<int(int listen_fd)>& room, std::string& error);

}  // namespace rtconf
