// SPDX-License-Identifier: MIT
#pragma once
// The conference log the player asked for: every transcript line as shown,
// appended to a file as UTF-8 text, one write per line so that a kill loses
// nothing already on the screen.

#include <string>
#include <string_view>

#include "encoding/codec.h"
#include "services/clock.h"

namespace rtconf {

struct LogFile {
  int fd = -1;  // -1: no log
  Codec to_utf8{"UTF-8", "CP932"};
  bool failed = false;  // a write failed; the log stops there
  int error = 0;        // the errno of that write
};

// Opens `path` for appending (created 0666 less the umask); -1 with errno set.
int log_open(const char* path);

// One Shift-JIS line as the log holds it: UTF-8, ended by "\n", with every
// control character (C0, DEL, C1) and any byte that does not convert shown
// as "?", so the file never carries a control sequence.
std::string log_line_text(const Codec& to_utf8, std::string_view sjis_line);

// The first lines of a conference: the date and time it began, then (when
// not empty) the command line that plays it again.
void log_write_header(LogFile& log, const ClockReading& now, std::string_view replay_command = {});
void log_write_line(LogFile& log, std::string_view sjis_line);

}  // namespace rtconf
