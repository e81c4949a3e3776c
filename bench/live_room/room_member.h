// SPDX-License-Identifier: MIT
#pragma once
// A member of a live room as the benchmark plays one: no terminal, only the
// copy of the screen that the room's packets draw, read as a member's
// program would read them.

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "screen/console.h"

namespace rtconf::bench {

struct BenchMember {
  int fd = -1;
  std::string handle;
  Console screen;
  bool changed = false;  // a screen update came since the last look
  bool gone = false;     // the room let this member go or hung up
};

// Connects to the room at `path` and says hello. False, with error, when
// no room answers there.
bool member_connect(BenchMember& member, const std::string& path, std::string& error);

// Sends ASCII as keys, '\r' being Enter.
bool member_type(BenchMember& member, std::string_view ascii, std::string& error);

// Reads every packet that waits, without blocking, and draws it. False,
// with error, on a packet no room sends.
bool member_read(BenchMember& member, std::string& error);

// Whether any row of the member's screen holds `text` (Shift-JIS).
bool member_shows(const BenchMember& member, std::string_view text);

void member_hang_up(BenchMember& member);

// Every member of one room, read together from one loop.
struct RoomAudience {
  std::vector<BenchMember> members;
  std::chrono::steady_clock::time_point last_packet;  // when the latest one came, to anyone
};

// Waits up to `wait` for packets, then reads all that came. False, with
// error, on an unreadable packet or a member the room let go.
bool audience_read(RoomAudience& audience, std::chrono::milliseconds wait, std::string& error);

}  // namespace rtconf::bench
