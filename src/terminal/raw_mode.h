#pragma once
// The terminal modes the program runs in.

#include <termios.h>

#include <cstdint>

namespace rtconf {

// Raw mode from the saved modes: no echo, no line editing, no signals from
// keys (Ctrl+C arrives as the break key 0x03), no flow control, no CR to LF
// on input, no output processing, eight-bit characters, one byte at a time.
termios raw_modes(termios saved);

// What the Backspace key sends: VERASE, since terminfo's kbs is unreliable;
// DEL when the terminal has no erase character.
std::uint8_t erase_byte(const termios& saved);

}  // namespace rtconf
