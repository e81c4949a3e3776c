// SPDX-License-Identifier: MIT
#pragma once
// What the program says instead of running: --help, --version, the phrase
// pack answers, a usage error, a log it cannot open.

#include <cstdio>
#include <string>

#include "cli/options.h"
#include "encoding/codeset.h"

namespace rtconf {

// Answers a command line whose action is not `run`, every message in the
// locale's encoding; returns the exit status: 0, 1 when the answer could not
// be written, 2 for a usage error or a pack that cannot be read or has faults.
int answer_command_line(const ParsedCommandLine& parsed, Codeset codeset, std::FILE* out, std::FILE* err);

// The log the options ask for: checked before the terminal is, and created
// only once the program is sure to run, so that a refused start leaves no
// file behind.
struct RequestedLog {
  int fd = -1;          // open for appending, or -1
  bool create = false;  // it does not exist yet: create_requested_log makes it, once the program runs
};

// Opens the log the options ask for if it exists, or checks that its folder
// can take it. False, with the message written on `err`, when it cannot be
// opened or is the phrase pack at `pack_path` (empty for none).
bool open_requested_log(const Options& options, const std::string& pack_path, RequestedLog& log,
                        std::FILE* err);
// Creates the log that did not exist yet: its descriptor, or -1 with the
// message in `error`.
int create_requested_log(const Options& options, std::string& error);

// Writes a message of the program, "rtconf: " + `utf8`, in the locale's encoding.
void say_error(std::FILE* err, const std::string& utf8);

}  // namespace rtconf
