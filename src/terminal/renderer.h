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
  std::string out;  // the bytes of the update being built; the caller writes and empties it
};

Renderer make_renderer(Codeset codeset);

// Appends the screen set-up (terminal_setup) and forgets what the terminal
// showed (now blank).
void render_reset(Renderer& renderer);
// Forgets what the terminal showed: someone else has just sent the set-up.
void render_forget(Renderer& renderer);
// Appends what console.damage says changed, the rules, and the cursor.
void render_changes(Renderer& renderer, const Console& console);
// Appends the set-up and the whole screen drawn afresh from the model (after
// a resize, which may reset the scrolling region).
void render_repaint(Renderer& renderer, const Console& console);
// The whole screen drawn afresh on a terminal just set up and cleared.
void render_redraw(Renderer& renderer, const Console& console);

}  // namespace rtconf
