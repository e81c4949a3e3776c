// SPDX-License-Identifier: MIT
#include "encoding/cp932_encode.h"

#include "encoding/sjis_literal.h"

namespace rtconf {

bool cp932_append(char32_t u, std::string& out) {
  if (u < 0x80) {
    out += static_cast<char>(u);
    return true;
  }
  const unsigned short code = cp932_detail::cp932_code(u);
  if (code == 0) return false;
  if (code > 0xFF) out += static_cast<char>(code >> 8);
  out += static_cast<char>(code & 0xFF);
  return true;
}

}  // namespace rtconf
