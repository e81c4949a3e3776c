// SPDX-License-Identifier: MIT
#include "screen/transcript.h"

#include <gtest/gtest.h>

#include "encoding/sjis_literal.h"
#include "screen/print_sinks.h"
#include "sim/virtual_platform.h"
#include "support/conference_fixture.h"
#include "support/console_rows.h"

namespace rtconf {
namespace {

using testing::row_text;

// Each test starts from a cleared console on a virtual platform, prints through `screen`, and
// reads the outcome back from `console`, `transcript` and the platform's counters. Tests place the
// print position with `at`, so each can start near the row or column it is about.
struct TranscriptTest : ::testing::Test {
  VirtualPlatform platform;
  Console console;
  Transcript transcript;
  Random random;
  TranscriptTest() {
    console.platform = &platform;
    console_clear(console);
  }
  // Members are built in the order they are declared, so `console` and `transcript` must stay
  // above this line. The constructor body runs after all of them, so the platform is attached only
  // once the screen exists.
  PacedScreen screen{console, transcript};
  void write(std::string_view text) { print_text(screen, random, text); }
  void newline() { print_line_end(screen, random); }
  void post(std::string_view text) {
    write(text);
    newline();
  }
  // Moves only the transcript's own position; the console's cursor stays where it was.
  void at(int row) {
    transcript.row = row;
    transcript.column = 1;
  }
  // What an input cycle does to the console: clear row 23, cursor to row 24.
  void input_cycle() {
    console_locate(console, 23, 1);
    // Eighty blanks fill row 23 to its last column, which is what carries the cursor on to row 24.
    // The transcript's fields are not set here.
    console_write_line(console, blank_text(80));
  }
};

TEST_F(TranscriptTest, AnEmptyTextPrintsNothingAndKeepsAPendingScroll) {
  at(22);
  post("on 22");
  EXPECT_EQ(transcript.row, 23);
  // Row 23 means a scroll is owed but not yet made. Only a printed character may collect it, so an
  // empty text must leave both the row and the scroll count alone.
  write("");
  EXPECT_EQ(transcript.row, 23);
  EXPECT_EQ(console.scroll_count, 0);
}

TEST_F(TranscriptTest, ALineEndingInColumn80LeavesAnEmptyRowBeforeTheNext) {
  at(5);
  // The 80th character already takes the position to row 6; the line end then moves it on to row
  // 7.
  post(std::string(80, 'x'));
  post("next");
  EXPECT_EQ(row_text(console, 6), "");
  EXPECT_EQ(row_text(console, 7), "next");
}

TEST_F(TranscriptTest, LongLinesWrapAndCarryADoubleByteCharacterFromColumn80) {
  at(5);
  // Only column 80 is left after 79 letters, and a two-byte character needs two columns, so it
  // moves whole to row 6.
  post(std::string(79, 'a') + Text("会議"_sj));
  EXPECT_EQ(row_text(console, 5), std::string(79, 'a'));
  EXPECT_EQ(row_text(console, 6), "会議"_sj);
  EXPECT_EQ(transcript.row, 7);
}

TEST_F(TranscriptTest, TheLineAfterOneEndedOnRow22ScrollsOnceAndTakesRow22) {
  at(21);
  post("first");
  post("second");  // row 22
  post("third");
  EXPECT_EQ(console.scroll_count, 1);
  EXPECT_EQ(row_text(console, 20), "first");
  EXPECT_EQ(row_text(console, 21), "second");
  EXPECT_EQ(row_text(console, 22), "third");
}

TEST_F(TranscriptTest, AfterAnInputCycleTheNextLineStandsOneEmptyRowBelow) {
  at(22);
  post("before");
  input_cycle();
  // Without the input cycle this line would scroll once; here it scrolls twice, lifting "before"
  // from row 22 to row 20.
  post("after");
  EXPECT_EQ(console.scroll_count, 2);
  EXPECT_EQ(row_text(console, 20), "before");
  EXPECT_EQ(row_text(console, 21), "");
  EXPECT_EQ(row_text(console, 22), "after");
  EXPECT_EQ(row_text(console, 23), "");
}

TEST_F(TranscriptTest, ALineRunningPastColumn80OnRow22ScrollsAndGoesOnAtRow22) {
  at(22);
  // 78 letters and one two-byte character fill row 22 exactly, so the second one forces the
  // scroll.
  post(std::string(78, 'a') + Text("会議"_sj) + "z");
  EXPECT_EQ(row_text(console, 21), std::string(78, 'a') + Text("会"_sj));
  EXPECT_EQ(row_text(console, 22), Text("議"_sj) + "z");
  EXPECT_EQ(row_text(console, 23), "");
}

TEST_F(TranscriptTest, ADoubleByteCharacterCarriedOntoRow23IsLiftedWhole) {
  at(22);
  post(std::string(79, 'a') + Text("会"_sj) + "z");
  EXPECT_EQ(row_text(console, 21), std::string(79, 'a'));
  EXPECT_EQ(row_text(console, 22), Text("会"_sj) + "z");
}

TEST_F(TranscriptTest, ThreeLineEndsAfterRow22LeaveTwoEmptyRows) {
  at(22);
  post("old");
  newline();  // to row 24, no scroll
  EXPECT_EQ(console.scroll_count, 0);
  newline();  // scrolls once
  EXPECT_EQ(console.scroll_count, 1);
  // The text adds two scrolls to the one already made, so "old" rises three rows, from 22 to 19.
  post("new");
  EXPECT_EQ(console.scroll_count, 3);
  EXPECT_EQ(row_text(console, 19), "old");
  EXPECT_EQ(row_text(console, 20), "");
  EXPECT_EQ(row_text(console, 21), "");
  EXPECT_EQ(row_text(console, 22), "new");
}

TEST_F(TranscriptTest, PiecesBuildOneLineAndALoneLeadByteAtTheEndIsDropped) {
  at(3);
  write("(1,");
  write("");
  write(")");
  // 0x82 opens a two-byte character in Shift JIS; with no second byte following, it takes no
  // column and leaves no mark.
  write(Text("hi") + '\x82');
  newline();
  EXPECT_EQ(row_text(console, 3), "(1,)hi");
  EXPECT_EQ(transcript.row, 4);
}

// A character pauses for 1, 51, ... 351 units as a draw of eight says; a line
// end waits for no clock tick (3 in 10), one (6 in 10) or two (1 in 10).
// `state` is a known state of the generator whose first draw of eight and
// second draw of ten are the two draws, and `after` the state two draws
// later, worked out from its rule (x := (x * 16598013 + 12820163) mod 2^24).
struct PauseCase {
  int character_draw;  // 1..8
  long long units;
  int line_end_draw;  // 1..10
  int ticks;
  Random state;
  std::uint32_t after;
};

constexpr PauseCase pause_cases[] = {
    {1, 1, 1, 0, Random{61}, 1333407},    {2, 51, 2, 1, Random{54}, 3244128},
    {3, 101, 3, 2, Random{39}, 4941785},  {4, 151, 4, 1, Random{126}, 5161704},
    {5, 201, 5, 0, Random{111}, 6859361}, {6, 251, 6, 1, Random{96}, 8557018},
    {7, 301, 7, 1, Random{89}, 10467739}, {8, 351, 8, 1, Random{74}, 12165396},
    {1, 1, 9, 0, Random{67}, 14076117},   {8, 351, 10, 1, Random{76}, 16412966},
};

TEST_F(TranscriptTest, ACharacterAndALineEndEachDrawOnceAndPauseAsTheDrawSays) {
  at(3);
  for (const PauseCase& c : pause_cases) {
    // The counters run on across cases, so each case is judged by the difference.
    const long long units_before = platform.pause_units;
    const long long ticks_before = platform.tick_waits;
    random = c.state;
    post("会"_sj);  // a two-byte character is one character
    EXPECT_EQ(random.x, c.after) << "two draws, one for the character and one for the line end";
    EXPECT_EQ(platform.pause_units - units_before, c.units) << "draw " << c.character_draw << " of 8";
    EXPECT_EQ(platform.tick_waits - ticks_before, c.ticks) << "draw " << c.line_end_draw << " of 10";
  }
}

TEST_F(TranscriptTest, Row25AndTheRulesNeverMove) {
  draw_input_frame(console);
  const auto rules = console.ruled_rows;
  at(3);
  for (int i = 0; i < 40; ++i) post("line " + std::to_string(i));
  EXPECT_EQ(console.ruled_rows, rules);
  EXPECT_EQ(row_text(console, 25), "");
  EXPECT_EQ(row_text(console, 22), "line 39");
  EXPECT_EQ(row_text(console, 23), "");
}

}  // namespace
}  // namespace rtconf
