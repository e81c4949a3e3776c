#pragma once
// Puts the console model on a real terminal: keeps a copy of what the
// terminal shows and sends only what differs, in one buffer per update.

#include <array>
#include <string>
#include <string_view>

#include "screen/console.h"
#include "terminal/codeset.h"
#include "terminal/glyphs.h"

namespace rtconf {

// A cell as the terminal shows it. A two-column character has both halves,
// each with both bytes; a half without its partner has become a '?'.
struct ShownCell {
  Cell cell;
  bool underline = false;  // the rules of the input row are underlined cells
  friend bool operator==(const ShownCell&, const ShownCell&) = default;
};

using ShownRow = std::array<ShownCell, screen_columns>;

struct Renderer {
  GlyphTable glyphs;
  std::array<ShownRow, screen_rows> shown{};  // what the terminal shows
  int cursor_row = 0;                         // the terminal's cursor; 0: not known
  int cursor_column = 0;                      // 0: not known (the row may still be)
  bool underline = false;                     // the terminal's current underline attribute
  std::string out;  // the bytes of the update being built; the caller writes and empties it
};

Renderer make_renderer(Codeset codeset);

// Modes set at the start and after a resize or a return from the
// background: attributes off, no autowrap (our model decides every wrap),
// scrolling region rows 1..24, screen cleared.
inline constexpr std::string_view terminal_setup = "\x1b[0m\x1b[?7l\x1b[1;24r\x1b[H\x1b[2J";

// Appends the setup and forgets what the terminal showed (now blank).
void render_reset(Renderer& renderer);
// Appends what console.damage says changed, the rules, and the cursor.
void render_changes(Renderer& renderer, const Console& console);
// Appends the setup and the whole screen drawn afresh from the model.
void render_repaint(Renderer& renderer, const Console& console);

}  // namespace rtconf
