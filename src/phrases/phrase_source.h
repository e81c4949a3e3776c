// SPDX-License-Identifier: MIT
#pragma once
// A phrase source: the readable UTF-8 form of a phrase store, one record a
// line (`13385 item,item,"item, with a comma"`), comments after `#`, an
// optional `# title: ...` line before the first record. Compiled into the
// store's Shift-JIS records with every fault found on the way.

#include <string>
#include <string_view>

#include "phrases/phrase_problems.h"

namespace rtconf {

struct PhraseCompilation {
  std::string store;  // the records and the end record; complete only without problems
  std::string title;  // the `# title:` line in Shift-JIS, or empty
  PhraseProblems problems;
};

// The largest source accepted; the shipped one is some 15 KB.
inline constexpr std::size_t phrase_source_limit = 1 << 20;

PhraseCompilation compile_phrase_source(std::string_view text);

}  // namespace rtconf
