// SPDX-License-Identifier: MIT
#include "encoding/codec.h"

#include <cerrno>

namespace rtconf {

// Wraps one iconv descriptor, opened here and closed by the destructor. A failed open is not
// reported at once: the object stays invalid and each conversion returns nothing.
Codec::Codec(const char* to, const char* from) : cd_(iconv_open(to, from)) {}

Codec::~Codec() {
  if (valid()) iconv_close(cd_);
}

std::optional<std::string> Codec::convert(std::string_view text) const {
  if (!valid()) return std::nullopt;
  // Resets the shift state, which an earlier conversion that failed midway may have left behind.
  iconv(cd_, nullptr, nullptr, nullptr, nullptr);
  std::string out(text.size() * 4 + 16, '\0');
  char* src = const_cast<char*>(text.data());
  size_t src_left = text.size();
  char* dst = out.data();
  size_t dst_left = out.size();
  while (src_left > 0) {
    if (iconv(cd_, &src, &src_left, &dst, &dst_left) == static_cast<size_t>(-1)) {
      if (errno != E2BIG) return std::nullopt;
      size_t used = out.size() - dst_left;
      out.resize(out.size() * 2);
      // iconv has already advanced src, so the loop resumes where it stopped. The output pointer
      // is rebuilt because resize may move the buffer.
      dst = out.data() + used;
      dst_left = out.size() - used;
    }
  }
  // A null input flushes any closing shift sequence a stateful encoding needs.
  if (iconv(cd_, nullptr, nullptr, &dst, &dst_left) == static_cast<size_t>(-1)) return std::nullopt;
  out.resize(out.size() - dst_left);
  return out;
}

std::optional<std::string> utf8_from_cp932(std::string_view sjis) {
  return Codec("UTF-8", "CP932").convert(sjis);
}

}  // namespace rtconf
