// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the text services. The first two bytes choose a
// character position and a count; the rest is the text. Besides not crashing,
// the cuts must agree with each other and a number must survive being
// written out and read back to seven significant digits.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "services/text.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

void cut_text(std::string_view text, int i, int n) {
  const int count = rtconf::char_count(text);
  check(count >= 0 && static_cast<std::size_t>(count) <= text.size());
  int characters = 0;
  std::size_t last = 0;
  for (std::size_t pos = 0; pos < text.size(); pos += rtconf::char_length_at(text, pos), ++characters) {
    check(pos + rtconf::char_length_at(text, pos) <= text.size());
    last = pos;
  }
  // A lead byte left alone at the end is half a character, which the count leaves out.
  const bool half_at_end = !text.empty() && rtconf::char_count(text.substr(last)) == 0;
  check(characters == count + (half_at_end ? 1 : 0));

  const auto start = static_cast<std::size_t>(i - 1);
  const std::string bytes = rtconf::byte_mid(text, i, n);
  check(bytes == (start < text.size() ? std::string(text.substr(start, n)) : std::string()));
  check(rtconf::byte_mid(text, i) == (start < text.size() ? std::string(text.substr(start)) : std::string()));
  check(rtconf::byte_left(text, n).size() == std::min(text.size(), static_cast<std::size_t>(n)));
  check(rtconf::byte_right(text, n).size() == std::min(text.size(), static_cast<std::size_t>(n)));
  check(rtconf::blank_text(n).size() == static_cast<std::size_t>(n));
}

void read_number(std::string_view text) {
  const double value = rtconf::text_to_number(text);
  check(!std::isnan(value));
  if (std::fabs(value) <= 32767.0) rtconf::round_to_integer(value);
  if (std::fabs(value) < 2e9) rtconf::whole_part(value);

  const auto single = static_cast<float>(value);
  const std::string written = rtconf::number_to_text(single);
  check(written[0] == ' ' || written[0] == '-');
  if (!std::isfinite(single)) return;
  const auto back = static_cast<float>(rtconf::text_to_number(written));
  check(std::fabs(back - single) <= std::fabs(single) * 1e-6f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int i = 1 + data[0];
  const int n = data[1];
  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
  cut_text(text, i, n);
  read_number(text);
  return 0;
}
