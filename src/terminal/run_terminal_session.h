// SPDX-License-Identifier: MIT
#pragma once
// The whole program on the terminal of standard input and output.

#include <functional>

#include "screen/platform.h"
#include "terminal/terminal_settings.h"

namespace rtconf {

// Opens the terminal session, runs `conference` on a TerminalPlatform,
// closes the session and returns the exit status; a run ended by a signal
// ends by that signal.
int run_terminal_session(const std::function<ProgramEnded(Platform&)>& conference,
                         const TerminalSettings& settings = {});

}  // namespace rtconf
