// SPDX-License-Identifier: MIT
#include "messages/catalogue.h"

#include <libintl.h>
#include <sys/stat.h>

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <optional>

#include "encoding/codec.h"
#include "encoding/codeset.h"
#include "encoding/cp932_encode.h"
#include "encoding/escaped.h"

namespace rtconf {

namespace {

bool is_directory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool is_ascii_locale(std::string_view codeset) { return codeset == "ANSI_X3.4-1968" || codeset == "ASCII"; }

// Outside ASCII, each byte as \xNN; ASCII as it is.
std::string ascii_only(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x80)
      out += c;
    else
      out += escaped_for_message(std::string_view(&c, 1));
  }
  return out;
}

}  // namespace

const char* tr(const char* english) { return dgettext(message_domain, english); }

std::string formatted(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int size = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string out(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
  if (size > 0) std::vsnprintf(out.data(), out.size() + 1, format, again);
  va_end(again);
  return out;
}

void messages_set_up(std::span<const std::string> dirs) {
  if (std::setlocale(LC_CTYPE, "") == nullptr || std::setlocale(LC_MESSAGES, "") == nullptr) {
    std::setlocale(LC_CTYPE, "C");
    std::setlocale(LC_MESSAGES, "C");
  }
  const std::string codeset = locale_codeset_name();
  if (!codeset_from_name(codeset) || is_ascii_locale(codeset)) std::setlocale(LC_MESSAGES, "C");
  for (const std::string& dir : dirs) {
    if (!is_directory(dir)) continue;
    bindtextdomain(message_domain, dir.c_str());
    break;
  }
  // UTF-8 from the catalogue, and from the C library's own (strerror), so
  // that a message is one encoding until it is written out.
  bind_textdomain_codeset(message_domain, "UTF-8");
  bind_textdomain_codeset("libc", "UTF-8");
  // The catalogue is read at its first message: read it now, while every
  // signal still acts as it should, and never later with the signals held,
  // when a catalogue that does not come (a FIFO) would hold them too.
  dgettext(message_domain, "");
}

std::string in_locale_encoding(std::string_view utf8) {
  const std::string name = locale_codeset_name();
  const std::optional<Codeset> codeset = codeset_from_name(name);
  if (!codeset || is_ascii_locale(name)) return ascii_only(utf8);
  if (*codeset == Codeset::utf8) return std::string(utf8);
  const std::optional<std::string> converted =
      *codeset == Codeset::cp932 ? cp932_from_utf8(utf8) : Codec(iconv_name(*codeset), "UTF-8").convert(utf8);
  return converted ? *converted : ascii_only(utf8);
}

}  // namespace rtconf
