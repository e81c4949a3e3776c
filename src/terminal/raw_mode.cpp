// SPDX-License-Identifier: MIT
#include "terminal/raw_mode.h"

#include <unistd.h>

namespace rtconf {

namespace {

// Both functions below use these masks, so a flag added here is cleared and also checked.
constexpr tcflag_t input_off = BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON;
constexpr tcflag_t output_off = OPOST;
constexpr tcflag_t local_off = ECHO | ICANON | IEXTEN | ISIG;

}  // namespace

termios raw_modes(termios t) {
  t.c_iflag &= ~input_off;
  t.c_oflag &= ~output_off;
  // CSIZE is a field of several bits, so it is emptied before CS8 goes in.
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE);
  t.c_cflag |= CS8;
  t.c_lflag &= ~local_off;
  // A read waits for one byte, with no timer.
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return t;
}

bool raw_modes_taken(const termios& want, const termios& got) {
  // Only the bits raw mode changes are compared; a difference elsewhere does not count as failure.
  return (got.c_iflag & input_off) == (want.c_iflag & input_off) &&
         (got.c_oflag & output_off) == (want.c_oflag & output_off) &&
         (got.c_lflag & local_off) == (want.c_lflag & local_off) &&
         (got.c_cflag & CSIZE) == (want.c_cflag & CSIZE) && got.c_cc[VMIN] == want.c_cc[VMIN] &&
         got.c_cc[VTIME] == want.c_cc[VTIME];
}

std::uint8_t erase_byte(const termios& saved) {
  const cc_t erase = saved.c_cc[VERASE];
  return erase == _POSIX_VDISABLE ? 0x7F : static_cast<std::uint8_t>(erase);
}

}  // namespace rtconf
