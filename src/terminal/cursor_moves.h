#pragma once
// SPDX-License-Identifier: MIT
// The cheapest way to move the terminal's cursor, in bytes.

#include <string>

#include "terminal/renderer.h"

namespace rtconf {

// Appends the fewest bytes that bring the cursor from where the renderer
// knows it to be to `row`, `column`, and records it there. The choice is
// among a full address, a column address, relative moves with and without
// a count, carriage return, line feed, backspace, and writing again the
// cells on the way that already show what they would show (in the current
// attribute). A part of the position that is not known is reached absolutely.
void cursor_move(Renderer& renderer, int row, int column);

// The bytes of a number in a control sequence.
int decimal_digits(int n);
// The bytes of CSI n <final>, with the count left out when it is 1.
int counted_cost(int n);
void append_counted(std::string& out, int n, char final);

}  // namespace rtconf
