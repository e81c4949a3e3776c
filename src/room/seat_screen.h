// SPDX-License-Identifier: MIT
#pragma once
// What the room puts on one member's screen: the crowd's steps as they are
// typed, the lines for them at once (set above the crowd's line in
// progress), and the packets that carry the changes to the member's program.

#include <span>

#include "room/room_state.h"
#include "wire/room_protocol.h"

namespace rtconf {

// One of the crowd's steps, typed to the seat as the room plays it (its
// wait is the room's to keep).
void seat_take_typed(Seat& seat, const PrintStep& step);
// Steps for the seat at once: each whole line goes above the crowd's line
// in progress, which goes on below it.
void seat_show_now(Seat& seat, std::span<const PrintStep> steps);
// What waited while the room acted on the member's line, shown now.
void seat_release_held(Seat& seat);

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
