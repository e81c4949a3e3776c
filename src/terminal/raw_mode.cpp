#include "terminal/raw_mode.h"

#include <unistd.h>

namespace rtconf {

termios raw_modes(termios t) {
  t.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON);
  t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE);
  t.c_cflag |= CS8;
  t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return t;
}

std::uint8_t erase_byte(const termios& saved) {
  const cc_t erase = saved.c_cc[VERASE];
  return erase == _POSIX_VDISABLE ? 0x7F : static_cast<std::uint8_t>(erase);
}

}  // namespace rtconf
