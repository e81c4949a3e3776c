// SPDX-License-Identifier: MIT
#pragma once
// What the sign-on says to a member who joins a room already running:
// which room it is, and which of their own options it does not use.

#include "conference/conference.h"
#include "wire/room_protocol.h"

namespace rtconf {

// Nothing for a member who started the room (its options made it).
void show_join_notice(Conference& c, const MemberHello& hello);

}  // namespace rtconf
