// SPDX-License-Identifier: MIT
// A UTF-8 terminal's bytes through the key decoder into line after line of
// the line editor on one console, as a user would type a whole session. A
// byte 0xFF (never valid UTF-8) stands for the terminal going quiet, so that
// a lone Escape is settled by the decoder's timeout.
//
// Every line read: at most 255 bytes, well-formed Shift-JIS, no control byte.
// The console: its cursor on the screen, row 25 untouched, no split
// character in any cell.

#include <cstddef>
#include <cstdint>
#include <string>

#include "screen/console.h"
#include "screen/line_input.h"
#include "services/text.h"
#include "sim/virtual_platform.h"
#include "terminal/key_decoder.h"

namespace {

constexpr std::uint8_t quiet = 0xFF;

void check(bool ok) {
  if (!ok) __builtin_trap();
}

bool single_byte_character(std::uint8_t b) { return (b >= 0x20 && b <= 0x7E) || (b >= 0xA1 && b <= 0xDF); }
bool trail_byte(std::uint8_t b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

void check_line(const std::string& line) {
  check(line.size() <= static_cast<std::size_t>(rtconf::line_limit));
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(line[i]);
    if (rtconf::is_lead_byte(b)) {
      check(i + 1 < line.size() && trail_byte(static_cast<std::uint8_t>(line[i + 1])));
      ++i;
    } else {
      check(single_byte_character(b));
    }
  }
}

void check_console(const rtconf::Console& console) {
  check(console.row >= 1 && console.row <= rtconf::scroll_bottom);
  check(console.column >= 1 && console.column <= rtconf::screen_columns + 1);
  for (int column = 1; column <= rtconf::screen_columns; ++column)
    check(console.cells.at(rtconf::screen_rows, column) == rtconf::Cell{});
  for (int row = 1; row <= rtconf::scroll_bottom; ++row) {
    for (int column = 1; column <= rtconf::screen_columns; ++column) {
      const rtconf::Cell& cell = console.cells.at(row, column);
      if (cell.kind == rtconf::CellKind::lead_half)
        check(column < rtconf::screen_columns &&
              console.cells.at(row, column + 1).kind == rtconf::CellKind::trail_half);
      if (cell.kind == rtconf::CellKind::single) check(cell.lead >= 0x20 && cell.lead != 0x7F);
    }
  }
}

void type_keys(rtconf::VirtualPlatform& platform, const rtconf::KeyEvents& events) {
  for (const rtconf::KeyEvent& e : events)
    if (!e.refused) platform.type_key(e.key);  // the real platform beeps instead
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  rtconf::KeyDecoder decoder = rtconf::make_key_decoder(rtconf::Codeset::utf8, 0x7F);
  rtconf::VirtualPlatform platform;
  for (std::size_t i = 0; i < size; ++i)
    type_keys(platform,
              data[i] == quiet ? rtconf::decoder_timeout(decoder) : rtconf::decoder_feed(decoder, data[i]));
  type_keys(platform, rtconf::decoder_timeout(decoder));
  platform.type_control(rtconf::keys::enter);

  rtconf::Console console;
  console.platform = &platform;
  try {
    while (!platform.script.empty()) {
      rtconf::console_locate(console, 23, 1);
      check_line(rtconf::console_read_line(console, ""));
      check_console(console);
    }
  } catch (const rtconf::ProgramEnded&) {
    // The break key ends the program; the screen must still be sound.
    check_console(console);
  }
  return 0;
}
