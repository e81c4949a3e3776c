/*
 * Decodes UTF-8 one character at a time: the lead byte sets the length and the least value
 * allowed, and the scan for faults simply decodes until a character is refused.
 */
#include "phrases/utf8_scan.h"

namespace rtconf {

namespace {

struct Lead {
  int length;
  char32_t bits;
  char32_t smallest;  // below this the form is overlong
};

std::optional<Lead> lead_of(unsigned char c) {
  if (c < 0x80) return Lead{1, c, 0};
  // C0 and C1 could only start overlong forms.
  if (c >= 0xC2 && c <= 0xDF) return Lead{2, c & 0x1Fu, 0x80};
  if (c >= 0xE0 && c <= 0xEF) return Lead{3, c & 0x0Fu, 0x800};
  // Leads above F4 would pass 0x10FFFF.
  if (c >= 0xF0 && c <= 0xF4) return Lead{4, c & 0x07u, 0x10000};
  return std::nullopt;
}

}  // namespace

std::optional<char32_t> utf8_next(std::string_view text, std::size_t& pos) {
  // `pos` must be inside the text.
  const std::size_t start = pos++;
  const std::optional<Lead> lead = lead_of(static_cast<unsigned char>(text[start]));
  if (!lead || start + lead->length > text.size()) return std::nullopt;
  char32_t u = lead->bits;
  for (int k = 1; k < lead->length; ++k) {
    const auto c = static_cast<unsigned char>(text[start + k]);
    if ((c & 0xC0) != 0x80) return std::nullopt;
    u = u << 6 | (c & 0x3Fu);
  }
  // E0 80 AF decodes to 0x2F, below 0x800, and is refused.
  if (u < lead->smallest || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return std::nullopt;
  pos = start + lead->length;
  return u;
}

std::size_t utf8_first_invalid(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t at = pos;
    if (!utf8_next(text, pos)) return at;
  }
  return std::string_view::npos;
}

}  // namespace rtconf
