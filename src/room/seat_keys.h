// SPDX-License-Identifier: MIT
#pragma once
// A member's keys: they go to the member's speaker steps, and what those
// say is carried out for the room.

#include <span>

#include "room/room_state.h"

namespace rtconf {

// The member's hello came: the sign-on screen, the handle prompt.
void start_sign_on(Seat& seat);
// Keys as the member typed them; the screen shows the line once for them all.
void take_keys(Room& room, Seat& seat, std::span<const Key> keys, RoomTime now);

}  // namespace rtconf
