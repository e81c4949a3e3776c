// SPDX-License-Identifier: MIT
#include "terminal/log_file.h"

#include <fcntl.h>

#include <cerrno>

#include "services/text.h"
#include "terminal/fd_io.h"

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

void write_or_stop(LogFile& log, std::string_view bytes) {
  if (log.fd < 0 || log.failed) return;
  if (write_all(log.fd, bytes)) return;
  log.failed = true;
  log.error = errno;
}

}  // namespace

int log_open(const char* path) {
  return open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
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

void log_write_header(LogFile& log, const ClockReading& now, std::string_view replay_command) {
  // The date and time are ASCII in Shift-JIS and UTF-8 alike.
  std::string header = "rtconf " + date_text(now) + " " + time_text(now) + "\n";
  if (!replay_command.empty()) header += std::string(replay_command) + "\n";
  write_or_stop(log, header);
}

void log_write_line(LogFile& log, std::string_view sjis_line) {
  if (log.fd < 0 || log.failed) return;
  write_or_stop(log, log_line_text(log.to_utf8, sjis_line));
}

}  // namespace rtconf
