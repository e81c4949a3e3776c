// SPDX-License-Identifier: MIT
#pragma once
// What the room puts on one member's screen: the conference's own
// functions printing to that member alone, the steps every member is typed,
// and the packets that carry the changes to the member's program.

#include <functional>
#include <vector>

#include "room/room.h"
#include "wire/room_protocol.h"

namespace rtconf {

// Runs `show` with the seat's screen as the conference's console and
// printer, so that what it prints reaches this member alone, at once.
void show_to_seat(Room& room, Seat& seat, const std::function<void(Conference&)>& show);

// Types one recorded character or line end on the seat's transcript (its
// pauses are the caller's to keep).
void type_step_on_seat(Seat& seat, const PrintStep& step);
// A whole recording at once.
void show_steps_on_seat(Seat& seat, const std::vector<PrintStep>& steps);

// Packets for what changed since the last ones: a bell, then the screen.
void flush_seat(Seat& seat);
// The member's last packets, then the end packet saying why; the seat is gone.
void let_seat_go(Seat& seat, RoomEnd why);
// A connection refused before it signed on hears only why: nothing of the
// screen it never had comes first.
void refuse_seat(Seat& seat, RoomEnd why);

// Packets waiting for a member, at most: past it they are dropped and the
// whole screen is sent once the member takes packets again.
constexpr std::size_t seat_outbox_limit = 256 * 1024;

}  // namespace rtconf
