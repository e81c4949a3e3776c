// SPDX-License-Identifier: MIT
#pragma once
// The fewest bytes a terminal needs to follow the model, update by update:
// what the changed cells need and the moves between them, on a terminal
// that scrolls only the rows above the rules and shifts a row's tail with
// insert or delete character. Each move and each shift is priced at its
// cheapest, so no renderer can send less; `make bench` sets the renderer's
// bytes against it.

#include <array>
#include <cstddef>

#include "screen/console.h"
#include "terminal/glyphs.h"
#include "terminal/renderer.h"

namespace rtconf::bench {

struct LowerBound {
  GlyphTable glyphs = make_glyph_table(Codeset::utf8);
  std::array<ShownRow, screen_rows> shown{};  // what the ideal terminal shows
  int row = 1, column = 1;                    // its cursor; column 0: not known
  bool underline = false;
  int region_bottom = scroll_bottom;
  bool cleared = false;  // noted since the screen was last shown
  int scrolls = 0;
  std::size_t bytes = 0;  // the bound so far
};

// Notes an update (console.damage) as the platform is asked to show it.
void bound_note(LowerBound& bound, const Console& console);
// The program waits: the screen must now show the model, and the cursor
// stand where the model has it.
void bound_wait(LowerBound& bound, const Console& console);

}  // namespace rtconf::bench
