// SPDX-License-Identifier: MIT
#pragma once
// What the room does with a member's line, arrival and departure.

#include "room/room.h"

namespace rtconf {

// Takes the events that wait, in order, until one of them has started
// typing something to everyone: the events after it wait for the next line
// end, so that they come out after it.
void take_events(Room& room);

// The member is out of the room from now on: the others are told at the
// next line end, as when a member says /E.
void leave_room(Room& room, Seat& seat);

}  // namespace rtconf
