// SPDX-License-Identifier: MIT
#include "room/room.h"

#include <algorithm>

#include "flow/conference_loop.h"
#include "flow/startup.h"
#include "room/join_notice.h"
#include "room/member_acts.h"
#include "room/seat_keys.h"
#include "room/seat_screen.h"
#include "wire/room_protocol.h"

namespace rtconf {

namespace {

bool is_wait(const PrintStep& step) {
  return step.kind == PrintStep::Kind::pause || step.kind == PrintStep::Kind::tick;
}

RoomClock::duration wait_length(const Room& room, const PrintStep& step) {
  return std::chrono::duration_cast<RoomClock::duration>(step.kind == PrintStep::Kind::tick
                                                             ? tick_length(room.choices.speed)
                                                             : pause_length(step.units, room.choices.speed));
}

// Types the step in front, or waits for it: false when it waits. A wait
// comes before what it does to the screen, as on the player's own.
bool play_front(Room& room, RoomTime now) {
  const PrintStep step = room.playing.front();
  if (is_wait(step)) {
    if (!room.step_due) room.step_due = now + wait_length(room, step);
    if (now < *room.step_due) return false;
    room.step_due.reset();
  }
  room.playing.pop_front();
  for (const auto& seat : room.seats)
    if (in_channel(*seat) && seat->live) seat_take_typed(*seat, step);
  if (step.kind == PrintStep::Kind::character) room.mid_line = true;
  if (step.kind == PrintStep::Kind::line_end) {
    room.mid_line = false;
    // Who came in while the line was typed sees the next one whole.
    for (const auto& seat : room.seats)
      if (in_channel(*seat)) seat->live = true;
  }
  return true;
}

}  // namespace

void RoomTranscript::take(const PrintStep& step) { room_.playing.push_back(step); }

void RoomSpokenLines::take(const PrintStep& step) {
  line_.push_back(step);
  if (step.kind != PrintStep::Kind::line_end) return;
  for (const auto& seat : room_.seats) {
    if (!in_channel(*seat)) continue;
    seat_release_held(*seat);  // the typist's echo comes first
    seat_show_now(*seat, line_);
  }
  line_.clear();
}

Room::Room(const RoomChoices& chosen, std::function<ClockReading()> clock)
    : choices(chosen), conference(std::make_unique<Conference>()) {
  Conference& c = *conference;
  c.clock = std::move(clock);
  c.everyone = &transcript;
  c.spoken = &spoken;
  c.chosen = choices.conference;
  start_up(c);
}

Seat& room_add_seat(Room& room, int fd, RoomTime now) {
  room.seats.push_back(std::make_unique<Seat>());
  Seat& seat = *room.seats.back();
  seat.fd = fd;
  seat.allowance_at = now;
  seat.speaker.input_row_live = true;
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
    } else if (std::count_if(room.seats.begin(), room.seats.end(),
                             [](const auto& s) { return s->stage == SeatStage::speaking; }) >= most_members) {
      refuse_seat(seat, RoomEnd::full);
    } else {
      room.anyone_joined = true;
      seat.speaker.sign_on_notes = join_notes(*hello);
      seat.stage = SeatStage::speaking;
      start_sign_on(seat);
    }
  } else if (seat.stage == SeatStage::speaking && keys != nullptr) {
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
    float elapsed = clock_seconds(c.clock()) - c.start_time;
    if (elapsed < 0) elapsed += seconds_per_day;  // midnight has passed
    status.minutes_left = std::max(0, static_cast<int>(c.chosen.minutes) - static_cast<int>(elapsed / 60));
  }
  return status;
}

void room_seat_lost(Room& room, Seat& seat) {
  member_leaves(room, seat);
  seat.stage = SeatStage::gone;
  seat.outbox.clear();
  seat.outbox_bytes = 0;
}

void room_let_everyone_go(Room& room) {
  for (const auto& seat : room.seats)
    if (seat->stage != SeatStage::gone) let_seat_go(*seat, RoomEnd::normal);
  room.over = true;
}

std::optional<RoomTime> room_advance(Room& room, RoomTime now) {
  Conference& c = *room.conference;
  while (!room.over) {
    if (!room.playing.empty()) {
      if (!play_front(room, now)) return room.step_due;
    } else if (c.closed) {
      room_let_everyone_go(room);
    } else if (c.turns_left > 0 && c.conference_started) {
      --c.turns_left;
      crowd_turn(c);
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
    if (seat->stage == SeatStage::speaking) flush_seat(*seat);
}

std::vector<int> room_sweep(Room& room) {
  std::vector<int> closed;
  std::erase_if(room.seats, [&](const std::unique_ptr<Seat>& seat) {
    if (seat->stage != SeatStage::gone || !seat->outbox.empty()) return false;
    closed.push_back(seat->fd);
    return true;
  });
  return closed;
}

}  // namespace rtconf
