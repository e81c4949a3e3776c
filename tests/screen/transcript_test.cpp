#include "screen/transcript.h"

#include <gtest/gtest.h>

#include "screen/sjis_literal.h"
#include "sim/virtual_platform.h"
#include "support/console_rows.h"

namespace rtconf {
namespace {

using testing::row_text;

struct TranscriptTest : ::testing::Test {
  VirtualPlatform platform;
  Console console;
  Transcript transcript;
  Random random;
  TranscriptTest() {
    console.platform = &platform;
    console_clear(console);
  }
  void write(std::string_view text) { transcript_write(console, transcript, random, text); }
  void newline() { transcript_newline(console, transcript, random); }
  void post(std::string_view text) {
    write(text);
    newline();
  }
  void at(int row) {
    transcript.row = row;
    transcript.column = 1;
  }
  // What an input cycle does to the console: clear row 23, cursor to row 24.
  void input_cycle() {
    console_locate(console, 23, 1);
    console_write_line(console, blank_text(80));
  }
};

TEST_F(TranscriptTest, AnEmptyTextPrintsNothingAndKeepsAPendingScroll) {
  at(22);
  post("on 22");
  EXPECT_EQ(transcript.row, 23);
  write("");
  EXPECT_EQ(transcript.row, 23);
  EXPECT_EQ(console.scroll_count, 0);
}

TEST_F(TranscriptTest, ALineEndingInColumn80LeavesAnEmptyRowBeforeTheNext) {
  at(5);
  post(std::string(80, 'x'));
  post("next");
  EXPECT_EQ(row_text(console, 6), "");
  EXPECT_EQ(row_text(console, 7), "next");
}

TEST_F(TranscriptTest, LongLinesWrapAndCarryADoubleByteCharacterFromColumn80) {
  at(5);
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
  post("after");
  EXPECT_EQ(console.scroll_count, 2);
  EXPECT_EQ(row_text(console, 20), "before");
  EXPECT_EQ(row_text(console, 21), "");
  EXPECT_EQ(row_text(console, 22), "after");
  EXPECT_EQ(row_text(console, 23), "");
}

TEST_F(TranscriptTest, ALineRunningPastColumn80OnRow22ScrollsAndGoesOnAtRow22) {
  at(22);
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
  write(Text("hi") + '\x82');
  newline();
  EXPECT_EQ(row_text(console, 3), "(1,)hi");
  EXPECT_EQ(transcript.row, 4);
}

TEST_F(TranscriptTest, EachCharacterAndEachLineEndDrawsOnce) {
  Random expected = random;
  long long units = 0;
  int ticks = 0;
  for (int i = 0; i < 3; ++i) units += 50 * random_below(expected, 8) + 1;
  const int d = random_below(expected, 10);
  ticks = d == 2 ? 2 : (d == 0 || d == 4 || d == 8) ? 0 : 1;
  at(3);
  post(Text("a会b"_sj));
  EXPECT_EQ(random.x, expected.x);
  EXPECT_EQ(platform.pause_units, units);
  EXPECT_EQ(platform.tick_waits, ticks);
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
