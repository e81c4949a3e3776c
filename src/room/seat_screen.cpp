// SPDX-License-Identifier: MIT
#include "room/seat_screen.h"

#include <utility>

#include "wire/room_protocol.h"

namespace rtconf {

namespace {

// A member's input rows (23 and 24) are theirs while others talk: the
// transcript is printed as if they were blank, and they are put back after,
// wherever the printer scrolled.
void with_input_rows_kept(Seat& seat, const std::function<void()>& print) {
  if (seat.stage != SeatStage::in_room) {
    print();
    return;
  }
  Console& screen = seat.console;
  const auto kept = std::array{screen.cells.rows[input_row - 1], screen.cells.rows[input_row]};
  for (int row : {input_row, input_row + 1}) {
    screen.cells.rows[row - 1].fill(Cell{});
    screen.damage.mark_row(row);
  }
  // The printer goes on from where it left its own cursor.
  screen.row = std::min(seat.transcript.row, scroll_bottom);
  screen.column = seat.transcript.row > last_transcript_row ? 1 : seat.transcript.column;
  print();
  for (int i = 0; i < 2; ++i) {
    screen.cells.rows[input_row - 1 + i] = kept[i];
    screen.damage.mark_row(input_row + i);
  }
  line_edit_keep_place(seat.edit);
  // The cursor goes back to what the member is typing; while the row is
  // empty it stays with the printer, as it does for a player alone, and
  // the terminal is spared two moves a character.
  if (seat.edit.line.empty())
    console_present(screen);
  else
    line_edit_show(seat.edit);
}

void type_step(Seat& seat, const PrintStep& step) {
  if (step.kind == PrintStep::Kind::line_end) {
    transcript_end_line(seat.console, seat.transcript);
  } else if (step.kind == PrintStep::Kind::character) {
    const char bytes[2] = {static_cast<char>(step.lead), static_cast<char>(step.trail)};
    transcript_put(seat.console, seat.transcript, std::string_view(bytes, step.trail != 0 ? 2 : 1));
    transcript_lift(seat.console, seat.transcript);
  }
}

bool anything(const Damage& damage) {
  if (damage.cleared || damage.scrolls > 0) return true;
  for (const RowDamage& row : damage.rows)
    if (row.any()) return true;
  return false;
}

Damage whole_screen() {
  Damage damage;
  damage.cleared = true;
  for (int row = 1; row <= screen_rows; ++row) damage.mark_row(row);
  return damage;
}

void post(Seat& seat, std::string packet) {
  seat.outbox_bytes += packet.size();
  seat.outbox.push_back(std::move(packet));
}

}  // namespace

void show_to_seat(Room& room, Seat& seat, const std::function<void(Conference&)>& show) {
  Conference& c = *room.conference;
  struct Swap {
    Conference& c;
    Seat& seat;
    void swap() {
      std::swap(c.console, seat.console);
      std::swap(c.transcript, seat.transcript);
    }
  } swap{c, seat};
  with_input_rows_kept(seat, [&] {
    swap.swap();
    try {
      show(c);
    } catch (...) {
      swap.swap();
      throw;
    }
    swap.swap();
  });
}

void type_step_on_seat(Seat& seat, const PrintStep& step) {
  with_input_rows_kept(seat, [&] { type_step(seat, step); });
}

void show_steps_on_seat(Seat& seat, const std::vector<PrintStep>& steps) {
  with_input_rows_kept(seat, [&] {
    for (const PrintStep& step : steps) type_step(seat, step);
  });
}

void flush_seat(Seat& seat) {
  // A connection that takes nothing is sent nothing more: what changes
  // meanwhile waits in the screen, marked as damage, and goes as one update
  // once it takes packets again.
  if (seat.stalled_since) return;
  // A backlog past the bound (a member that reads, but too slowly) is
  // dropped for the whole screen.
  if (seat.outbox_bytes > seat_outbox_limit) {
    seat.outbox.clear();
    seat.outbox_bytes = 0;
    seat.changed = whole_screen();
  }
  if (std::exchange(seat.bell, false)) post(seat, encode_bell());
  if (!anything(seat.changed) && seat.console.row == seat.sent_row && seat.console.column == seat.sent_column)
    return;
  post(seat, encode_screen_update(seat.console, seat.changed));
  seat.changed.reset();
  seat.sent_row = seat.console.row;
  seat.sent_column = seat.console.column;
}

}  // namespace rtconf

namespace rtconf {

void let_seat_go(Seat& seat, RoomEnd why) {
  flush_seat(seat);
  post(seat, encode_room_end(why));
  seat.stage = SeatStage::gone;
}

void refuse_seat(Seat& seat, RoomEnd why) {
  post(seat, encode_room_end(why));
  seat.stage = SeatStage::gone;
}

}  // namespace rtconf
