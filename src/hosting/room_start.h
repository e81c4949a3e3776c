// SPDX-License-Identifier: MIT
#pragma once
// Starting a room in a process of its own, detached from the starter's
// terminal and session.

#include <chrono>
#include <functional>
#include <string>

#include "hosting/room_lock.h"
#include "hosting/room_log.h"

namespace rtconf {

// Runs a room on its listening socket, with its log, and returns the room
// process's exit status.
using RoomProcess = std::function<int(int listen_fd, RoomLog& log)>;

struct RoomStartLimits {
  // The starter waits this long for the room to say that it listens: longer
  // than the room waits for the lock, so that a room held up there says why.
  std::chrono::milliseconds start_wait{5000};
  std::chrono::milliseconds lock_wait = room_lock_wait;
};

// Starts a room for `path` in a process of its own, detached from this
// terminal and its session (the grandchild of a new session, so it can never
// take a controlling terminal), with standard input on /dev/null, standard
// output and error on the room's log (room_log.h), no other descriptor of
// the caller's, and every signal at its default and unblocked (so a room
// that writes to members must ignore SIGPIPE or send with MSG_NOSIGNAL). It
// listens, then runs `room`, removes its socket unless another room has
// replaced it since, and exits with what `room` returned. Returns once the
// room listens (true), or when another room took the path first (true as
// well: the caller joins that one); false, with error, when no room could be
// started or it did not say within the limit that it listens (a room that
// says so later, to nobody, then goes without a trace). Call it with no
// other thread running.
bool room_start(const std::string& path, const RoomProcess& room, std::string& error,
                const RoomStartLimits& limits = {});

}  // namespace rtconf
