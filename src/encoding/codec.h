// SPDX-License-Identifier: MIT
#pragma once
// Conversion between code page 932 and another encoding through iconv. Used at
// the terminal boundary and by the test tools; the program's text stays CP932.

#include <iconv.h>

#include <optional>
#include <string>
#include <string_view>

namespace rtconf {

class Codec {
 public:
  Codec(const char* to, const char* from);
  ~Codec();
  Codec(const Codec&) = delete;
  Codec& operator=(const Codec&) = delete;

  bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  // The whole text converted, or nothing when any part of it cannot be.
  std::optional<std::string> convert(std::string_view text) const;

 private:
  iconv_t cd_;
};

// Shift-JIS (code page 932) to UTF-8 and back; nothing when a character does
// not convert.
std::optional<std::string> utf8_from_cp932(std::string_view sjis);
std::optional<std::string> cp932_from_utf8(std::string_view utf8);

}  // namespace rtconf
