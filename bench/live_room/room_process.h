// SPDX-License-Identifier: MIT
#pragma once
// A room process for the benchmark, listening in a temporary folder of its
// own.

#include <sys/types.h>

#include <chrono>
#include <string>

namespace rtconf::bench {

struct RoomProcess {
  pid_t pid = -1;
  std::string folder;  // made for this room, removed by room_process_finish
  std::string path;    // the socket
};

// Listens on a socket in a fresh folder and starts `program` (rtconf-bench-
// room) serving it at `speed` with the generator seeded by `seed`. The
// socket listens before the room runs, so members may connect at once.
bool room_process_start(RoomProcess& room, const std::string& program, double speed, double seed,
                        std::string& error);

// Waits up to `limit` for the room to end by itself (its last member gone),
// then kills it; removes its folder. False, with error, when it had to be
// killed or did not exit with 0.
bool room_process_finish(RoomProcess& room, std::chrono::milliseconds limit, std::string& error);

}  // namespace rtconf::bench
