// SPDX-License-Identifier: MIT
// What the pack check promises, seen from the other end: in whole
// conferences of the shipped packs, no line the crowd says breaks badly at the
// edge of the screen. A line the check does not lay out (a form missing from
// phrases/line_forms.h, a speaker it never tries) shows up here.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "encoding/codec.h"
#include "flow/player_alone.h"
#include "phrases/line_wraps.h"
#include "phrases/phrase_source.h"
#include "services/rows.h"
#include "services/text.h"
#include "sim/virtual_platform.h"
#include "support/conference_fixture.h"
#include "support/file_text.h"

namespace rtconf {
namespace {

using testing::slurp;

// One conference of `store` (empty: the built-in one) with the generator
// seeded by `seed`: a user with a one-letter handle chats every minute until
// the host closes the room. Its transcript, a line a row.
std::vector<std::string> conference_lines(std::string_view store, double seed) {
  VirtualPlatform platform;
  platform.clock = ClockReading{2024, 3, 5, 20 * 3600 * 100};
  platform.type_line("u");
  platform.type_line("1");
  platform.type_line("hello");
  for (int minute = 1; minute <= 16; ++minute) {
    platform.advance(60 * 100);
    platform.type_line("line");
  }
  Conference c;
  c.chosen.seed = seed;
  c.chosen.phrase_store = store;
  std::string log;
  PlayerAlone player(platform, &log);
  run_conference(c, player);
  return testing::split_lines(log);
}

// Why `line` breaks badly, or empty. Participant 17's chat script speaks in
// the program's own words, which no pack can re-cut.
std::string fault_of(const std::string& line) {
  if (line.starts_with("(1,auto_chat.scr)")) return "";
  const LineRows rows = line_rows(line);
  if (rows.fills_last_row) return "fills its last row";
  if (rows.starts.size() > 1 && char_count(std::string_view(line).substr(rows.starts.back())) <= 2)
    return "leaves a character or two alone";
  for (std::size_t k = 1; k < rows.starts.size(); ++k)
    if (break_fault(line, rows.starts[k], {}) != WrapFault::none) return "breaks inside a word or a face";
  return "";
}

TEST(CleanBreaks, NoLineOfAWholeConferenceBreaksBadly) {
  const PhraseCompilation sorakujira =
      compile_phrase_source(slurp(RTCONF_SOURCE_DIR "/data/packs/sorakujira.txt"));
  ASSERT_EQ(sorakujira.problems.total, 0);
  for (const std::string_view store : {std::string_view(), std::string_view(sorakujira.store)}) {
    int lines = 0;
    for (int seed = 1; seed <= 12; ++seed) {
      for (const std::string& line : conference_lines(store, seed)) {
        ++lines;
        const std::string fault = fault_of(line);
        EXPECT_EQ(fault, "") << "seed " << seed << ": " << utf8_from_cp932(line).value_or(line);
      }
    }
    EXPECT_GT(lines, 12 * 150);  // whole conferences, not a few lines
  }
}

}  // namespace
}  // namespace rtconf
