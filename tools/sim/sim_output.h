// SPDX-License-Identifier: MIT
#pragma once
// What rtconf-sim prints after a run: the transcript log, the final screen
// and how the run ended.

#include <string>
#include <string_view>

#include "screen/platform.h"
#include "screen/screen_cells.h"
#include "sim/sjis_to_utf8.h"

namespace rtconf::sim {

// One row in UTF-8, trailing blanks removed, each two-byte character once.
std::string screen_row_utf8(const SjisToUtf8& converter, const ScreenCells& cells, int row);

// "program_end", "break" or "input exhausted".
std::string_view end_name(EndReason reason);

std::string format_run(const SjisToUtf8& converter, std::string_view sjis_log, const ScreenCells& cells,
                       EndReason reason);

}  // namespace rtconf::sim
