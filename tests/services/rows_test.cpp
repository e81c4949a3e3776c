// SPDX-License-Identifier: MIT
#include "services/rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "encoding/sjis_literal.h"
#include "screen/console.h"

namespace rtconf {
namespace {

// Checks how a line of Shift-JIS text divides into rows of 80 columns, first against a table of
// expected results and then against the console itself. The lines are built from one-column
// letters and a kanji of two bytes and two columns, so their lengths in bytes are also their
// widths. Row starts are byte offsets into the line, and a row that is exactly full opens no
// further row.
std::string ascii(int n) { return std::string(static_cast<std::size_t>(n), 'a'); }
constexpr std::string_view kanji_sj = "会"_sj;
const std::string kanji(kanji_sj);

struct RowsCase {
  std::string name;
  std::string line;
  std::vector<std::size_t> starts;
  bool fills;
};

TEST(LineRows, BreaksWhereTheScreenDoes) {
  const RowsCase cases[] = {
      {"empty", "", {0}, false},
      {"79 columns", ascii(79), {0}, false},
      {"80 columns fill the row", ascii(80), {0}, true},
      {"81 columns", ascii(81), {0, 80}, false},
      {"a kanji in columns 79 and 80 fills it", ascii(78) + kanji, {0}, true},
      {"a kanji never starts in column 80", ascii(79) + kanji, {0, 79}, false},
      {"160 columns fill the second row", ascii(160), {0, 80}, true},
  };
  for (const RowsCase& c : cases) {
    SCOPED_TRACE(c.name);
    const LineRows rows = line_rows(c.line);
    EXPECT_EQ(rows.starts, c.starts);
    EXPECT_EQ(rows.fills_last_row, c.fills);
  }
}

// The console, typing the same line from column 1, puts the first character
// of each row where line_rows says the row begins.
TEST(LineRows, AgreesWithTheConsole) {
  // Row 1 takes 79 letters and a blank, since the kanji needs two columns. Row 2 is that kanji and
  // 77 letters, again 79 columns, so row 3 starts at byte 79 + 2 + 77 = 158 and "b" lands in
  // column 5.
  const std::string line = ascii(79) + kanji + ascii(77) + kanji + kanji + "b";
  Console console;
  console_put_text(console, line);
  const LineRows rows = line_rows(line);
  ASSERT_EQ(rows.starts.size(), 3u);
  EXPECT_EQ(console.cells.at(1, 80).lead, ' ');  // left blank
  EXPECT_EQ(console.cells.at(2, 80).lead, ' ');
  EXPECT_EQ(console.cells.at(2, 1).lead, static_cast<unsigned char>(line[rows.starts[1]]));
  EXPECT_EQ(console.cells.at(3, 1).lead, static_cast<unsigned char>(line[rows.starts[2]]));
  EXPECT_EQ(console.cells.at(3, 5).lead, 'b');
}

}  // namespace
}  // namespace rtconf
