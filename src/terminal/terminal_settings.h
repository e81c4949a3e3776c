// SPDX-License-Identifier: MIT
#pragma once
// What the player chose on the command line for the terminal.

namespace rtconf {

struct TerminalSettings {
  double speed = 1;    // pauses are this many times shorter
  bool quiet = false;  // no beep
  int log_fd = -1;     // the conference log, open for appending, or -1
};

}  // namespace rtconf
