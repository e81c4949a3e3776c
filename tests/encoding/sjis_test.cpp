// SPDX-License-Identifier: MIT
#include "encoding/sjis.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace rtconf {
namespace {

// Runs is_sjis_character over a table of lead and trail bytes around the range edges, so a bound
// moved by one fails a row.
struct CharacterCase {
  std::uint8_t lead;
  std::uint8_t trail;  // 0: a one-byte character
  bool printable;
};

// The edges of every range, each from both sides.
constexpr CharacterCase character_cases[] = {
    {0x1F, 0, false},    {0x20, 0, true},     {'A', 0, true},      {0x7E, 0, true},    {0x7F, 0, false},
    {0x80, 0, false},    {0xA0, 0, false},    {0xA1, 0, true},     {0xDF, 0, true},    {0xE0, 0, false},
    {0x81, 0, false},    {0xFD, 0, false},    {0x80, 0x40, false}, {0x81, 0x40, true}, {0x9F, 0xFC, true},
    {0xA0, 0x40, false}, {0xDF, 0x40, false}, {0xE0, 0x40, true},  {0xFC, 0x40, true}, {0xFD, 0x40, false},
    {0x82, 0x3F, false}, {0x82, 0x7E, true},  {0x82, 0x7F, false}, {0x82, 0x80, true}, {0x82, 0xFC, true},
    {0x82, 0xFD, false}, {0x41, 0x42, false}, {0xB1, 0x40, false},
};

// A lead byte alone, such as 0x81 with trail 0, must be refused, and trail 0x7F is a hole between
// the valid 0x7E and 0x80.
TEST(SjisCharacter, PrintsOnlyWellFormedCodesInRange) {
  for (const CharacterCase& c : character_cases) {
    // The casts to int make the stream print hex numbers; a std::uint8_t would print as a raw
    // character.
    EXPECT_EQ(is_sjis_character(c.lead, c.trail), c.printable)
        << std::hex << "lead 0x" << int{c.lead} << " trail 0x" << int{c.trail};
  }
}

}  // namespace
}  // namespace rtconf
