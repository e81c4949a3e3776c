// SPDX-License-Identifier: MIT
#include "room/seat_keys.h"

#include <algorithm>

#include "flow/input_row.h"
#include "flow/sign_on.h"
#include "flow/speaker_keys.h"
#include "room/member_acts.h"
#include "room/seat_screen.h"

namespace rtconf {

namespace {

// A person sends a few lines in a row at most; a flood is refused with a
// beep, the line kept on the row.
bool allowed_a_line(Seat& seat, RoomTime now) {
  using std::chrono::duration;
  // Time earns back fractions of a line: at 0.6, half a refill period makes 1.1, and sending
  // leaves 0.1. A refused try keeps its fraction.
  const double regained = duration<double>(now - seat.allowance_at) / duration<double>(member_line_refill);
  seat.allowance = std::min(member_line_burst, seat.allowance + regained);
  seat.allowance_at = now;
  if (seat.allowance < 1) return false;
  seat.allowance -= 1;
  return true;
}

void line_entered(Room& room, Seat& seat, RoomTime now) {
  Speaker& who = seat.speaker;
  if (!allowed_a_line(seat, now)) {
    console_beep(who.screen);
    const Text kept = who.edit.line;
    begin_input_row(who, kept);
    return;
  }
  who.input_line = end_input_row(who);
  history_add(seat.history, who.input_line);
  member_says(room, seat);
}

// Up and Down on the member's live row: its own earlier lines, in the
// mode it was typing in; a beep where there is none further.
void recall(Seat& seat, bool older) {
  Speaker& who = seat.speaker;
  Text shown;
  if (!(older ? history_older(seat.history, who.edit.line, shown) : history_newer(seat.history, shown))) {
    console_beep(who.screen);
    return;
  }
  const bool insert = who.edit.insert;
  begin_input_row(who, shown);
  who.edit.insert = insert;
}

void take_key(Room& room, Seat& seat, Key key, RoomTime now) {
  Speaker& who = seat.speaker;
  if (who.stage == SpeakerStage::talking && key.is_control() &&
      (key.lead == keys::up || key.lead == keys::down)) {
    recall(seat, key.lead == keys::up);
    return;
  }
  switch (speaker_key(*room.conference, who, key)) {
    case KeyOutcome::editing:
    case KeyOutcome::signing_on:
      return;
    case KeyOutcome::came_in:
      member_came_in(room, seat, now);
      return;
    case KeyOutcome::line:
      line_entered(room, seat, now);
      return;
    case KeyOutcome::broke:
      member_leaves(room, seat);
      console_show_break(who.screen);
      return;
    case KeyOutcome::after_break:
      console_end_break(who.screen);
      let_seat_go(seat, RoomEnd::break_key);
      return;
  }
}

}  // namespace

void start_sign_on(Seat& seat) { sign_on_begin(seat.speaker); }

void take_keys(Room& room, Seat& seat, std::span<const Key> keys, RoomTime now) {
  for (const Key key : keys) {
    if (seat.stage == SeatStage::gone) return;
    take_key(room, seat, key, now);
  }
  if (seat.stage != SeatStage::gone && seat.speaker.stage != SpeakerStage::after_break)
    line_edit_show(seat.speaker.edit);
}

}  // namespace rtconf
