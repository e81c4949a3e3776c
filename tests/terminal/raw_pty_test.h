// SPDX-License-Identifier: MIT
#pragma once
// The fixture of the tests that drive a TerminalPlatform directly: a pty in
// raw mode, and the session the platform takes its descriptors and modes from.

#include <gtest/gtest.h>
#include <termios.h>

#include "terminal/pty_child.h"
#include "terminal/raw_mode.h"
#include "terminal/terminal_session.h"

namespace rtconf::testing {

class RawPtyTest : public ::testing::Test {
 protected:
  RawPtyTest() {
    session.in_fd = session.out_fd = pty.slave;
    session.raw = raw_modes(pty_modes(pty));
    tcsetattr(pty.slave, TCSANOW, &session.raw);
  }
  ~RawPtyTest() override { pty_close(pty); }

  Pty pty = pty_open();
  TerminalSession session;
};

}  // namespace rtconf::testing
