// SPDX-License-Identifier: MIT
#pragma once
// What the sign-on says to a member who joins a room already running:
// which room it is, and which of their own options it does not use.

#include <vector>

#include "services/text.h"
#include "wire/room_protocol.h"

namespace rtconf {

// The lines, in Shift-JIS; none for a member who started the room (its
// options made it).
std::vector<Text> join_notes(const MemberHello& hello);

}  // namespace rtconf
