// SPDX-License-Identifier: MIT
#pragma once
// The terminal modes the program runs in.

#include <termios.h>

#include <cstdint>

namespace rtconf {

// Raw mode from the saved modes: no echo, no line editing, no signals from
// keys (Ctrl+C arrives as the break key 0x03), no flow control, no CR to LF
// on input, no output processing, eight-bit characters, one byte at a time.
termios raw_modes(termios saved);

// True when the modes read back after setting `want` hold what raw mode
// changes: tcsetattr reports success when any one change was made.
bool raw_modes_taken(const termios& want, const termios& got);

// What the Backspace key sends: VERASE, since terminfo's kbs is unreliable;
// DEL when the terminal has no erase character.
std::uint8_t erase_byte(const termios& saved);

}  // namespace rtconf
