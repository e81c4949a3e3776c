// SPDX-License-Identifier: MIT
#pragma once
// The web door: an HTTP and WebSocket listener that lets browsers into a
// live room. Each browser tab is one member of the room, on a connection of
// its own to the room's socket, so the room itself never listens on a
// network port. The door runs in the foreground and says on standard output
// what it does: the invitation, each browser that comes and goes, each
// refusal and why, and why it ended.

#include <cstdint>
#include <string>
#include <vector>

#include "hosting/room_start.h"

namespace rtconf {

struct WebDoorRequest {
  std::string room;                    // --room's argument: a name, or a path with '/'
  std::string address;                 // numeric, to listen on
  std::uint16_t port = 0;              // 0: one the system picks
  std::vector<std::string> page_dirs;  // where the page's files may be, in order
  // Runs a room on a listening socket and returns its exit status; called
  // in the room's own process when the first browser comes and nobody has
  // started the room.
  RoomProcess start_room;
};

// Runs the door until Ctrl+C (SIGINT), SIGTERM or SIGHUP, or until the room
// its browsers joined has ended. Returns the exit status: 0 then, 1 when the
// door could not open.
int run_web_door(const WebDoorRequest& request);

}  // namespace rtconf
