// SPDX-License-Identifier: MIT
#pragma once
// What the room does when a member comes into the channel, says a line, or
// goes: the conference acts for the member's speaker, and what it printed
// reaches the screens it is for.

#include "room/room_state.h"

namespace rtconf {

// The member is in the channel: the host welcomes them, once the
// conference is open and the greetings' budget allows.
void member_came_in(Room& room, Seat& seat, RoomTime now);
// The member entered seat.speaker.input_line.
void member_says(Room& room, Seat& seat);
// The member is out of the channel from now on (a lost connection, the
// break key): everyone else sees them off.
void member_leaves(Room& room, Seat& seat);

}  // namespace rtconf
