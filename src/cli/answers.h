// SPDX-License-Identifier: MIT
#pragma once
// What the program says instead of running: --help, --version, the phrase
// pack answers, a usage error, a log it cannot open.

#include <cstdio>

#include "cli/options.h"
#include "encoding/codeset.h"

namespace rtconf {

// Answers a command line whose action is not `run`, every message in the
// locale's encoding; returns the exit status: 0, 1 when the answer could not
// be written, 2 for a usage error or a pack that cannot be read or has faults.
int answer_command_line(const ParsedCommandLine& parsed, Codeset codeset, std::FILE* out, std::FILE* err);

// Opens the log the options ask for (fd -1 when none). False, with the
// message written on `err`, when it cannot be opened.
bool open_requested_log(const Options& options, int& fd, std::FILE* err);

// Writes a message of the program, "rtconf: " + `utf8`, in the locale's encoding.
void say_error(std::FILE* err, const std::string& utf8);

}  // namespace rtconf
