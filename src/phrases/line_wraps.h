// SPDX-License-Identifier: MIT
#pragma once
// Where the lines a pack's items join break at the edge of the screen: every
// form an item is said in (phrases/line_forms.h), by every handle of the pack
// that can say it, laid out by the console's own rule (services/rows.h). A
// row break that a reader would stumble on is a warning, never a fault: the
// pack still plays.

#include <string_view>
#include <vector>

#include "phrases/phrase_checks.h"
#include "phrases/phrase_problems.h"

namespace rtconf {

// What is wrong with one row break, or with where a line ends.
enum class WrapFault {
  none,
  fills_the_row,    // it ends in the 80th column, so an empty row follows
  lone_tail,        // one or two characters alone on the last row
  inside_handle,    // a handle, or the "(1,handle)" of a quoted line, split
  inside_emoticon,  // (^^;) and the like, split
  inside_word,      // two characters of a run of kana or kanji, or a closing mark starting a row
};

// The fault of a break between the character before byte `at` of `line` and
// the one at it; `handles` are the byte spans [begin, end) of the handles in
// the line. The break is sound when it is `none`.
struct ByteSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
};
WrapFault break_fault(std::string_view line, std::size_t at, const std::vector<ByteSpan>& handles);

// Adds a warning to `warnings` for every item (each of `lists`, in the order
// of the layout) whose line breaks badly for some handle, naming the first
// such handle and showing the two rows. `forum` (Shift-JIS, from the header
// on `forum_line`) is checked in the host's banners.
void check_line_wraps(const std::vector<std::vector<ListItem>>& lists, std::string_view forum, int forum_line,
                      PhraseProblems& warnings);

}  // namespace rtconf
