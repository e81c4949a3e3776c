// SPDX-License-Identifier: MIT
#pragma once
// A phrase source: the readable UTF-8 form of a phrase store, one record a
// line (`13385 item,item,"item, with a comma"`), comments after `#`, and
// before the first record the optional header lines `# title: ...` (the
// pack's name in listings) and `# forum: ...` (the forum's name in the
// conference's banners). Compiled into the store's Shift-JIS records with
// every fault found on the way.

#include <string>
#include <string_view>

#include "phrases/phrase_problems.h"

namespace rtconf {

struct PhraseCompilation {
  std::string store;  // the records and the end record; complete only without problems
  std::string title;  // the `# title:` line in Shift-JIS, or empty
  std::string forum;  // the `# forum:` line in Shift-JIS, or the default
  PhraseProblems problems;
  // Where a sound source's lines break badly at the edge of the screen for
  // some handle; the pack plays all the same.
  PhraseProblems warnings;
};

// The largest source accepted; the shipped one is some 15 KB.
inline constexpr std::size_t phrase_source_limit = 1 << 20;

// The forum's name when a source has no `# forum:` line.
inline constexpr std::string_view default_forum_name = "ＲＴ";

// With `lay_out_lines`, a sound source's lines are also laid out on the
// screen for every handle (its `warnings`), which takes a moment: the build
// and --check-phrases do it, playing a pack does not.
PhraseCompilation compile_phrase_source(std::string_view text, bool lay_out_lines = false);

}  // namespace rtconf
