// SPDX-License-Identifier: MIT
#include "screen/line_input.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>

#include "encoding/sjis_literal.h"
#include "sim/virtual_platform.h"
#include "support/console_rows.h"

namespace rtconf {
namespace {

using testing::row_text;

// These tests queue a script of keys on the virtual platform and then let console_read_line
// consume it, checking the returned line, the beeps and the echo on screen. Keys have to be queued
// before the read starts, since the read runs until Enter, the break key or the end of the script.
// The last two leave by throwing ProgramEnded, and several tests use a script without Enter on
// purpose, to inspect the screen while the line is still open. The fixture puts the cursor on row
// 23, so long echoes reach row 24 and scroll. The table-driven cases build their own console and
// cover one editing key or rule at a time.
struct LineInputTest : ::testing::Test {
  VirtualPlatform platform;
  Console console;
  LineInputTest() {
    console.platform = &platform;
    console_clear(console);
    console_locate(console, 23, 1);
  }
  Text read(std::string_view prompt = "") { return console_read_line(console, prompt); }
};

// A key script: text typed one key per character, with control codes between.
struct Step {
  // The text goes in before the control key of the same step, so {"abc", left} means three letters
  // and then one move left.
  std::string_view text;
  std::uint8_t control = 0;
};

// Queues the steps in order and adds the closing Enter, so the tables leave it out.
template <typename Steps>
void type(VirtualPlatform& platform, const Steps& steps) {
  for (const Step& step : steps) {
    platform.type_text(step.text);
    // Zero means no control key. Array elements a case does not fill are value-initialized to
    // empty text and zero, so they queue nothing.
    if (step.control != 0) platform.type_control(step.control);
  }
  platform.type_control(keys::enter);
}

struct EditCase {
  // The name becomes part of the generated test name, so it has to be unique in the table and made
  // of letters and digits.
  const char* name;
  std::array<Step, 4> steps;
  std::string_view expected;
  int beeps = 0;
};

// GoogleTest finds this overload through the namespace of EditCase and prints the short name for a
// parameter instead of its raw bytes.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

using namespace keys;

class LineEditing : public ::testing::TestWithParam<EditCase> {};

TEST_P(LineEditing, GivesTheLineAsEdited) {
  VirtualPlatform platform;
  Console console;
  console.platform = &platform;
  console_locate(console, 23, 1);
  // The whole script is in place before the read begins.
  type(platform, GetParam().steps);
  EXPECT_EQ(console_read_line(console, ""), GetParam().expected);
  EXPECT_EQ(platform.beeps, GetParam().beeps);
}

// Positions can be traced by hand. In LeftEndsInsertMode the first left goes from 4 to 3 and
// switches insertion off, the second goes to 2, and X replaces "c", giving "abXd". In
// TabToMultipleOfEight the position is 3, so the tab enters five blanks to reach 8. Where a
// single-byte character is overwritten by a double-byte one, just that one character is replaced
// and the line grows by a byte.
const EditCase edit_cases[] = {
    {"EnterAlone", {}, ""},
    {"BlanksKept", {{{"  , \"q\" "}}}, "  , \"q\" "},
    {"OverwriteByDefault", {{{"abc", left}, {"", left}, {"X"}}}, "aXc"},
    {"InsertAfterCtrlR", {{{"abc", left}, {"", left}, {"", insert}, {"XY"}}}, "aXYbc"},
    {"LeftEndsInsertMode", {{{"abcd", insert}, {"", left}, {"", left}, {"X"}}}, "abXd"},
    {"OverwriteDoubleWithSingle", {{{"会議"_sj, home}, {"x"}}}, "x議"_sj},
    {"OverwriteSingleWithDouble", {{{"abc", home}, {"会"_sj}}}, "会bc"_sj},
    {"BackspaceDeletesBefore", {{{"abc", left}, {"", backspace}}}, "ac"},
    {"BackspaceAtStartDeletesAtPosition", {{{"abc", home}, {"", backspace}}}, "bc"},
    {"BackspaceOnEmptyLine", {{{"", backspace}}}, ""},
    {"BackspaceOverDoubleByte", {{{"a会"_sj, backspace}}}, "a"},
    {"DeleteAtPosition", {{{"abc", home}, {"", del}}}, "bc"},
    {"DeleteAtEndDoesNothing", {{{"abc", del}}}, "abc"},
    {"RightAtEndAppendsBlank", {{{"ab", right}, {"c"}}}, "ab c"},
    {"RightStepsOverDoubleByte", {{{"会a"_sj, home}, {"", right}, {"X"}}}, "会X"_sj},
    {"CtrlNGoesToEnd", {{{"ab", home}, {"", end}, {"c"}}}, "abc"},
    {"CtrlEErasesToEnd", {{{"abcd", left}, {"", left}, {"", ctrl_e}}}, "ab"},
    {"CtrlUErasesAll", {{{"abcd", ctrl_u}, {"z"}}}, "z"},
    {"CtrlBToPreviousWord", {{{"one two", ctrl_b}, {"X"}}}, "one Xwo"},
    {"CtrlBTwice", {{{"one two", ctrl_b}, {"", ctrl_b}, {"X"}}}, "Xne two"},
    {"CtrlFToNextWord", {{{"one, two", home}, {"", ctrl_f}, {"X"}}}, "one, Xwo"},
    {"WordsIncludeDoubleByte", {{{"あい,うえ"_sj, ctrl_b}, {"X"}}}, "あい,Xえ"_sj},
    {"TabToMultipleOfEight", {{{"abc", tab}, {"d"}}}, "abc     d"},
    {"TabAtMultipleEntersEight", {{{"", tab}, {"d"}}}, "        d"},
    {"CtrlTAndLineFeedDoNothing", {{{"ab", ctrl_t}, {"", line_feed}, {"c"}}}, "abc"},
    {"OtherControlKeysBeep", {{{"a", 0x01}, {"", 0x1B}, {"b"}}}, "ab", 2},
    {"LoneLeadByteRefused", {{{"a", 0x82}}}, "a", 1},
};

INSTANTIATE_TEST_SUITE_P(Keys, LineEditing, ::testing::ValuesIn(edit_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineInputTest, ThePromptIsWrittenUnchanged) {
  platform.type_line("x");
  read(":");
  EXPECT_EQ(row_text(console, 23), ":x");
}

TEST_F(LineInputTest, The256thByteIsRefusedWithABeep) {
  // The line holds at most 255 bytes, so these fill it exactly.
  platform.type_text(std::string(255, 'a'));
  platform.type_text("b");
  platform.type_control(enter);
  EXPECT_EQ(read(), std::string(255, 'a'));
  EXPECT_EQ(platform.beeps, 1);
}

TEST_F(LineInputTest, ADoubleByteCharacterThatWouldPassTheLimitIsRefused) {
  platform.type_text(std::string(254, 'a'));
  // At 254 bytes the two-byte character would need 256, so it is refused whole with a single beep.
  // One byte is still free, and the "b" that follows takes it.
  platform.type_text("会"_sj);
  platform.type_text("b");
  platform.type_control(enter);
  EXPECT_EQ(read(), std::string(254, 'a') + "b");
  EXPECT_EQ(platform.beeps, 1);
}

TEST_F(LineInputTest, ATabThatWouldPassTheLimitChangesNothing) {
  platform.type_text(std::string(250, 'a'));
  // From position 250 the next multiple of eight is 256, which needs six blanks where five fit.
  // The tab is refused as a whole rather than filling up to the limit.
  platform.type_control(tab);
  platform.type_control(enter);
  EXPECT_EQ(read(), std::string(250, 'a'));
  EXPECT_EQ(platform.beeps, 1);
}

// A paste arrives as one burst of keys: the keys the full line refuses ring
// once, and the line is drawn once, when the burst is over.
TEST_F(LineInputTest, APasteIsDrawnOnceAndItsRefusalsRingOnce) {
  platform.bursts = true;
  // 255 of these are accepted and 45 refused, yet the burst rings once. The two unknown control
  // keys after the pause form a second burst and ring once more.
  platform.type_text(std::string(300, 'a'));
  platform.advance(100);  // the burst ends here
  platform.type_text("\x01\x01");
  platform.type_control(enter);
  EXPECT_EQ(read(), std::string(255, 'a'));
  EXPECT_EQ(platform.beeps, 2);
  EXPECT_LE(platform.presents, 6);  // two bursts and the Enter
}

TEST_F(LineInputTest, KeysTypedOneByOneAreEachShownAndRefused) {
  platform.type_text(std::string(257, 'a'));
  platform.type_control(enter);
  EXPECT_EQ(read(), std::string(255, 'a'));
  // Two keys exceed the limit, and without bursts they ring separately.
  EXPECT_EQ(platform.beeps, 2);
  EXPECT_GE(platform.presents, 257);
}

TEST_F(LineInputTest, EchoWrapsOntoRow24AndScrollsWhenItPassesRow24) {
  // The a's fill row 23 and the b's row 24. The "c" scrolls them to rows 22 and 23, and the Enter
  // lifts everything once more, which gives the rows checked below.
  platform.type_text(std::string(80, 'a') + std::string(80, 'b'));
  platform.type_text("c");
  platform.type_control(enter);
  read();
  EXPECT_EQ(console.scroll_count, 2);  // once for the c, once for the line end on row 24
  EXPECT_EQ(row_text(console, 21), std::string(80, 'a'));
  EXPECT_EQ(row_text(console, 22), std::string(80, 'b'));
  EXPECT_EQ(row_text(console, 23), "c");
  EXPECT_EQ(console.row, 24);
  EXPECT_EQ(console.column, 1);
}

TEST_F(LineInputTest, EditingInTheMiddleRedrawsAndClearsWhatWasLeft) {
  platform.type_text("abcdef");
  platform.type_control(home);
  platform.type_control(del);
  platform.type_control(del);
  platform.type_control(enter);
  EXPECT_EQ(read(), "cdef");
  // The shorter line is drawn over the six letters "abcdef", so the old "ef" has to be blanked or
  // it would remain behind "cdef".
  EXPECT_EQ(row_text(console, 23), "cdef");
  // Enter writes the line end at the editing position.
  EXPECT_EQ(console.row, 24);
  EXPECT_EQ(console.column, 1);
}

TEST_F(LineInputTest, TheCursorFollowsTheEditingPosition) {
  platform.type_text("ab"_sj);
  platform.type_text("会d"_sj);
  platform.type_control(left);
  platform.type_control(left);
  EXPECT_THROW(read(), ProgramEnded);  // the script runs out with the line still open
  EXPECT_EQ(console.row, 23);
  // The two lefts step over "d" and then over both bytes of the double-byte character, from offset
  // 5 to 4 to 2, which is column 3.
  EXPECT_EQ(console.column, 3);
}

// The terminal sees each key once: a cursor shown after the line and then
// moved back to the editing position would be a wasted move every key.
TEST_F(LineInputTest, EachKeyIsShownOnce) {
  platform.type_text("abc");
  platform.type_control(left);
  platform.type_control(left);
  platform.type_text("X");
  // Taken after the fixture's own clear and locate, so their showings are not counted.
  const long long before = platform.presents;
  EXPECT_THROW(read(), ProgramEnded);
  const long long prompt_and_keys = 1 + 6;
  EXPECT_EQ(platform.presents - before, prompt_and_keys);
}

TEST_F(LineInputTest, ADoubleByteCharacterNeverStartsInColumn80OfTheEcho) {
  platform.type_text(std::string(79, 'a'));
  platform.type_text("会"_sj);
  platform.type_control(home);
  platform.type_control(end);
  EXPECT_THROW(read(), ProgramEnded);
  EXPECT_EQ(row_text(console, 23), std::string(79, 'a'));
  EXPECT_EQ(row_text(console, 24), "会"_sj);
  // Column 80 of row 23 is skipped and the character takes columns 1 and 2 of row 24. Counting the
  // 81 bytes without the skipped cell would put the cursor in column 2.
  EXPECT_EQ(console.column, 3);
}

TEST_F(LineInputTest, BreakWritesTheNoticeAfterTheTextAndEndsTheProgram) {
  platform.type_text("hello");
  // Moving home first shows that the notice goes after the end of the text and not at the editing
  // position, where it would overwrite "hello".
  platform.type_control(home);
  platform.type_control(break_key);
  platform.type_text("z");  // the key the break prompt waits for
  try {
    read();
    FAIL() << "the break key did not end the program";
  } catch (const ProgramEnded& end) {
    EXPECT_EQ(end.reason, EndReason::break_key);
  }
  // The last line end, on row 24, scrolls once.
  EXPECT_EQ(row_text(console, 22), "hello*Break*");
  EXPECT_EQ(row_text(console, 23), "何かキーを押してください"_sj);
  // An empty script proves that the waiting prompt consumed the "z".
  EXPECT_TRUE(platform.script.empty());
}

TEST_F(LineInputTest, InputThatEndsForGoodEndsTheRun) {
  platform.type_text("half a line");
  try {
    read();
    FAIL();
  } catch (const ProgramEnded& end) {
    EXPECT_EQ(end.reason, EndReason::input_ended);
  }
}

}  // namespace
}  // namespace rtconf
