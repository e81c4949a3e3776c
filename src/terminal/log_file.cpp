// SPDX-License-Identifier: MIT
#include "terminal/log_file.h"

#include <fcntl.h>

#include <cerrno>

#include "services/text.h"

namespace rtconf {

namespace {

// Control characters in UTF-8: C0 and DEL as single bytes, C1 as C2 80..9F.
void append_without_controls(std::string& out, std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x20 || c == 0x7F) {
      out += '?';
    } else if (c == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
      out += '?';
      ++i;
    } else {
      out += static_cast<char>(c);
    }
  }
}

}  // namespace

int log_open(const char* path, bool create) {
  const int fd =
      open(path, O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (create ? O_CREAT : 0), 0666);
  // The log's own thread writes it, and may wait.
  if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::string log_line_text(const Codec& to_utf8, std::string_view sjis_line) {
  std::string out;
  if (const auto whole = to_utf8.convert(sjis_line)) {
    append_without_controls(out, *whole);
  } else {
    // Character by character, so that one bad byte costs only itself.
    for (std::size_t pos = 0; pos < sjis_line.size();) {
      const auto len = static_cast<std::size_t>(char_length_at(sjis_line, pos));
      const auto one = to_utf8.convert(sjis_line.substr(pos, len));
      append_without_controls(out, one ? std::string_view(*one) : std::string_view("?"));
      pos += len;
    }
  }
  out += '\n';
  return out;
}

void log_start(LogFile& log, int fd) { log_writer_start(log.writer, fd); }

std::string log_finish(LogFile& log) { return log_writer_finish(log.writer); }

void log_write_header(LogFile& log, const ClockReading& now, std::string_view replay_command) {
  // The date and time are ASCII in Shift-JIS and UTF-8 alike.
  std::string header = "rtconf " + date_text(now) + " " + time_text(now) + "\n";
  if (!replay_command.empty()) header += std::string(replay_command) + "\n";
  log_writer_put(log.writer, header);
}

void log_write_line(LogFile& log, std::string_view sjis_line) {
  if (log.writer.fd < 0) return;
  log_writer_put(log.writer, log_line_text(log.to_utf8, sjis_line));
}

}  // namespace rtconf
