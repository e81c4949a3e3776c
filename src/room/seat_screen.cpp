// SPDX-License-Identifier: MIT
#include "room/seat_screen.h"

#include <utility>

namespace rtconf {

namespace {

// A position on the screen as a cell index counted from row 1, column 1.
long cell_index(int row, int column) { return static_cast<long>(row - 1) * screen_columns + (column - 1); }

// A member's input rows (23 and 24) are theirs while others talk: the
// transcript is printed as if they were blank, and they are put back after,
// wherever the printer scrolled.
template <typename Print>
void with_input_rows_kept(Seat& seat, Print print) {
  Speaker& who = seat.speaker;
  if (!in_channel(seat)) {
    print();
    return;
  }
  Console& screen = who.screen;
  const auto kept = std::array{screen.cells.rows[input_row - 1], screen.cells.rows[input_row]};
  for (int row : {input_row, input_row + 1}) {
    screen.cells.rows[row - 1].fill(Cell{});
    screen.damage.mark_row(row);
  }
  // The printer goes on from where it left its own cursor.
  screen.row = std::min(who.place.row, scroll_bottom);
  screen.column = who.place.row > last_transcript_row ? 1 : who.place.column;
  print();
  for (int i = 0; i < 2; ++i) {
    screen.cells.rows[input_row - 1 + i] = kept[i];
    screen.damage.mark_row(input_row + i);
  }
  line_edit_keep_place(who.edit);
  // The cursor goes back to what the member is typing; while the row is
  // empty it stays with the printer, as it does for a player alone, and
  // the terminal is spared two moves a character.
  if (!who.edit.line.empty()) line_edit_show(who.edit);
}

void post(Seat& seat, std::string packet) {
  seat.outbox_bytes += packet.size();
  seat.outbox.push_back(std::move(packet));
}

// A line ended on the member's screen: it goes to the member's log, after
// what the screen showed until then. A stalled member is sent nothing; its
// lines wait, and go before its next update.
void log_line(Seat& seat, std::string_view line) {
  if (seat.stalled_since) {
    // Bounded as the outbox is: past it the oldest lines go first.
    seat.lines_waiting.push_back(encode_transcript_line(line));
    seat.lines_waiting_bytes += seat.lines_waiting.back().size();
    while (seat.lines_waiting_bytes > seat_outbox_limit) {
      seat.lines_waiting_bytes -= seat.lines_waiting.front().size();
      seat.lines_waiting.pop_front();
    }
    return;
  }
  flush_seat(seat);
  post(seat, encode_transcript_line(line));
}

// Puts one character of the crowd's line and follows where the line stands.
void put_typed_character(Seat& seat, const PrintStep& step) {
  Console& screen = seat.speaker.screen;
  LineInProgress& line = seat.typing;
  transcript_take(screen, seat.speaker.place, step);
  const int width = step.trail != 0 ? 2 : 1;
  const long shift = (screen.scroll_count - line.scrolls) * screen_columns;
  if (line.characters.empty()) {
    line.start = cell_index(screen.row, screen.column - width);
  } else {
    line.start -= shift;
  }
  line.end = cell_index(screen.row, screen.column);
  line.scrolls = screen.scroll_count;
  line.characters.push_back(step);
}

void apply_now(Seat& seat, const PrintStep& step) {
  Speaker& who = seat.speaker;
  transcript_take(who.screen, who.place, step);
  if (step.kind == PrintStep::Kind::character) {
    char bytes[2];
    seat.shown_now.append(step_character(step, bytes));
  } else if (step.kind == PrintStep::Kind::line_end) {
    log_line(seat, seat.shown_now);
    seat.shown_now.clear();
  }
}

// Takes the crowd's line in progress off the screen, prints `lines` where
// it began, and types the line again below them.
void set_above_typing(Seat& seat, std::span<const PrintStep> lines) {
  Console& screen = seat.speaker.screen;
  LineInProgress& line = seat.typing;
  const long shift = (screen.scroll_count - line.scrolls) * screen_columns;
  const long first = std::max(0L, line.start - shift);
  const long last = line.end - shift;
  for (long i = first; i < last && i < cell_index(input_row, 1); ++i) {
    const int row = static_cast<int>(i / screen_columns) + 1;
    const int column = static_cast<int>(i % screen_columns) + 1;
    screen.cells.at(row, column) = Cell{};
    screen.damage.mark(row, column, column);
  }
  seat.speaker.place =
      Transcript{static_cast<int>(first / screen_columns) + 1, static_cast<int>(first % screen_columns) + 1};
  for (const PrintStep& step : lines) apply_now(seat, step);
  const std::vector<PrintStep> again = std::move(line.characters);
  line = LineInProgress{};
  for (const PrintStep& step : again) {
    put_typed_character(seat, step);
    transcript_lift(screen, seat.speaker.place);
  }
}

}  // namespace

void seat_take_typed(Seat& seat, const PrintStep& step) {
  with_input_rows_kept(seat, [&] {
    if (step.kind == PrintStep::Kind::character) {
      put_typed_character(seat, step);
      return;
    }
    transcript_take(seat.speaker.screen, seat.speaker.place, step);
    if (step.kind == PrintStep::Kind::line_end) {
      std::string text;
      for (const PrintStep& c : seat.typing.characters) {
        char bytes[2];
        text.append(step_character(c, bytes));
      }
      seat.typing = LineInProgress{};
      log_line(seat, text);
    }
  });
}

void seat_show_now(Seat& seat, std::span<const PrintStep> steps) {
  if (steps.empty()) return;
  with_input_rows_kept(seat, [&] {
    if (seat.typing.characters.empty()) {
      for (const PrintStep& step : steps) apply_now(seat, step);
    } else {
      set_above_typing(seat, steps);
    }
  });
}

void seat_release_held(Seat& seat) {
  seat.holding = false;
  const std::vector<PrintStep> held = std::exchange(seat.held, {});
  seat_show_now(seat, held);
}

void SeatAnswers::take(const PrintStep& step) {
  if (seat_.holding) {
    seat_.held.push_back(step);
  } else {
    seat_show_now(seat_, std::span(&step, 1));
  }
}

void SeatAnswers::note(std::string_view text) { seat_.shown_now.append(text); }

namespace {

bool changed_at_all(const Damage& damage) {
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

}  // namespace

void flush_seat(Seat& seat) {
  // A connection that takes nothing is sent nothing more: what changes
  // meanwhile waits in the screen, marked as damage, and goes as one update
  // once it takes packets again.
  if (seat.stalled_since) return;
  Console& screen = seat.speaker.screen;
  // A backlog past the bound (a member that reads, but too slowly) is
  // dropped for the whole screen.
  if (seat.outbox_bytes > seat_outbox_limit) {
    // Its log's lines are kept: they are few, and a log must not lose any.
    std::erase_if(seat.outbox, [](const std::string& packet) { return !is_transcript_line(packet); });
    seat.outbox_bytes = 0;
    for (const std::string& packet : seat.outbox) seat.outbox_bytes += packet.size();
    screen.damage = whole_screen();
  }
  for (std::string& line : seat.lines_waiting) post(seat, std::move(line));
  seat.lines_waiting.clear();
  seat.lines_waiting_bytes = 0;
  if (std::exchange(screen.bell, false)) post(seat, encode_bell());
  if (!changed_at_all(screen.damage) && screen.row == seat.sent_row && screen.column == seat.sent_column)
    return;
  post(seat, encode_screen_update(screen, screen.damage));
  screen.damage.reset();
  seat.sent_row = screen.row;
  seat.sent_column = screen.column;
}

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
