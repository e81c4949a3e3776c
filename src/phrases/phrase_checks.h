// SPDX-License-Identifier: MIT
#pragma once
// The rules every phrase item and every list must keep, whether the source is
// compiled into the program at build time or loaded from a pack at run time.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "phrases/phrase_layout.h"
#include "phrases/phrase_problems.h"

namespace rtconf {

// One item as the source spells it.
struct SourceItem {
  std::string text;  // UTF-8, without the quotes
  bool quoted = false;
};

// One checked item of a list, in Shift-JIS, with where it came from.
struct ListItem {
  std::string text;
  int line = 0;
  unsigned id = 0;
};

// The widest an item of `list` may be, in screen columns (Shift-JIS bytes).
int item_column_limit(const ListLayout& list);

// Checks item `n` (1-based within its record) of record `id`, written on
// `line`. Returns its Shift-JIS text when it can be stored at all.
std::optional<std::string> check_item(const ListLayout& list, const SourceItem& item, int n, int line,
                                      unsigned id, PhraseProblems& problems);

// The shapes the program's own texts rely on, over the whole list.
void check_list_shape(const ListLayout& list, const std::vector<ListItem>& items, PhraseProblems& problems);

// The first control character (C0, DEL or C1) of valid UTF-8 `text`, or 0.
char32_t first_control_character(std::string_view text);

// The Shift-JIS of UTF-8 `text`; nothing, with the first character that
// code page 932 cannot hold (0 for invalid UTF-8) in `bad`, when it fails.
std::optional<std::string> sjis_from_utf8(std::string_view text, char32_t& bad);

// "U+301C": a character named in plain ASCII, safe on any terminal.
std::string code_point_name(char32_t u);

}  // namespace rtconf
