// SPDX-License-Identifier: MIT
// Arbitrary screen contents through the renderer. A first screen is shown,
// then a second one after a clear and some scrolls. What reaches the
// terminal holds no control byte besides the renderer's own sequences, line
// feeds, carriage returns and backspaces; it scrolls no more than asked; and a small
// terminal fed those bytes ends up showing exactly what a full repaint of the
// second screen shows.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "../tests/terminal/mini_terminal.h"
#include "terminal/renderer.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

// Reads the input round and round, so that even a short one fills both
// screens, and the two screens differ.
struct Input {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t pos = 0;
  std::uint8_t next() { return data[pos++ % size]; }
};

void fill(rtconf::Console& console, Input& in) {
  for (auto& row : console.cells.rows)
    for (rtconf::Cell& cell : row) {
      cell.lead = in.next();
      cell.trail = in.next();
      cell.kind = static_cast<rtconf::CellKind>(in.next() % 3);
    }
}

void set_cursor_and_rules(rtconf::Console& console, Input& in) {
  console.row = 1 + in.next() % rtconf::scroll_bottom;
  console.column = 1 + in.next() % (rtconf::screen_columns + 1);  // 81: waiting
  console.ruled_rows = std::bitset<rtconf::screen_rows>(in.next() | in.next() << 8 | in.next() << 16);
  for (auto& d : console.damage.rows) d = rtconf::RowDamage{1, rtconf::screen_columns};
}

// Takes out the renderer's own escape sequences, line feeds, carriage
// returns and backspaces; any other control byte is a fault.
void check_controls(const std::string& bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(bytes[i]);
    if (b == 0x1B) {
      check(i + 1 < bytes.size() && bytes[i + 1] == '[');
      i += 2;
      while (i < bytes.size() && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';' || bytes[i] == '?'))
        ++i;
      check(i < bytes.size() && (bytes[i] == '@' || (bytes[i] >= 'A' && bytes[i] <= 'Z') ||
                                 (bytes[i] >= 'a' && bytes[i] <= 'z')));
    } else if (b != '\n' && b != '\r' && b != '\b') {
      check(b >= 0x20 && b != 0x7F);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  Input in{data, size};
  const int scrolls = in.next() % 30;
  const bool cleared = in.next() & 1;
  const auto codeset = static_cast<rtconf::Codeset>(in.next() % 3);

  auto console = std::make_unique<rtconf::Console>();
  auto shown = std::make_unique<rtconf::testing::MiniTerminal>();
  rtconf::Renderer renderer = rtconf::make_renderer(codeset);
  // As the terminal session and platform start: the set-up, then a renderer that knows it.
  renderer.out = rtconf::terminal_setup;
  rtconf::render_forget(renderer);
  set_cursor_and_rules(*console, in);
  fill(*console, in);
  rtconf::render_changes(renderer, *console);

  set_cursor_and_rules(*console, in);
  fill(*console, in);
  console->damage.cleared = cleared;
  console->damage.scrolls = scrolls;
  const std::size_t second = renderer.out.size();
  rtconf::render_changes(renderer, *console);
  check_controls(renderer.out);
  if (codeset != rtconf::Codeset::utf8) return 0;  // the small terminal reads UTF-8 only

  // Line feeds also move the cursor down; only the scrolls asked for may scroll.
  shown->feed(renderer.out.substr(0, second));
  check(shown->scrolls == 0);
  shown->feed(renderer.out.substr(second));
  check(shown->scrolls <= scrolls);
  auto repainted = std::make_unique<rtconf::testing::MiniTerminal>();
  rtconf::Renderer fresh = rtconf::make_renderer(codeset);
  rtconf::render_redraw(fresh, *console);
  repainted->feed(rtconf::terminal_setup);
  repainted->feed(fresh.out);
  for (int row = 1; row <= rtconf::screen_rows; ++row) {
    check(shown->text(row) == repainted->text(row));
    for (int c = 0; c < rtconf::screen_columns; ++c)
      check(shown->cells[row - 1][c].underline == repainted->cells[row - 1][c].underline);
  }
  check(shown->row == repainted->row && shown->column == repainted->column);
  check(shown->unknown.empty() && repainted->unknown.empty());
  return 0;
}
