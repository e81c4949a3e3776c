// SPDX-License-Identifier: MIT
#include "room/seat_keys.h"

#include <algorithm>

#include "commands/listing.h"
#include "conference/posting.h"
#include "flow/sign_on.h"
#include "room/join_notice.h"
#include "room/member_events.h"
#include "room/room_conference.h"
#include "room/seat_screen.h"

namespace rtconf {

namespace {

void ask_handle(Seat& seat) {
  seat.before_edit = seat.console.cells;
  seat.scrolls_before_edit = seat.console.scroll_count;
  console_locate(seat.console, input_row, 1);
  line_edit_begin(seat.edit, seat.console, handle_prompt, line_limit);
}

// A fresh input row for the member's next line, holding `kept` (a refused
// line stays to be sent again).
void begin_member_line(Seat& seat, const Text& kept) {
  for (int row : {input_row, input_row + 1}) {
    console_locate(seat.console, row, 1);
    console_put_text(seat.console, blank_text(screen_columns));
  }
  console_locate(seat.console, input_row, 1);
  line_edit_begin(seat.edit, seat.console, "", member_line_limit);
  seat.edit.new_line_on_enter = false;  // the row is cleared for the next line instead
  seat.edit.line = kept;
  seat.edit.pos = kept.size();
}

int people_in_channel(Room& room) {
  Conference& c = *room.conference;
  count_present(c.roster);
  return c.roster.head_count + static_cast<int>(c.room_members.size());
}

void handle_entered(Room& room, Seat& seat) {
  put_rows_back_after_input(seat.console, seat.before_edit, seat.scrolls_before_edit);
  if (seat.edit.line.empty()) {
    ask_handle(seat);
    return;
  }
  seat.handle = seat.edit.line;
  const int people = people_in_channel(room);
  show_to_seat(room, seat, [&](Conference& c) {
    clear_input_row(c);
    c.transcript.row = 3;
    c.transcript.column = 1;
    show_banner(c);
    show_join_notice(c, seat.hello);
    post_channel_status(c, people);
    ask_channel(c);
  });
  line_edit_begin(seat.edit, seat.console, channel_prompt, line_limit);
  seat.stage = SeatStage::channel;
}

int free_job(const Room& room) {
  for (int job = first_member_job;; ++job) {
    const bool taken = std::any_of(room.seats.begin(), room.seats.end(),
                                   [&](const auto& s) { return in_room(*s) && s->job == job; });
    if (!taken) return job;
  }
}

void channel_entered(Room& room, Seat& seat, RoomTime now) {
  const Text answer = seat.edit.line;
  show_to_seat(room, seat, [&](Conference& c) { note_channel_answer(c, answer); });
  if (!is_channel_one(answer)) {
    show_to_seat(room, seat, refuse_channel);
    line_edit_begin(seat.edit, seat.console, channel_prompt, line_limit);
    return;
  }
  show_to_seat(room, seat, open_channel);
  seat.job = free_job(room);
  seat.stage = SeatStage::in_room;
  list_room_members(room);
  begin_member_line(seat, "");
  seat.announced = join_budget_take(room.join_budget, seat.uid, now);
  if (seat.announced) room.events.push_back(RoomEvent{RoomEvent::Kind::joined, &seat, {}});
}

// A person sends a few lines in a row at most; a flood is refused with a
// beep, the line kept on the row.
bool allowed_a_line(Seat& seat, RoomTime now) {
  using std::chrono::duration;
  const double regained = duration<double>(now - seat.allowance_at) / duration<double>(member_line_refill);
  seat.allowance = std::min(member_line_burst, seat.allowance + regained);
  seat.allowance_at = now;
  if (seat.allowance < 1) return false;
  seat.allowance -= 1;
  return true;
}

void line_entered(Room& room, Seat& seat, RoomTime now) {
  Text line = seat.edit.line;
  if (!allowed_a_line(seat, now)) {
    seat.platform.beep();
    begin_member_line(seat, line);
    return;
  }
  history_add(seat.history, line);
  begin_member_line(seat, "");
  if (line.empty()) line = " ";
  room.events.push_back(RoomEvent{RoomEvent::Kind::line, &seat, std::move(line)});
}

void entered(Room& room, Seat& seat, RoomTime now) {
  if (seat.stage == SeatStage::handle)
    handle_entered(room, seat);
  else if (seat.stage == SeatStage::channel)
    channel_entered(room, seat, now);
  else
    line_entered(room, seat, now);
}

// Up and Down on the member's live row: its own earlier lines, in the
// mode it was typing in; a beep where there is none further.
void recall(Seat& seat, bool older) {
  Text shown;
  if (!(older ? history_older(seat.history, seat.edit.line, shown) : history_newer(seat.history, shown))) {
    seat.platform.beep();
    return;
  }
  const bool insert = seat.edit.insert;
  begin_member_line(seat, shown);
  seat.edit.insert = insert;
}

void take_key(Room& room, Seat& seat, Key key, RoomTime now) {
  if (seat.stage == SeatStage::broken) {
    let_seat_go(seat, RoomEnd::break_key);
    return;
  }
  if (seat.stage == SeatStage::in_room && key.is_control() &&
      (key.lead == keys::up || key.lead == keys::down)) {
    recall(seat, key.lead == keys::up);
    return;
  }
  switch (line_edit_key(seat.edit, key)) {
    case EditStep::editing:
      return;
    case EditStep::entered:
      entered(room, seat, now);
      return;
    case EditStep::broke:
      leave_room(room, seat);
      console_show_break(seat.console);
      seat.stage = SeatStage::broken;
      return;
  }
}

bool editing(const Seat& seat) {
  return seat.stage == SeatStage::handle || seat.stage == SeatStage::channel ||
         seat.stage == SeatStage::in_room;
}

}  // namespace

void start_sign_on(Seat& seat) {
  console_clear(seat.console);
  draw_input_frame(seat.console);
  seat.stage = SeatStage::handle;
  ask_handle(seat);
}

void take_keys(Room& room, Seat& seat, std::span<const Key> keys, RoomTime now) {
  for (const Key key : keys) {
    if (seat.stage == SeatStage::gone) return;
    take_key(room, seat, key, now);
  }
  if (editing(seat)) line_edit_show(seat.edit);
}

}  // namespace rtconf
