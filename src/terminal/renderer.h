// SPDX-License-Identifier: MIT
#pragma once
// Puts the console model on a real terminal: keeps a copy of what the
// terminal shows and sends only what differs, in one buffer per update.

#include <array>
#include <string>
#include <string_view>

#include "encoding/codeset.h"
#include "screen/console.h"
#include "terminal/glyphs.h"
#include "terminal/screen_modes.h"

namespace rtconf {

// A cell as the terminal shows it. A two-column character has both halves,
// each with both bytes; a half without its partner has become a '?'.
struct ShownCell {
  Cell cell;
  bool underline = false;  // the rules of the input row are underlined cells
  // What the terminal shows here is not known (a wide character cut by a
  // shift): it matches nothing, so it is written again.
  bool stale = false;
  friend bool operator==(const ShownCell&, const ShownCell&) = default;
};

using ShownRow = std::array<ShownCell, screen_columns>;

// The rows sent to the terminal: row 25 of the model is never used, so a
// terminal of 24 rows shows the whole screen.
constexpr int drawn_rows = scroll_bottom;

struct Renderer {
  GlyphTable glyphs;
  std::array<ShownRow, screen_rows> shown{};  // what the terminal shows
  int cursor_row = 0;                         // the terminal's cursor; 0: not known
  int cursor_column = 0;                      // 0: not known (the row may still be)
  bool underline = false;                     // the terminal's current underline attribute
  // The terminal's scrolling region is rows 1..region_bottom: the rows above
  // the rules, once a scroll has needed them alone.
  int region_bottom = scroll_bottom;
  // The changes noted since the last drawing, merged: updates that follow
  // each other with no wait between are drawn as one, from the model as it
  // is when the program next waits.
  Damage pending;
  std::string out;  // the bytes of the update being built; the caller writes and empties it
};

Renderer make_renderer(Codeset codeset);

// A row of the model as the terminal should show it.
ShownRow desired_row(const Console& console, int row);

// Forgets what the terminal showed: the terminal session has just sent the
// set-up (terminal_setup), so the screen is blank and scrolls in rows 1..24.
void render_forget(Renderer& renderer);
// Notes what console.damage says changed; nothing is sent yet.
void render_note(Renderer& renderer, const Console& console);
// Appends what changed since the last drawing (the noted damage) and the
// rules, drawn from the model as it is now, then places the cursor where the
// model has it. The caller does this before it waits, so a placement that
// the next update would move again is never sent.
void render_cells(Renderer& renderer, const Console& console);
// Both at once, for a caller that shows every update as it comes.
void render_changes(Renderer& renderer, const Console& console);
// The whole screen drawn afresh on a terminal just set up and cleared (at the
// start, and after a resize or a stop, once the set-up has been sent again).
void render_redraw(Renderer& renderer, const Console& console);

}  // namespace rtconf
