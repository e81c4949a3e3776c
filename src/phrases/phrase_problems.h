// SPDX-License-Identifier: MIT
#pragma once
// The faults found in a phrase source, each tied to its line and record, and
// their report as "FILE:LINE: list, record ID: problem".

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rtconf {

struct PhraseProblem {
  int line = 0;     // 1-based line of the source
  unsigned id = 0;  // the record it concerns, or 0 for none
  std::string what;
};

struct PhraseProblems {
  std::vector<PhraseProblem> kept;  // the first ones, in the order found
  int total = 0;                    // all of them, kept or not
};

// Enough to fix a file in one go, few enough that a file of garbage neither
// floods the screen nor fills memory.
inline constexpr std::size_t problems_kept = 100;
inline constexpr std::size_t problems_shown = 30;

void problem_add(PhraseProblems& problems, int line, unsigned id, std::string what);

// One message line, without the line end. `file` is shown with its control
// bytes escaped.
std::string problem_describe(std::string_view file, const PhraseProblem& problem);

// A message may quote the pack's own words (a handle, a row of a line), kept
// in Shift-JIS between two marks that neither a message nor a pack can hold,
// so that where it is written out they are shown as the pack's title is and
// the message's own words in the locale's encoding.
std::string pack_words(std::string_view sjis);
using TextShown = std::function<std::string(std::string_view)>;
std::string shown_with_pack_words(std::string_view text, const TextShown& message, const TextShown& words);

// The messages of at most `shown` problems and a line counting the rest,
// each line ended.
std::string problems_report(std::string_view file, const PhraseProblems& problems,
                            std::size_t shown = problems_shown);
// The same for warnings, all that are kept.
std::string warnings_report(std::string_view file, const PhraseProblems& warnings);

}  // namespace rtconf
