// SPDX-License-Identifier: MIT
#pragma once
// Reading the console model back as text, for tests.

#include <string>

#include "screen/console.h"

namespace rtconf::testing {

// The Shift-JIS bytes of a row of the console.
inline std::string row_text(const Console& console, int row) { return rtconf::row_text(console.cells, row); }

}  // namespace rtconf::testing
