// SPDX-License-Identifier: MIT
#pragma once
// The room's one conference, acting for a member: what it prints is
// recorded, then typed to everyone or shown to one.

#include <functional>

#include "room/room.h"

namespace rtconf {

// Runs `act` with the conference speaking for `seat` (its handle, the line
// it entered, its echo setting), and takes back what `act` changed of them.
void act_for(Room& room, Seat& seat, const Text& line, const std::function<void()>& act);

// Records in room.captured what `act` prints on the conference's console.
// True when the conference ended meanwhile (its closing ceremony ran).
bool record(Room& room, const std::function<void(Conference&)>& act);

// The recording typed to every member, before whatever was being typed.
void type_to_everyone(Room& room);
// The recording shown whole, at once, to every member.
void show_to_everyone(Room& room);

bool in_room(const Seat& seat);

// The real members as /U lists them, from the seats.
void list_room_members(Room& room);

}  // namespace rtconf
