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

// Listens on `path` (non-blocking, backlog 64). A socket left there by a
// room that is gone is replaced, under a lock beside it ("PATH.lock", mode
// 0600, left in place), so two starters never both replace it. Anything at
// the path that is not a socket is left alone and refused. The socket's
// mode is the umask's: in the room folder only its owner can reach it
// anyway, and at a path of their own the user's umask (or a chmod after)
// decides who may join. False when it cannot: `taken` is set when a live
// room holds the path (the caller then joins it); otherwise error says why.
// Telling a live room from a gone one connects to it: a room sees such a
// probe as a peer that hangs up before its hello.
bool room_listen(const std::string& path, int& fd, bool& taken, std::string& error);

// Starts a room for `path` in a process of its own, detached from this
// terminal and its session (the grandchild of a new session, so it can never
// take a controlling terminal), with standard input, output and error on
// /dev/null, no other descriptor of the caller's, and every signal at its
// default and unblocked (so a room that writes to members must ignore SIGPIPE
// or send with MSG_NOSIGNAL). It listens, then runs `room(listen_fd)`,
// removes its socket unless another room has replaced it since, and exits
// with what `room` returned. Returns once the room listens (true), or when
// another room took the path first (true as well: the caller joins that
// one); false, with error, when no room could be started or it did not say
// within 5 seconds that it listens. Call it with no other thread running.
bool room_start(const std::string& path, const std::function<int(int listen_fd)>& room, std::string& error);

}  // namespace rtconf
