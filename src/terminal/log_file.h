// SPDX-License-Identifier: MIT
#pragma once
// The conference log the player asked for: every transcript line as shown,
// appended to a file as UTF-8 text, each line handed to the file's writer
// as it is shown, so that a kill loses nothing the file could take.

#include <string>
#include <string_view>

#include "encoding/codec.h"
#include "services/clock.h"
#include "terminal/log_writer.h"

namespace rtconf {

struct LogFile {
  LogWriter writer;  // no file: no log
  Codec to_utf8{"UTF-8", "CP932"};
};

// Starts the log on `fd` (open for appending; -1 for none), which it owns.
void log_start(LogFile& log, int fd);
// Ends it: why it could not be written to the end, or empty when it was.
std::string log_finish(LogFile& log);

// Opens `path` for appending (created 0666 less the umask, unless `create`
// is false); -1 with errno set. A FIFO that nobody reads fails at once
// (ENXIO) rather than waiting for a reader.
int log_open(const char* path, bool create = true);

// One Shift-JIS line as the log holds it: UTF-8, ended by "\n", with every
// control character (C0, DEL, C1) and any byte that does not convert shown
// as "?", so the file never carries a control sequence.
std::string log_line_text(const Codec& to_utf8, std::string_view sjis_line);

// The first lines of a conference: the date and time it began, then (when
// not empty) the command line that plays it again.
void log_write_header(LogFile& log, const ClockReading& now, std::string_view replay_command = {});
void log_write_line(LogFile& log, std::string_view sjis_line);

}  // namespace rtconf
