// SPDX-License-Identifier: MIT
#include "screen/console.h"

#include <gtest/gtest.h>

#include "encoding/sjis_literal.h"
#include "sim/virtual_platform.h"
#include "support/console_rows.h"

namespace rtconf {
namespace {

using testing::row_text;

// These tests drive a Console attached to a VirtualPlatform, then compare its cells, cursor and
// scroll count with fixed expectations. The fixture attaches the platform and clears the screen,
// so a test starts from blank cells with the cursor at row 1, column 1. Most tests place the
// cursor with console_locate, write text, and read back through row_text and report(). The thread
// running through them is the pending wrap: filling column 80 does not move the stored row at
// once, although the reported position is already on the following row.
struct ConsoleTest : ::testing::Test {
  VirtualPlatform platform;
  Console console;
  ConsoleTest() {
    // The platform is attached before the first console operation, because operations show their
    // changes through it.
    console.platform = &platform;
    console_clear(console);
  }
  struct Report {
    int row, column;
    bool operator==(const Report&) const = default;
  };
  Report report() const { return {console_row(console), console_column(console)}; }
};

TEST_F(ConsoleTest, SingleByteInColumn80WaitsAndReportsTheNextRow) {
  console_locate(console, 22, 80);
  console_write(console, "x");
  EXPECT_TRUE(console_wrap_pending(console));
  EXPECT_EQ(console.row, 22);
  EXPECT_EQ(report(), (Report{23, 1}));
  // This line end merely completes the wrap that was pending, so the report stays at row 23. The
  // one after it finds no wrap pending and moves down to row 24.
  console_write_line(console, "");
  EXPECT_EQ(report(), (Report{23, 1}));
  console_write_line(console, "");
  EXPECT_EQ(report(), (Report{24, 1}));
  EXPECT_EQ(console.scroll_count, 0);
}

TEST_F(ConsoleTest, WaitingOnRow24ReportsRow24AndScrollsWithTheNextCharacter) {
  console_locate(console, 1, 1);
  console_write(console, "top");
  console_locate(console, 24, 80);
  console_write(console, "x");
  // There is no row 25 to report here: the wait on the last scrolling row is reported as column 1
  // of row 24 itself, and the scroll is put off until "y" needs the space.
  EXPECT_EQ(report(), (Report{24, 1}));
  EXPECT_EQ(console.scroll_count, 0);
  console_write(console, "y");
  EXPECT_EQ(console.scroll_count, 1);
  EXPECT_EQ(row_text(console, 23), std::string(79, ' ') + "x");
  EXPECT_EQ(row_text(console, 24), "y");
  EXPECT_EQ(row_text(console, 1), "");
  EXPECT_EQ(report(), (Report{24, 2}));
}

TEST_F(ConsoleTest, DoubleByteCharacterIsNeverSplitAcrossRows) {
  console_locate(console, 10, 80);
  console_write(console, "#");
  console_locate(console, 10, 80);
  console_write(console, "会"_sj);
  EXPECT_EQ(row_text(console, 10), std::string(79, ' ') + "#");  // column 80 keeps its old content
  EXPECT_EQ(row_text(console, 11), "会"_sj);
  EXPECT_EQ(report(), (Report{11, 3}));
}

TEST_F(ConsoleTest, DoubleByteCharacterInColumn79FillsTheRowAndWaits) {
  console_locate(console, 5, 79);
  console_write(console, "議"_sj);
  EXPECT_TRUE(console_wrap_pending(console));
  EXPECT_EQ(report(), (Report{6, 1}));
  // The character occupies columns 79 and 80, so the last cell must hold its second half.
  EXPECT_EQ(console.cells.at(5, 80).kind, CellKind::trail_half);
}

TEST_F(ConsoleTest, ClearingTheInputRowLeavesTheCursorOnRow24WithoutScrolling) {
  console_locate(console, 23, 1);
  console_write(console, "typed text");
  console_locate(console, 23, 1);
  // Eighty blanks fill row 23 and leave a wrap pending. The line end uses up that wrap, which is
  // why the cursor stops on row 24 instead of going past it and scrolling.
  console_write_line(console, blank_text(80));
  EXPECT_EQ(row_text(console, 23), "");
  EXPECT_EQ(report(), (Report{24, 1}));
  EXPECT_EQ(console.scroll_count, 0);
}

TEST_F(ConsoleTest, LineEndOnRow24ScrollsRows1To24AndKeepsRow25AndTheRules) {
  draw_input_frame(console);
  console_locate(console, 2, 1);
  console_write(console, "second");
  console_locate(console, 24, 1);
  console_write_line(console, "last");
  EXPECT_EQ(console.scroll_count, 1);
  EXPECT_EQ(row_text(console, 1), "second");
  EXPECT_EQ(row_text(console, 23), "last");
  EXPECT_EQ(row_text(console, 24), "");
  EXPECT_EQ(row_text(console, 25), "");
  // Bit row - 1 stands for the rule under a row, hence bits 21 and 22. The rules keep their places
  // while the text above and below them moves up.
  EXPECT_EQ(console.ruled_rows.to_ulong(), (1ul << 21) | (1ul << 22));  // under rows 22 and 23
  EXPECT_EQ(report(), (Report{24, 1}));
}

TEST_F(ConsoleTest, LongTextWrapsAndScrollsOnRow24) {
  console_locate(console, 24, 75);
  // Columns 75 to 80 take six characters, "abcdef"; the seventh triggers the scroll.
  console_write(console, "abcdefghij");
  EXPECT_EQ(console.scroll_count, 1);
  EXPECT_EQ(row_text(console, 23), std::string(74, ' ') + "abcdef");
  EXPECT_EQ(row_text(console, 24), "ghij");
}

TEST_F(ConsoleTest, OverwritingHalfOfADoubleByteCharacterBlanksTheOtherHalf) {
  console_locate(console, 3, 1);
  console_write(console, "会議"_sj);
  console_locate(console, 3, 2);
  // Column 2 is the second half of the first character. Its first half in column 1 turns blank,
  // while the character in columns 3 and 4 is untouched.
  console_write(console, "x");
  EXPECT_EQ(row_text(console, 3), Text(" x") + Text("議"_sj));
}

TEST_F(ConsoleTest, ClearBlanksTheScreenAndErasesTheRules) {
  console_rule_below(console, 22);
  console_locate(console, 7, 7);
  console_write(console, "gone");
  console_clear(console);
  EXPECT_EQ(row_text(console, 7), "");
  EXPECT_TRUE(console.ruled_rows.none());
  EXPECT_EQ(report(), (Report{1, 1}));
}

TEST_F(ConsoleTest, ProgramEndLeavesTheScreenAsItIs) {
  console_locate(console, 4, 1);
  console_write(console, "last words");
  try {
    program_end(console);
    FAIL() << "program_end returned";
  } catch (const ProgramEnded& end) {
    EXPECT_EQ(end.reason, EndReason::normal);
  }
  EXPECT_EQ(row_text(console, 4), "last words");
}

TEST_F(ConsoleTest, EveryOperationShowsItsChangeAtOnce) {
  const auto before = platform.presents;
  console_locate(console, 1, 1);
  console_write(console, "a");
  console_write(console, "b");
  // One showing for the locate and one for each of the two writes.
  EXPECT_EQ(platform.presents - before, 3);
}

}  // namespace
}  // namespace rtconf
