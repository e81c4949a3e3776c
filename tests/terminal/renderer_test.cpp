// SPDX-License-Identifier: MIT
#include "terminal/renderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "encoding/sjis_literal.h"
#include "sim/sjis_to_utf8.h"
#include "support/showing_platform.h"
#include "terminal/mini_terminal.h"

namespace rtconf {
namespace {

// Shows every console operation through the renderer, as the real platform
// does, but into a string.
struct RenderingPlatform final : testing::ShowingPlatform {
  Renderer renderer = make_renderer(Codeset::utf8);
  // As the terminal platform does: updates are drawn only before a wait.
  bool deferred = false;
  void present(const Console& console) override {
    deferred ? render_note(renderer, console) : render_changes(renderer, console);
  }
};

// The renderer's bytes with its own escape sequences taken out.
std::string without_sequences(const std::string& bytes) {
  return std::regex_replace(bytes, std::regex("\x1b\\[[0-9;?]*[@A-Za-z]"), "");
}

bool has_control_byte(const std::string& bytes) {
  for (unsigned char b : bytes)
    if (b < 0x20 || b == 0x7F) return true;
  return false;
}

class RendererTest : public ::testing::Test {
 protected:
  RendererTest() {
    console.platform = &platform;
    term.feed(terminal_setup);  // as the terminal session starts
    render_forget(platform.renderer);
  }

  // The screen as the program sets it up: cleared, with the two rules.
  void set_up_screen() {
    console_clear(console);
    draw_input_frame(console);
    take();
  }

  void write_at(int row, int column, std::string_view sjis) {
    console_locate(console, row, column);
    console_write(console, sjis);
  }

  // The bytes sent since the last call; the little terminal shows them.
  std::string take() {
    std::string bytes = std::move(platform.renderer.out);
    platform.renderer.out.clear();
    term.feed(bytes);
    return bytes;
  }

  // Every row's text with its underlined cells marked.
  std::vector<std::string> shown_rows() const {
    std::vector<std::string> rows;
    for (int row = 1; row <= screen_rows; ++row) {
      std::string underlined;
      for (const testing::TermCell& cell : term.cells[row - 1]) underlined += cell.underline ? '_' : ' ';
      rows.push_back(term.text(row) + "|" + underlined);
    }
    return rows;
  }

  void expect_rules_in_place() {
    for (int row = 1; row <= screen_rows; ++row)
      for (const testing::TermCell& cell : term.cells[row - 1])
        ASSERT_EQ(cell.underline, console.ruled_rows[row - 1]) << "row " << row;
  }

  Console console;
  RenderingPlatform platform;
  testing::MiniTerminal term;
};

TEST_F(RendererTest, TypingAfterALocateMovesTheCursorOnce) {
  set_up_screen();
  console_locate(console, 5, 10);
  for (const char* c : {"a", "b", "c"}) console_write(console, c);
  EXPECT_EQ(take(), "\x1b[5;10H\x1b[mabc");  // the rules left the underline on
}

TEST_F(RendererTest, OnlyChangedCellsAreWritten) {
  set_up_screen();
  write_at(5, 10, "abc");
  take();
  write_at(5, 10, "aXc");
  // Back three columns, then "a", "X" and "c" again are the cheapest way.
  EXPECT_EQ(take().size(), 6u);
  EXPECT_EQ(term.text(5), "         aXc");
  EXPECT_EQ(term.column, 13);
}

TEST_F(RendererTest, UpdatesWithNoWaitBetweenAreDrawnAsOne) {
  set_up_screen();
  write_at(23, 1, "abc");
  take();
  platform.deferred = true;
  console_write_line(console, "");  // Enter: the cursor to row 24...
  console_locate(console, 23, 1);   // ...and back to the input row
  write_at(5, 1, "first");
  write_at(5, 1, "again");
  EXPECT_EQ(take(), "");
  render_cells(platform.renderer, console);  // the wait
  EXPECT_EQ(take(), "\x1b[m\x1b[5Hagain");   // one placement, and never "first"
  EXPECT_EQ(term.text(5), "again");
  console_locate(console, 23, 1);
  render_cells(platform.renderer, console);
  EXPECT_EQ(take(), "\x1b[23H");
}

// Each move the cheapest there is, and the screen left as it was: the
// cells on the way are written again only where they show the same.
struct MoveCase {
  const char* what;
  int from_row, from_column, to_row, to_column;
  std::size_t bytes;
};

TEST_F(RendererTest, EveryMoveTakesTheFewestBytes) {
  const MoveCase cases[] = {
      {"over two blanks", 5, 3, 5, 5, 2},
      {"over ASCII text", 6, 1, 6, 3, 2},
      {"over kanji: a count is cheaper", 6, 5, 6, 11, 4},
      {"one back", 6, 9, 6, 8, 1},
      {"ten back", 7, 20, 7, 10, 5},
      {"to the start of the next row", 5, 9, 6, 1, 2},
      {"two rows down", 5, 9, 7, 9, 2},
      {"three rows up", 8, 9, 5, 9, 4},
      {"far away", 2, 70, 20, 30, 8},
      {"into the ruled row, attribute off: no rewriting", 22, 1, 22, 4, 4},
      {"past a padded character", 8, 1, 8, 4, 4},
  };
  set_up_screen();
  write_at(6, 1, "ab会議室で"_sj);
  write_at(8, 1, "○x"_sj);
  take();
  for (const MoveCase& m : cases) {
    SCOPED_TRACE(m.what);
    console_locate(console, m.from_row, m.from_column);
    take();
    const std::vector<std::string> before = shown_rows();
    console_locate(console, m.to_row, m.to_column);
    EXPECT_EQ(take().size(), m.bytes);
    EXPECT_EQ(term.row, m.to_row);
    EXPECT_EQ(term.column, m.to_column);
    EXPECT_EQ(shown_rows(), before);
  }
}

TEST_F(RendererTest, RuledRowsAreUnderlined) {
  set_up_screen();
  write_at(22, 1, "last");
  write_at(23, 1, "input");
  take();
  expect_rules_in_place();
  EXPECT_EQ(term.text(22), "last");
  EXPECT_EQ(term.text(23), "input");
}

// The characters a scroll sends, blanks apart: only those whose cell changed.
std::string sent_characters(const std::string& bytes) {
  std::string text = without_sequences(bytes);
  std::erase_if(text, [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\b'; });
  return text;
}

TEST_F(RendererTest, AScrollMovesOnlyTheRowsAboveTheRulesAndDrawsWhatChangedBelow) {
  set_up_screen();
  write_at(20, 1, "row20");
  write_at(21, 1, "row21");
  write_at(22, 1, "row22");
  write_at(23, 1, "input");
  console_locate(console, 24, 1);
  take();
  console_write_line(console, "");
  const int scrolls_before = term.scrolls;
  std::string bytes = take();
  EXPECT_EQ(bytes.substr(0, 7), "\x1b[1;21r");  // the rows above the rules, once
  EXPECT_EQ(term.scrolls - scrolls_before, 1);
  EXPECT_EQ(term.bottom, 21);
  // row20 and row21 moved with the scroll; row22 left its rule, input came up to it.
  EXPECT_EQ(sent_characters(bytes), "row22input");
  for (int row = 19; row <= 23; ++row)
    EXPECT_EQ(term.text(row), row_text(console.cells, row)) << "row " << row;
  expect_rules_in_place();

  console_write_line(console, "");
  bytes = take();
  EXPECT_EQ(bytes.find('r'), std::string::npos) << "the region stays set";
  EXPECT_EQ(sent_characters(bytes), "input");
  EXPECT_EQ(term.text(19), "row21");
  EXPECT_EQ(term.text(20), "row22");
  EXPECT_EQ(term.text(21), "input");
  EXPECT_EQ(term.text(22), "");
  expect_rules_in_place();
}

TEST_F(RendererTest, TheRegionIsSetAgainAfterTheSetUpIsSentAgain) {
  set_up_screen();
  console_locate(console, 24, 1);
  console_write_line(console, "");
  take();
  term.feed(terminal_setup);  // a resize: the session sets the terminal up again
  render_redraw(platform.renderer, console);
  take();
  console_write_line(console, "");
  EXPECT_NE(take().find("\x1b[1;21r"), std::string::npos);
  EXPECT_EQ(term.bottom, 21);
}

// An edit in the input row: `before` shown, then `written` at `column` (as
// the line editor leaves the row), which moves the tail by a character.
struct ShiftCase {
  const char* what;
  std::string before;
  int column;
  std::string written;
  const char* shift;  // the sequence that moves the tail
  // The other bytes, escape sequences aside: a move that writes a cell
  // again ("\ra" to column 2), the new character, a repaired rule.
  const char* drawn;
};

TEST_F(RendererTest, AnEditMovesTheTailInPlaceAndDrawsOnlyTheNewCharacter) {
  const std::string tail = "bcdefghijklmnopqrstuvwxyz";
  // Through a string_view: clang 14 crashes on a _sj literal handed to a constructor.
  constexpr std::string_view wide_text = "会議室で今週の回の話をしよう"_sj;
  const std::string wide(wide_text);
  std::string digits80;
  for (int i = 0; i < 8; ++i) digits80 += "0123456789";
  const ShiftCase cases[] = {
      {"ASCII in", "a" + tail, 2, "X" + tail, "\x1b[@", "\raX"},
      {"ASCII out: the rule's last cell repaired", "aX" + tail, 2, tail + " ", "\x1b[P", "\ra "},
      {"wide in", wide, 3, std::string("本"_sj) + wide.substr(2), "\x1b[2@", "本"},
      {"wide out: two cells repaired", wide, 3, wide.substr(4) + "  ", "\x1b[2P", "  "},
      {"the tail reaches column 80", digits80, 10, "Y" + digits80.substr(9, 70), "\x1b[@", "Y"},
      {"a wide character cut at column 80", digits80.substr(0, 78) + std::string("会"_sj), 10,
       "Y" + digits80.substr(9, 69) + " ", "\x1b[@", "Y "},
      {"an ambiguous character, padded", "a" + tail, 2, std::string("○"_sj) + tail, "\x1b[2@", "\ra  \ra○"},
  };
  term.ambiguous_wide = true;  // so that the text compares; the padding holds either way
  const sim::SjisToUtf8 to_utf8;
  for (const ShiftCase& k : cases) {
    SCOPED_TRACE(k.what);
    set_up_screen();
    write_at(23, 1, k.before);
    take();
    write_at(23, k.column, k.written);
    const std::string bytes = take();
    EXPECT_NE(bytes.find(k.shift), std::string::npos) << ::testing::PrintToString(bytes);
    EXPECT_EQ(without_sequences(bytes), k.drawn) << ::testing::PrintToString(bytes);
    EXPECT_EQ(term.text(23), sim::utf8_lossy(to_utf8, row_text(console.cells, 23)));
    expect_rules_in_place();
  }
}

TEST_F(RendererTest, ControlBytesInCellsNeverReachTheTerminal) {
  set_up_screen();
  const std::uint8_t bytes[] = {0x07, 0x1B, 0x0A, 0x0D, 0x7F, 0x80, 0xFF, 0x82, 0x9B};
  for (int i = 0; i < 9; ++i) console.cells.at(5, i + 1) = Cell{bytes[i], 0, CellKind::single};
  console.cells.at(5, 10) = Cell{0x82, 0x0A, CellKind::lead_half};  // a trail byte that is a line feed
  console.cells.at(5, 11) = Cell{0, 0, CellKind::trail_half};
  console.cells.at(5, 12) = Cell{0, 0, CellKind::trail_half};  // a half without its lead
  console.cells.at(5, 13) = Cell{0x82, 0xA0, CellKind::lead_half};
  console.cells.at(5, 14) = Cell{'x', 0, CellKind::single};  // a lead half without its trail
  console.damage.mark_row(5);
  console_present(console);
  const std::string sent = take();
  EXPECT_FALSE(has_control_byte(without_sequences(sent))) << sent;
  EXPECT_EQ(term.text(5), "?????????〓??x");
}

TEST_F(RendererTest, AmbiguousWidthCharactersArePaddedAndTheNextIsPlacedByColumn) {
  set_up_screen();
  write_at(5, 1, "○"_sj);
  EXPECT_NE(take().find("  "), std::string::npos);  // both columns blanked first
  EXPECT_EQ(term.column, 3);
  console_write(console, "A");
  take();
  EXPECT_EQ(term.text(5), "○ A");
  EXPECT_EQ(term.cells[4][2].glyph, "A");
}

TEST_F(RendererTest, LayoutHoldsWhenTheTerminalDrawsAmbiguousWide) {
  term.ambiguous_wide = true;
  set_up_screen();
  write_at(5, 1, "○※abc"_sj);
  take();
  EXPECT_EQ(term.text(5), "○※abc");
  EXPECT_EQ(term.cells[4][4].glyph, "a");
}

TEST_F(RendererTest, WideCharactersNeedNoPadding) {
  set_up_screen();
  write_at(5, 1, "会議"_sj);
  EXPECT_EQ(take(), "\x1b[5H\x1b[m会議");
}

TEST_F(RendererTest, AWaitingCursorStaysInColumn80) {
  set_up_screen();
  write_at(5, 1, std::string(80, 'x'));
  take();
  EXPECT_EQ(term.row, 5);
  EXPECT_EQ(term.column, 80);
  EXPECT_EQ(platform.renderer.cursor_column, 80);
}

TEST_F(RendererTest, AClearBlanksTheScreen) {
  set_up_screen();
  write_at(5, 1, "text");
  take();
  console_clear(console);
  EXPECT_NE(take().find("\x1b[H\x1b[2J"), std::string::npos);
  EXPECT_EQ(term.text(5), "");
  expect_rules_in_place();  // console_clear removed them
}

// A clear leaves the terminal's scrolling region as it was: moving down a
// row past its bottom must not scroll what was just drawn.
TEST_F(RendererTest, AClearAfterAScrollDrawsEveryRowInItsPlace) {
  set_up_screen();
  console_locate(console, 24, 1);
  console_write_line(console, "");
  take();
  ASSERT_EQ(term.bottom, 21);
  console_clear(console);
  draw_input_frame(console);
  for (int row = 1; row <= 23; ++row) write_at(row, 1, "row" + std::to_string(row));
  const int scrolls_before = term.scrolls;
  take();
  EXPECT_EQ(term.scrolls, scrolls_before);
  for (int row = 1; row <= 23; ++row)
    EXPECT_EQ(term.text(row), row_text(console.cells, row)) << "row " << row;
  expect_rules_in_place();
}

TEST_F(RendererTest, RepaintDrawsTheWholeModel) {
  set_up_screen();
  write_at(3, 1, "(1,ゲスト)こんばんは○"_sj);
  write_at(22, 70, "末尾"_sj);
  write_at(23, 1, "input");
  take();
  auto fresh_terminal = std::make_unique<testing::MiniTerminal>();  // a local one crashes clang 14
  testing::MiniTerminal& fresh = *fresh_terminal;
  // After a resize the session sends the set-up again and the platform redraws.
  fresh.feed(terminal_setup);
  render_redraw(platform.renderer, console);
  fresh.feed(platform.renderer.out);
  platform.renderer.out.clear();
  for (int row = 1; row <= screen_rows; ++row) EXPECT_EQ(fresh.text(row), term.text(row)) << "row " << row;
  EXPECT_EQ(fresh.text(3), "(1,ゲスト)こんばんは○");
  EXPECT_TRUE(fresh.cells[21][0].underline);
  EXPECT_TRUE(fresh.unknown.empty());
}

}  // namespace
}  // namespace rtconf
