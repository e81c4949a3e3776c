// SPDX-License-Identifier: MIT
#include "screen/line_input.h"

#include <cassert>

namespace rtconf {

namespace {

// A position on the screen as a cell index counted from row 1, column 1, so
// that a span of cells is a difference and a scroll is a subtraction of 80.
long cell_index(int row, int column) { return static_cast<long>(row - 1) * screen_columns + (column - 1); }

int scrolled_since(const LineEdit& ed) {
  return static_cast<int>((*ed.console).scroll_count - ed.start_scrolls);
}

int current_start_row(const LineEdit& ed) { return ed.start_row - scrolled_since(ed); }

long end_index(const Console& console) { return cell_index(console.row, console.column); }

std::size_t next_boundary(const Text& line, std::size_t pos) {
  return pos + static_cast<std::size_t>(char_length_at(line, pos));
}

std::size_t previous_boundary(const Text& line, std::size_t pos) {
  // Trail bytes look like ASCII, so boundaries are found from the start.
  std::size_t at = 0;
  std::size_t previous = 0;
  while (at < pos) {
    previous = at;
    at = next_boundary(line, at);
  }
  return previous;
}

// Draws the line into the model from where the input began: blanks over
// what was shown before, then the line. The model changes first and is shown
// once, so the terminal sees only the cells that really changed.
void draw_line(LineEdit& ed) {
  Console& console = *ed.console;
  const int row = current_start_row(ed);
  assert(row >= 1);
  const long start = cell_index(row, ed.start_column);
  const long old_end = ed.shown_end - static_cast<long>(scrolled_since(ed)) * screen_columns;
  console.row = row;
  console.column = ed.start_column;
  for (long i = start; i < old_end; ++i) console_put_char(console, " ");
  console.row = current_start_row(ed);
  console.column = ed.start_column;
  console_put_text(console, ed.line);
  ed.shown_end = end_index(console) + static_cast<long>(scrolled_since(ed)) * screen_columns;
}

void redraw_line(LineEdit& ed) {
  draw_line(ed);
  console_present((*ed.console));
}

// Puts the cursor on the character at the editing position, following the
// rules of writing text (a two-byte character never starts in column 80).
void locate_editing_position(LineEdit& ed) {
  int row = current_start_row(ed);
  int column = ed.start_column;
  auto step = [&](int width) {
    if (column > screen_columns || (width == 2 && column == screen_columns)) {
      column = 1;
      ++row;
    }
  };
  for (std::size_t at = 0; at < ed.pos; at = next_boundary(ed.line, at)) {
    const int width = char_length_at(ed.line, at);
    step(width);
    column += width;
  }
  step(char_length_at(ed.line, ed.pos));
  console_locate((*ed.console), row, column);
}

void ring_owed_bell(LineEdit& ed) {
  if (ed.bell_owed) console_beep(*ed.console);
  ed.bell_owed = false;
}

// Redraws the line and puts the cursor back at the editing position, shown
// at once: the cursor shown first after the line would be a wasted move.
void redraw_with_cursor(LineEdit& ed) {
  ring_owed_bell(ed);
  draw_line(ed);
  if (ed.pos == ed.line.size())
    console_present((*ed.console));  // the cursor already stands after the line
  else
    locate_editing_position(ed);
}

Text key_text(Key key) {
  Text text(1, static_cast<char>(key.lead));
  if (key.is_double()) text.push_back(static_cast<char>(key.trail));
  return text;
}

// Enters one character at the editing position in the current mode.
void enter_char(Text& line, std::size_t& pos, bool insert, const Text& ch) {
  if (!insert && pos < line.size()) line.erase(pos, next_boundary(line, pos) - pos);
  line.insert(pos, ch);
  pos += ch.size();
}

// Enters `ch` `times` times in the current mode, or changes nothing (a beep)
// when the line would pass its limit.
bool type_chars(LineEdit& ed, const Text& ch, std::size_t times) {
  Text line = ed.line;
  std::size_t pos = ed.pos;
  for (std::size_t i = 0; i < times; ++i) enter_char(line, pos, ed.insert, ch);
  if (line.size() > ed.limit) return false;
  ed.line = std::move(line);
  ed.pos = pos;
  return true;
}

// Blanks, at least one, until the bytes before the position are a multiple of 8.
bool type_tab(LineEdit& ed) { return type_chars(ed, " ", 8 - ed.pos % 8); }

bool is_word_char(const Text& line, std::size_t pos) {
  const auto b = static_cast<unsigned char>(line[pos]);
  if (char_length_at(line, pos) == 2) return true;
  return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

std::size_t previous_word_start(const Text& line, std::size_t pos) {
  while (pos > 0 && !is_word_char(line, previous_boundary(line, pos))) pos = previous_boundary(line, pos);
  while (pos > 0 && is_word_char(line, previous_boundary(line, pos))) pos = previous_boundary(line, pos);
  return pos;
}

std::size_t next_word_start(const Text& line, std::size_t pos) {
  while (pos < line.size() && is_word_char(line, pos)) pos = next_boundary(line, pos);
  while (pos < line.size() && !is_word_char(line, pos)) pos = next_boundary(line, pos);
  return pos;
}

void erase_char_at(LineEdit& ed) { ed.line.erase(ed.pos, next_boundary(ed.line, ed.pos) - ed.pos); }

// Applies one editing key; returns false when it is refused (a beep).
bool edit(LineEdit& ed, std::uint8_t code) {
  switch (code) {
    case keys::backspace:
      if (ed.pos > 0) {
        ed.pos = previous_boundary(ed.line, ed.pos);
        erase_char_at(ed);
      } else if (!ed.line.empty()) {
        erase_char_at(ed);
      }
      return true;
    case keys::del:
      if (ed.pos < ed.line.size()) erase_char_at(ed);
      return true;
    case keys::left:
      if (ed.pos > 0) ed.pos = previous_boundary(ed.line, ed.pos);
      return true;
    case keys::right:
      if (ed.pos < ed.line.size()) {
        ed.pos = next_boundary(ed.line, ed.pos);
        return true;
      }
      return type_chars(ed, " ", 1);
    case keys::home:
      ed.pos = 0;
      return true;
    case keys::end:
      ed.pos = ed.line.size();
      return true;
    case keys::ctrl_e:
      ed.line.erase(ed.pos);
      return true;
    case keys::ctrl_u:
      ed.line.clear();
      ed.pos = 0;
      return true;
    case keys::ctrl_b:
      ed.pos = previous_word_start(ed.line, ed.pos);
      return true;
    case keys::ctrl_f:
      ed.pos = next_word_start(ed.line, ed.pos);
      return true;
    case keys::tab:
      return type_tab(ed);
    case keys::insert:
      ed.insert = !ed.insert;
      return true;
    case keys::ctrl_t:
    case keys::line_feed:
      return true;
    default:
      return false;
  }
}

// Keys that leave insert mode when pressed (Enter and the break key end the
// input altogether).
bool ends_insert_mode(std::uint8_t code) {
  switch (code) {
    case keys::line_feed:
    case keys::left:
    case keys::right:
    case keys::home:
    case keys::end:
    case keys::ctrl_e:
    case keys::ctrl_u:
    case keys::ctrl_b:
    case keys::ctrl_f:
      return true;
    default:
      return false;
  }
}

void finish(LineEdit& ed) {
  redraw_with_cursor(ed);
  if (ed.new_line_on_enter) console_write_line(*ed.console, "");
}

}  // namespace

void line_edit_begin(LineEdit& ed, Console& console, std::string_view prompt, std::size_t limit) {
  console_write(console, prompt);
  ed = LineEdit{};
  ed.console = &console;
  ed.limit = limit;
  // The start may be a waiting cursor (column 81): the first character typed
  // then goes to the next row, as any written text would.
  ed.start_row = console.row;
  ed.start_column = console.column;
  ed.start_scrolls = console.scroll_count;
  ed.shown_end = cell_index(ed.start_row, ed.start_column);
}

EditStep line_edit_key(LineEdit& ed, Key key) {
  if (key.is_control()) {
    if (key.lead == keys::enter) {
      finish(ed);
      return EditStep::entered;
    }
    if (key.lead == keys::break_key) {
      ring_owed_bell(ed);
      ed.pos = ed.line.size();
      redraw_line(ed);
      return EditStep::broke;
    }
    if (ends_insert_mode(key.lead)) ed.insert = false;
    if (!edit(ed, key.lead)) ed.bell_owed = true;
  } else if (!is_sjis_character(key.lead, key.trail) || !type_chars(ed, key_text(key), 1)) {
    ed.bell_owed = true;
  }
  return EditStep::editing;
}

void line_edit_show(LineEdit& ed) { redraw_with_cursor(ed); }

void line_edit_keep_place(LineEdit& ed) { ed.start_scrolls = ed.console->scroll_count; }

Text console_read_line(Console& console, std::string_view prompt) {
  LineEdit ed;
  line_edit_begin(ed, console, prompt, line_limit);
  for (;;) {
    Key key;
    if (!console.platform->read_key(key)) throw ProgramEnded{EndReason::input_ended};
    const EditStep step = line_edit_key(ed, key);
    if (step == EditStep::entered) return ed.line;
    if (step == EditStep::broke) console_break(console);
    // A paste is one burst: drawn, and any refusal in it rung, once at its end.
    if (!console.platform->key_waiting()) line_edit_show(ed);
  }
}

}  // namespace rtconf
