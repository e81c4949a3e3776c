// SPDX-License-Identifier: MIT
#include "room/room.h"

#include <algorithm>

#include "flow/conference_loop.h"
#include "flow/startup.h"
#include "room/member_events.h"
#include "room/room_conference.h"
#include "room/seat_keys.h"
#include "room/seat_screen.h"
#include "wire/room_protocol.h"

namespace rtconf {

namespace {

RoomClock::duration step_length(const Room& room, const PrintStep& step) {
  const auto length = step.kind == PrintStep::Kind::tick
                          ? std::chrono::duration<double, std::micro>(clock_tick)
                          : std::chrono::duration<double, std::micro>(step.units * pause_unit);
  return std::chrono::duration_cast<RoomClock::duration>(length / room.choices.speed);
}

bool is_wait(const PrintStep& step) {
  return step.kind == PrintStep::Kind::pause || step.kind == PrintStep::Kind::tick;
}

// Types the step in front, or waits for it: false when it waits.
bool play_front(Room& room, RoomTime now) {
  const PrintStep step = room.playing.front();
  if (is_wait(step)) {
    if (!room.step_due) room.step_due = now + step_length(room, step);
    if (now < *room.step_due) return false;
    room.step_due.reset();
    room.playing.pop_front();
    return true;
  }
  room.playing.pop_front();
  for (const auto& seat : room.seats)
    if (in_room(*seat)) type_step_on_seat(*seat, step);
  // Members' lines come in between two lines of the crowd.
  if (step.kind == PrintStep::Kind::line_end) take_events(room);
  return true;
}

void crowd_speaks(Room& room) {
  --room.turns_left;
  if (record(room, crowd_turn)) room.closing = true;
  room.playing.insert(room.playing.end(), room.captured.begin(), room.captured.end());
}

}  // namespace

Room::Room(const RoomChoices& chosen, std::function<ClockReading()> clock_reading)
    : choices(chosen),
      clock(std::move(clock_reading)),
      conference(std::make_unique<Conference>()),
      engine_platform(clock) {
  Conference& c = *conference;
  c.console.platform = &engine_platform;
  c.chosen = choices.conference;
  start_up(c);
  init_roster(c.roster, c.random);
}

Seat& room_add_seat(Room& room, int fd, RoomTime now) {
  room.seats.push_back(std::make_unique<Seat>(room.clock));
  Seat& seat = *room.seats.back();
  seat.fd = fd;
  seat.allowance_at = now;
  return seat;
}

void room_take_packet(Room& room, Seat& seat, std::string_view packet, RoomTime now) {
  if (seat.stage == SeatStage::gone) return;
  const std::optional<MemberMessage> message = parse_member_message(packet);
  const auto* hello = message ? std::get_if<MemberHello>(&*message) : nullptr;
  const auto* keys = message ? std::get_if<MemberKeys>(&*message) : nullptr;
  const auto* query = message ? std::get_if<StatusQuery>(&*message) : nullptr;
  if (seat.stage == SeatStage::hello && query != nullptr) {
    // Only asking: the answer, then the connection closes. Never a member,
    // so nobody sees it come or go.
    seat.outbox.push_back(encode_room_status(room_status(room)));
    seat.outbox_bytes += seat.outbox.back().size();
    seat.stage = SeatStage::gone;
  } else if (seat.stage == SeatStage::hello && hello != nullptr) {
    if (hello->version != room_protocol_version) {
      refuse_seat(seat, RoomEnd::version);
    } else if (std::count_if(room.seats.begin(), room.seats.end(), [](const auto& s) {
                 return s->stage != SeatStage::hello && s->stage != SeatStage::gone;
               }) >= most_members) {
      refuse_seat(seat, RoomEnd::full);
    } else {
      room.anyone_joined = true;
      seat.hello = *hello;
      start_sign_on(seat);
    }
  } else if (seat.stage != SeatStage::hello && keys != nullptr) {
    take_keys(room, seat, keys->keys, now);
  } else {
    room_seat_lost(room, seat);  // not our language, or out of turn
  }
}

RoomStatus room_status(const Room& room) {
  RoomStatus status;
  status.members = static_cast<int>(std::count_if(room.seats.begin(), room.seats.end(), [](const auto& s) {
    return s->stage != SeatStage::hello && s->stage != SeatStage::gone;
  }));
  const Conference& c = *room.conference;
  status.started = c.conference_started;
  if (status.started) {
    // As the host counts: the minutes chosen less the whole minutes gone.
    float elapsed = clock_seconds(room.clock()) - c.start_time;
    if (elapsed < 0) elapsed += seconds_per_day;  // midnight has passed
    status.minutes_left = std::max(0, static_cast<int>(c.chosen.minutes) - static_cast<int>(elapsed / 60));
  }
  return status;
}

void room_seat_lost(Room& room, Seat& seat) {
  leave_room(room, seat);
  seat.outbox.clear();
  seat.outbox_bytes = 0;
}

void room_let_everyone_go(Room& room) {
  for (const auto& seat : room.seats)
    if (seat->stage != SeatStage::gone) let_seat_go(*seat, RoomEnd::normal);
  room.over = true;
}

std::optional<RoomTime> room_advance(Room& room, RoomTime now) {
  while (!room.over) {
    if (!room.playing.empty()) {
      if (!play_front(room, now)) return room.step_due;
    } else if (room.closing) {
      room_let_everyone_go(room);
    } else if (!room.events.empty()) {
      take_events(room);
    } else if (room.turns_left > 0 && room.conference->conference_started) {
      crowd_speaks(room);
    } else {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

void room_flush(Room& room) {
  for (const auto& seat : room.seats)
    // A connection is sent nothing before its hello is answered: a refusal
    // is then the first thing it hears.
    if (seat->stage != SeatStage::gone && seat->stage != SeatStage::hello) flush_seat(*seat);
}

std::vector<int> room_sweep(Room& room) {
  std::vector<int> closed;
  std::erase_if(room.seats, [&](const std::unique_ptr<Seat>& seat) {
    if (seat->stage != SeatStage::gone || !seat->outbox.empty()) return false;
    // Whatever it did after it left is void (/E, then more lines at once).
    std::erase_if(room.events, [&](const RoomEvent& e) { return e.seat == seat.get(); });
    closed.push_back(seat->fd);
    return true;
  });
  return closed;
}

}  // namespace rtconf
