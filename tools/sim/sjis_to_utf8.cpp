// SPDX-License-Identifier: MIT
#include "sim/sjis_to_utf8.h"

#include "services/text.h"

namespace rtconf::sim {

std::string utf8_lossy(const SjisToUtf8& converter, std::string_view sjis) {
  if (auto whole = converter.codec.convert(sjis)) return *whole;
  // Something in it does not convert: go character by character.
  std::string out;
  for (std::size_t pos = 0; pos < sjis.size();) {
    const auto len = static_cast<std::size_t>(char_length_at(sjis, pos));
    auto one = converter.codec.convert(sjis.substr(pos, len));
    out += one ? *one : std::string(replacement_character);
    pos += len;
  }
  return out;
}

}  // namespace rtconf::sim
