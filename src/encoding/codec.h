// SPDX-License-Identifier: MIT
#pragma once
// Conversion between code page 932 and another encoding through iconv: out to
// the terminal, in from an EUC-JP one, and in the test tools. The program's
// text stays CP932; UTF-8 comes in through cp932_encode.h alone.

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

// Shift-JIS (code page 932) to UTF-8; nothing when a character does not
// convert. The way back is cp932_encode.h.
std::optional<std::string> utf8_from_cp932(std::string_view sjis);

}  // namespace rtconf
