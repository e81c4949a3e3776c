// SPDX-License-Identifier: MIT
#include "room/member_events.h"

#include <algorithm>

#include "commands/leaving.h"
#include "conference/posting.h"
#include "crowd/arrivals.h"
#include "flow/ceremonies.h"
#include "flow/command_table.h"
#include "flow/conference_loop.h"
#include "room/room_conference.h"
#include "room/seat_screen.h"
#include "wire/room_protocol.h"

namespace rtconf {

namespace {

// The first chat line opens the conference; the host greets everyone who
// is in, the member who spoke first.
void open_conference(Room& room, Seat& opener) {
  // The ceremony and the welcomes go into one recording, so they are typed as one piece. With
  // three seats in the room, the loop welcomes two, since the opener is skipped.
  record(room, [&](Conference& c) {
    opening_ceremony(c);
    for (const auto& seat : room.seats)
      if (in_room(*seat) && seat.get() != &opener) host_welcome(c, seat->handle);
  });
  type_to_everyone(room);
}

// True when it started typing to everyone.
bool chat(Room& room, Seat& seat, const Text& line) {
  act_for(room, seat, line, [&] { record(room, post_chat_line); });
  show_to_everyone(room);
  if (!room.conference->conference_started) {
    act_for(room, seat, line, [&] { open_conference(room, seat); });
    return true;
  }
  // The count is set, not added to, so two chat lines in a row leave one line's worth of turns.
  room.turns_left = turns_per_chat_line;
  return false;
}

void close_room(Room& room) {
  record(room, closing_ceremony);
  // This stops the loop in take_events, so events still queued are not taken.
  room.closing = true;
  type_to_everyone(room);
}

// /E: the goodbye, shown to the member at once and typed to the others, then
// the end notice to the member alone.
void say_goodbye_and_go(Room& room, Seat& seat, const Text& line) {
  act_for(room, seat, line, [&] { record(room, say_goodbye); });
  show_steps_on_seat(seat, room.captured);
  show_to_seat(room, seat, [](Conference& c) {
    // ProgramEnded is caught here so that the steps below still run: the seat is let go and the
    // others get the goodbye.
    try {
      end_notice(c);
    } catch (const ProgramEnded&) {
    }
  });
  let_seat_go(seat, RoomEnd::normal);
  // The list is built from the seats, so it must come after the seat has been let go.
  list_room_members(room);
  type_to_everyone(room);
}

// True when it started typing to everyone.
bool run_command(Room& room, Seat& seat, const Text& line, const CommandRow& row) {
  switch (row.reach) {
    case Reach::own:
      act_for(room, seat, line, [&] { show_to_seat(room, seat, row.action); });
      return false;
    case Reach::roster: {
      // The action returns no result, so a copy of the roster taken beforehand tells whether it
      // did anything.
      const auto before = room.conference->roster.present;
      act_for(room, seat, line, [&] { record(room, row.action); });
      if (room.conference->roster.present == before) {
        show_steps_on_seat(seat, room.captured);  // a refusal: the typist's alone
        return false;
      }
      type_to_everyone(room);
      return true;
    }
    case Reach::leaves:
      say_goodbye_and_go(room, seat, line);
      return true;
    case Reach::closes:
      act_for(room, seat, line, [&] { close_room(room); });
      return true;
  }
  return false;
}

// A line whose member is out of the room by its turn is dropped, with no echo.
bool take_line(Room& room, Seat& seat, const Text& line) {
  if (!in_room(seat)) return false;
  if (seat.centre_echo) show_to_seat(room, seat, [&](Conference& c) { post_text(c, line); });
  if (const CommandRow* row = find_command(line)) return run_command(room, seat, line, *row);
  return chat(room, seat, line);
}

bool welcome(Room& room, Seat& seat) {
  // Before the conference starts nobody is welcomed here; open_conference greets those already in.
  if (!room.conference->conference_started || !in_room(seat)) return false;
  record(room, [&](Conference& c) { host_welcome(c, seat.handle); });
  type_to_everyone(room);
  return true;
}

bool say_farewell(Room& room, const Text& handle) {
  record(room, [&](Conference& c) {
    // A departure carries no seat to act for, so the handle is set directly.
    c.user_handle = handle;
    say_goodbye(c);
  });
  type_to_everyone(room);
  return true;
}

bool take_event(Room& room, const RoomEvent& event) {
  switch (event.kind) {
    case RoomEvent::Kind::line:
      return take_line(room, *event.seat, event.text);
    case RoomEvent::Kind::joined:
      return welcome(room, *event.seat);
    case RoomEvent::Kind::left:
      return say_farewell(room, event.text);
  }
  return false;
}

}  // namespace

void take_events(Room& room) {
  // With a chat line, /E and another chat line queued in a started conference, the first two are
  // taken and the third waits for the next call.
  while (!room.events.empty() && !room.closing) {
    const RoomEvent event = std::move(room.events.front());
    room.events.pop_front();
    if (take_event(room, event)) return;
  }
}

void leave_room(Room& room, Seat& seat) {
  const bool was_in = in_room(seat);
  seat.stage = SeatStage::gone;
  // Queued events hold bare pointers to the seat, so they must go before it is destroyed. The
  // farewell pushed below carries a null seat and its own copy of the handle, so it can outlive
  // the seat.
  std::erase_if(room.events, [&](const RoomEvent& e) { return e.seat == &seat; });
  if (!was_in) return;
  list_room_members(room);
  if (seat.announced) room.events.push_back(RoomEvent{RoomEvent::Kind::left, nullptr, seat.handle});
}

}  // namespace rtconf
