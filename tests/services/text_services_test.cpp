// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string>

#include "encoding/sjis_literal.h"
#include "services/text.h"

namespace rtconf {
namespace {

// These tests check text and number services that work on Shift-JIS byte strings. Counting goes by
// characters, whereas the cutting functions go by bytes and may split a character. Numbers are
// formatted with up to seven significant digits behind a sign or blank, and are read back
// leniently from the start of a text, full-width forms included. Rounding to an integer and
// rounding down are separate operations with different results for halves and negatives. The
// helper here makes an owned std::string, which the case tables can store and join with further
// bytes.
std::string sj(std::string_view s) { return std::string(s); }

// A lead byte left dangling at the end, as a cut-off line may have.
const std::string dangling = sj("会"_sj) + "\x82";

TEST(CharCount, CountsDoubleByteCharactersOnce) {
  struct Case {
    std::string text;
    int count;
  };
  // Bytes have to be paired from the start of the text. In the case with two characters of bytes
  // 83 83, judging a byte by its value alone would take a second half for a new lead byte. An
  // unfinished lead byte at the end counts as nothing.
  const Case cases[] = {
      {"", 0},
      {"abc", 3},
      {sj("会議"_sj), 2},
      {sj("a会b"_sj), 3},
      {sj("ｱｲｳ"_sj), 3},     // half-width katakana are single bytes
      {sj("aャャb"_sj), 4},  // trail byte 0x83 looks like a lead byte
      {sj("ソ漾"_sj), 2},    // trail 0x5C, lead 0xE0
      {dangling, 1},
      {"\x82", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(char_count(c.text), c.count);
  }
}

TEST(ByteCuts, CountBytes) {
  // Lengths past the end are clipped to what is there, and positions in byte_mid start at 1, so
  // position 2 drops the leading blank of a formatted number.
  EXPECT_EQ(byte_left("/CALL 5", 5), "/CALL");
  EXPECT_EQ(byte_left("ab", 0), "");
  EXPECT_EQ(byte_left("ab", 9), "ab");
  EXPECT_EQ(byte_right(" 15", 2), "15");
  EXPECT_EQ(byte_right(" 5", 2), " 5");
  EXPECT_EQ(byte_right("ab", 0), "");
  EXPECT_EQ(byte_right("ab", 9), "ab");
  EXPECT_EQ(byte_mid(" 40", 2), "40");
  EXPECT_EQ(byte_mid("ab", 3), "");
  EXPECT_EQ(byte_mid("ab", 30), "");
  EXPECT_EQ(byte_mid("abcdef", 2, 3), "bcd");
  EXPECT_EQ(byte_mid("abc", 2, 10), "bc");
  EXPECT_EQ(byte_mid("abc", 1, 0), "");
  EXPECT_EQ(byte_mid("abc", 4, 1), "");
  EXPECT_EQ(byte_left(sj("会"_sj), 1), "\x89");  // bytes, even through a character
  EXPECT_EQ(blank_text(0), "");
  EXPECT_EQ(blank_text(3), "   ");
}

struct NumberText {
  float value;
  const char* text;
};

// Shared by the formatting tests; the trace names the expected text, since a failure inside a
// helper would not show which case it was.
void expect_texts(std::span<const NumberText> cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(number_to_text(c.value), c.text);
  }
}

TEST(NumberToText, WholeNumbersAfterSignOrBlank) {
  const NumberText cases[] = {
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {5.0f, " 5"},
      {15.0f, " 15"},
      {40.0f, " 40"},
      {-3.0f, "-3"},
      {32767.0f, " 32767"},
      {9999999.0f, " 9999999"},
      {-9999999.0f, "-9999999"},
  };
  expect_texts(cases);
  EXPECT_EQ(byte_mid(number_to_text(40.0f), 2), "40");
  EXPECT_EQ(byte_right(number_to_text(7.0f), 2), " 7");
}

TEST(NumberToText, FractionsAndExponents) {
  // A value stays in plain notation while seven digits can hold it. Thus .0000001 is plain but
  // 1E-08 is not, and ten million needs an eighth digit and turns to 1E+07. -1.234567E-03 would
  // need nine decimals, so it takes an exponent although .001 does not.
  const NumberText cases[] = {
      {0.5f, " .5"},
      {-0.25f, "-.25"},
      {1.5f, " 1.5"},
      {123.456f, " 123.456"},
      {86399.99f, " 86399.99"},
      {1.0f / 3.0f, " .3333333"},
      {2.0f / 3.0f, " .6666667"},
      {0.001f, " .001"},
      {1e-7f, " .0000001"},
      {1e-8f, " 1E-08"},
      {-1.234567e-3f, "-1.234567E-03"},
      {10'000'000.0f, " 1E+07"},
      {123'456'789.0f, " 1.234568E+08"},
      {3.4e38f, " 3.4E+38"},
      {1e-45f, " 1.401298E-45"},  // the smallest subnormal
  };
  expect_texts(cases);
}

TEST(TextToNumber, ReadsTheLongestNumberAtTheStart) {
  struct Case {
    std::string text;
    double value;
  };
  // Reading stops at the first character that cannot continue the number, and what was read so far
  // counts. "1E+" has no exponent digits and gives 1, "+-8" has no number after its sign and gives
  // 0, and "0x10" stops after the zero because hexadecimal is not recognized. D works as an
  // exponent letter like E, and a full-width blank is skipped in front but ends a number further
  // on.
  const Case cases[] = {
      {"", 0},
      {" 12", 12},
      {"\t\n 7", 7},
      {"3a", 3},
      {"abc", 0},
      {"-4", -4},
      {"+8", 8},
      {"+-8", 0},
      {"-", 0},
      {".", 0},
      {"1 2", 1},
      {"12,34", 12},
      {"1.5", 1.5},
      {".5", 0.5},
      {"5.", 5},
      {"1.2.3", 1.2},
      {"1e3", 1000},
      {"1E+2", 100},
      {"1D2", 100},
      {"2d-1", 0.2},
      {"1E", 1},
      {"1E+", 1},
      {"1Ex", 1},
      {"0x10", 0},
      {"5\x82", 5},
      {sj("5会"_sj), 5},
      {sj("会5"_sj), 0},
      {sj("１２"_sj), 12},
      {sj("　１"_sj), 1},
      {sj("－５"_sj), -5},
      {sj("＋５"_sj), 5},
      {sj("１．５"_sj), 1.5},
      {sj("１Ｅ２"_sj), 100},
      {sj("1ｅ２"_sj), 100},
      {sj("２ｄ１"_sj), 20},
      {sj("１，２"_sj), 1},
      {sj("1　2"_sj), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Compares within a few units in the last place, as decimal fractions such as 0.2 have no
    // exact binary form.
    EXPECT_DOUBLE_EQ(text_to_number(c.text), c.value);
  }
}

TEST(TextToNumber, OutOfRangeValuesStayOrderedWithoutFailing) {
  EXPECT_EQ(text_to_number("1e400"), HUGE_VAL);
  EXPECT_EQ(text_to_number("-1e400"), -HUGE_VAL);
  EXPECT_EQ(text_to_number("1" + std::string(400, '0')), HUGE_VAL);
  EXPECT_EQ(text_to_number("1e-400"), 0.0);
  EXPECT_EQ(text_to_number("." + std::string(400, '0') + "1"), 0.0);
  // This exponent does not fit a signed 64-bit integer, so it must saturate rather than wrap
  // around to a small or negative one.
  EXPECT_EQ(text_to_number("1e99999999999999999999"), HUGE_VAL);
  // Stored as single precision, a value past its range is still above 40.
  EXPECT_GT(static_cast<float>(text_to_number("1e39")), 40.0f);
}

TEST(RoundToInteger, NearestWithHalvesToEven) {
  struct Case {
    double value;
    int expected;
  };
  // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. At the edges, 32767.4 still
  // rounds into the 16-bit range and -32767.5 goes to the even -32768.
  const Case cases[] = {
      {2.5, 2},         {3.5, 4},           {-2.5, -2},       {-3.5, -4},         {0.5, 0}, {1.5, 2},
      {-1.5, -2},       {2.4999, 2},        {2.5001, 3},      {-0.4, 0},          {0.0, 0}, {7.0, 7},
      {32767.4, 32767}, {-32768.0, -32768}, {32766.5, 32766}, {-32767.5, -32768},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(round_to_integer(c.value), c.expected);
  }
}

TEST(WholePart, RoundsDown) {
  struct Case {
    double value;
    int expected;
  };
  // Negative values tell this apart from a cast: -0.5 gives -1, where dropping the fraction would
  // give 0.
  const Case cases[] = {{-0.5, -1}, {-1.0, -1}, {0.0, 0}, {0.99, 0}, {2.999, 2}, {3.0, 3}, {39.9999, 39}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(whole_part(c.value), c.expected);
  }
}

#ifndef NDEBUG
// Arguments out of range are the caller's mistake and stop the program.
TEST(TextServicesDeathTest, RejectsArgumentsOutOfRange) {
  // The threadsafe style runs each death statement in a freshly started copy of the test program.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(byte_left("ab", -1), "");
  EXPECT_DEATH(byte_right("ab", -1), "");
  // Positions start at 1, so 0 is already out of range.
  EXPECT_DEATH(byte_mid("ab", 0), "");
  EXPECT_DEATH(byte_mid("ab", 1, -1), "");
  EXPECT_DEATH(blank_text(-1), "");
  // The half would round to the even 32768, one more than the largest allowed result.
  EXPECT_DEATH(round_to_integer(32767.5), "");
  EXPECT_DEATH(round_to_integer(-32769.0), "");
}
#endif

}  // namespace
}  // namespace rtconf
