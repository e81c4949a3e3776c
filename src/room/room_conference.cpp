// SPDX-License-Identifier: MIT
#include "room/room_conference.h"

#include <algorithm>

#include "room/seat_screen.h"

namespace rtconf {

// Lends the room's one conference to a member at a time and records what it prints. The recording
// then goes either to the front of the shared typing queue or straight onto the screens of the
// seats in the room.
bool in_room(const Seat& seat) { return seat.stage == SeatStage::in_room; }

void list_room_members(Room& room) {
  std::vector<RoomMember>& members = room.conference->room_members;
  members.clear();
  for (const auto& seat : room.seats)
    if (in_room(*seat)) members.push_back(RoomMember{seat->job, seat->handle});
  std::sort(members.begin(), members.end(),
            [](const RoomMember& a, const RoomMember& b) { return a.job < b.job; });
}

void act_for(Room& room, Seat& seat, const Text& line, const std::function<void()>& act) {
  Conference& c = *room.conference;
  c.user_handle = seat.handle;
  c.input_line = line;
  c.centre_echo = seat.centre_echo;
  act();
  seat.handle = c.user_handle;
  seat.centre_echo = c.centre_echo;
  // Rebuilt because `act` may have given the seat a new handle.
  list_room_members(room);
}

bool record(Room& room, const std::function<void(Conference&)>& act) {
  Conference& c = *room.conference;
  room.captured.clear();
  c.transcript.steps = &room.captured;
  bool ended = false;
  try {
    act(c);
  } catch (const ProgramEnded&) {
    ended = true;
  }
  // Reached after a normal return and after ProgramEnded alike, so later printing is not captured.
  c.transcript.steps = nullptr;
  return ended;
}

void type_to_everyone(Room& room) {
  // With A, B waiting and X, Y captured, the queue becomes X, Y, A, B.
  room.playing.insert(room.playing.begin(), room.captured.begin(), room.captured.end());
}

void show_to_everyone(Room& room) {
  for (const auto& seat : room.seats)
    if (in_room(*seat)) show_steps_on_seat(*seat, room.captured);
}

}  // namespace rtconf
