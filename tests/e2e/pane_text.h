// SPDX-License-Identifier: MIT
#pragma once
// Reading what tmux shows: the layout rtconf promises in terms of what a
// UTF-8 terminal that draws ambiguous characters narrow (tmux) displays, and
// the underline attribute of each cell from capture-pane -e.

#include <string>
#include <string_view>
#include <vector>

namespace rtconf::e2e {

// The text as tmux shows it when rtconf lays it out in Shift-JIS columns:
// every double-byte character takes two columns, so one that tmux draws in a
// single column is followed by the blank the program pads it with. Trailing
// blanks are dropped, as in a captured row.
std::string as_shown(std::string_view utf8);

// How many columns rtconf gives the text: its length in code page 932.
int sjis_columns(std::string_view utf8);

// The display column (1-based) at which `needle` starts in a captured row,
// or 0 when it is not there.
int display_column(std::string_view row, std::string_view needle);

// For each row of a capture-pane -e -N dump, how many of its cells are
// underlined. The attribute state carries over from one line to the next,
// as tmux writes it only where it changes.
std::vector<int> underlined_cells_per_row(std::string_view capture);

}  // namespace rtconf::e2e
