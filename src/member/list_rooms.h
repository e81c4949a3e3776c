// SPDX-License-Identifier: MIT
#pragma once
// --list-rooms: the user's live rooms, each asked how it stands.

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "wire/room_protocol.h"

namespace rtconf {

// A room found in the folder: its name, and its answer when it gave one.
struct ListedRoom {
  std::string name;
  std::optional<RoomStatus> status;  // nothing: it took no call, or did not answer it
};

// How long a live room has to answer; a room is quick, this is for one
// whose machine is very busy.
inline constexpr std::chrono::milliseconds status_wait{2000};
// How long a room that takes no call is called again before it is listed
// as not answering.
inline constexpr std::chrono::milliseconds busy_room_wait{250};

// The rooms of `folder` that a room listens on, sorted by name. A socket
// left by a room that is gone is no room and is not listed.
std::vector<ListedRoom> live_rooms(const std::string& folder, std::chrono::milliseconds wait = status_wait);

// The list on `out`, one room a line under the folder ("  NAME  how it
// stands"), or one line that nothing is running. The exit status.
int list_rooms(std::FILE* out, std::FILE* err);

}  // namespace rtconf
