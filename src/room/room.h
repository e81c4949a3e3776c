// SPDX-License-Identifier: MIT
#pragma once
// A live room's steps, apart from its sockets: connections come and go,
// packets come in, the conference's steps are played out in time, and each
// screen's changes go out as packets. Each takes the time as an argument.

#include <optional>
#include <string_view>
#include <vector>

#include "room/room_state.h"
#include "wire/room_protocol.h"

namespace rtconf {

// A new connection; it speaks once its hello has come.
Seat& room_add_seat(Room& room, int fd, RoomTime now);
// One packet the connection sent. A packet that is not well formed, or
// comes out of turn, lets the member go (their connection only).
void room_take_packet(Room& room, Seat& seat, std::string_view packet, RoomTime now);
// How the room stands, for a StatusQuery: members, started, minutes left.
RoomStatus room_status(const Room& room);
// The connection closed or failed: the member leaves as with /E.
void room_seat_lost(Room& room, Seat& seat);
// Plays what is due at `now`: typed steps and the crowd's turns. Returns
// when the room next has something to do by itself; nothing when only a
// member can wake it.
std::optional<RoomTime> room_advance(Room& room, RoomTime now);
// Every member gets its last packets and its end: the room is over.
void room_let_everyone_go(Room& room);
// Puts what changed on each screen into its outbox as packets.
void room_flush(Room& room);
// Seats let go whose outbox is empty, removed; their descriptors are given
// back for closing.
std::vector<int> room_sweep(Room& room);

}  // namespace rtconf
