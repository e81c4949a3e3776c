// SPDX-License-Identifier: MIT
#pragma once
// The whole program on the terminal of standard input and output.

#include <functional>
#include <string>

#include "screen/platform.h"
#include "terminal/terminal_settings.h"

namespace rtconf {

// Opens the terminal session, runs `conference` on a TerminalPlatform,
// closes the session and returns the exit status; a run ended by a signal
// ends by that signal.
int run_terminal_session(const std::function<ProgramEnded(Platform&)>& conference,
                         const TerminalSettings& settings = {});

// Whether the terminal of standard input and output can hold the program
// (in the locale whose codeset is named), checked without changing it; the
// reason is said on standard error when not. For a caller that must know
// before it creates anything.
bool terminal_usable(const std::string& locale_codeset);

// Says `message` (UTF-8) on standard error as a line of its own, after
// "rtconf: ", in the locale's encoding.
void say_on_standard_error(const std::string& message);

}  // namespace rtconf
