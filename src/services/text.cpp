// SPDX-License-Identifier: MIT
#include "services/text.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace rtconf {

int char_length_at(std::string_view text, std::size_t pos) {
  assert(pos < text.size());
  const bool has_trail = pos + 1 < text.size();
  return is_lead_byte(static_cast<unsigned char>(text[pos])) && has_trail ? 2 : 1;
}

int char_count(std::string_view text) {
  int count = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const int len = char_length_at(text, pos);
    // A lead byte left alone at the end is half a character, not one.
    const bool lone_lead = len == 1 && is_lead_byte(static_cast<unsigned char>(text[pos]));
    if (!lone_lead) ++count;
    pos += len;
  }
  return count;
}

Text byte_left(std::string_view text, int n) {
  assert(n >= 0);
  return Text(text.substr(0, static_cast<std::size_t>(n)));
}

Text byte_right(std::string_view text, int n) {
  assert(n >= 0);
  const std::size_t len = std::min(text.size(), static_cast<std::size_t>(n));
  return Text(text.substr(text.size() - len));
}

Text byte_mid(std::string_view text, int i) {
  assert(i >= 1);
  const auto start = static_cast<std::size_t>(i - 1);
  return start >= text.size() ? Text() : Text(text.substr(start));
}

Text byte_mid(std::string_view text, int i, int n) {
  assert(i >= 1 && n >= 0);
  const auto start = static_cast<std::size_t>(i - 1);
  return start >= text.size() ? Text() : Text(text.substr(start, static_cast<std::size_t>(n)));
}

Text blank_text(int n) {
  assert(n >= 0);
  return Text(static_cast<std::size_t>(n), ' ');
}

namespace {

// Seven significant digits of a magnitude: the digits without trailing zeros
// and the decimal exponent of the first one (value = d.ddd x 10^exponent).
struct Digits {
  std::string digits;
  int exponent = 0;
};

Digits seven_digits(double magnitude) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6e", magnitude);  // d.dddddde+XX
  Digits d;
  d.digits += buf[0];
  d.digits.append(buf + 2, 6);
  d.exponent = std::atoi(buf + 9);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

std::string exponent_form(const Digits& d) {
  std::string out(1, d.digits[0]);
  if (d.digits.size() > 1) out += "." + d.digits.substr(1);
  char buf[16];
  std::snprintf(buf, sizeof buf, "E%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
  return out + buf;
}

std::string fixed_form(const Digits& d) {
  const int k = static_cast<int>(d.digits.size());
  if (d.exponent < 0) return "." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
  const int whole = d.exponent + 1;
  if (k <= whole) return d.digits + std::string(static_cast<std::size_t>(whole - k), '0');
  return d.digits.substr(0, whole) + "." + d.digits.substr(whole);
}

// The fixed form is used while it needs at most seven digit places, the same
// field that whole numbers up to 9,999,999 fill.
bool fits_fixed(const Digits& d) {
  const int k = static_cast<int>(d.digits.size());
  if (d.exponent >= 7) return false;
  if (d.exponent >= 0) return true;
  return -d.exponent - 1 + k <= 7;
}

}  // namespace

Text number_to_text(float value) {
  const Text sign = std::signbit(value) && value != 0.0f ? "-" : " ";
  const double magnitude = std::fabs(static_cast<double>(value));
  if (std::isnan(magnitude)) return sign + "NAN";
  if (std::isinf(magnitude)) return sign + "INF";
  if (magnitude <= 9'999'999.0 && magnitude == std::floor(magnitude))
    return sign + std::to_string(static_cast<long>(magnitude));
  const Digits d = seven_digits(magnitude);
  return sign + (fits_fixed(d) ? fixed_form(d) : exponent_form(d));
}

namespace {

// The ASCII character that the character at `pos` stands for in a number, and
// its length in bytes. Full-width digits, letters, signs, the point, the comma
// and the ideographic blank count as their ASCII counterparts; any other
// double-byte character gives 0.
char number_char_at(std::string_view text, std::size_t pos, int& len) {
  len = char_length_at(text, pos);
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (len == 1) return is_lead_byte(lead) ? '\0' : static_cast<char>(lead);
  const auto trail = static_cast<unsigned char>(text[pos + 1]);
  if (lead == 0x81) {
    switch (trail) {
      case 0x40:
        return ' ';
      case 0x43:
        return ',';
      case 0x44:
        return '.';
      case 0x7B:
        return '+';
      case 0x7C:
        return '-';
      default:
        return '\0';
    }
  }
  if (lead == 0x82) {
    if (trail >= 0x4F && trail <= 0x58) return static_cast<char>('0' + (trail - 0x4F));
    if (trail >= 0x60 && trail <= 0x79) return static_cast<char>('A' + (trail - 0x60));
    if (trail >= 0x81 && trail <= 0x9A) return static_cast<char>('a' + (trail - 0x81));
  }
  return '\0';
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The decimal exponent of the first non-zero digit of "ddd.ddde+dd", enough
// to tell a number too large for a double from one too small. The exponent
// is clamped so that any count of digits cannot overflow it.
long leading_exponent(const std::string& number) {
  const std::size_t e = std::min(number.find('e'), number.size());
  const std::size_t point = std::min(number.find('.'), e);
  const std::size_t first = number.find_first_of("123456789");
  if (first >= e) return 0;
  long exponent = first < point ? static_cast<long>(point - first) - 1 : -static_cast<long>(first - point);
  long written = 0;
  for (std::size_t p = e + 1; p < number.size(); ++p)
    if (is_digit(number[p])) written = std::min(written * 10 + (number[p] - '0'), 1'000'000L);
  const bool minus = e + 1 < number.size() && number[e + 1] == '-';
  return exponent + (minus ? -written : written);
}

// Reads a number in plain ASCII form (already mapped): sign, digits with at
// most one point, and an exponent that counts only when digits follow it.
double parse_ascii_number(const std::string& s) {
  std::size_t pos = 0;
  const bool negative = pos < s.size() && s[pos] == '-';
  if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) ++pos;
  std::string mantissa;
  bool seen_point = false, seen_digit = false;
  for (; pos < s.size(); ++pos) {
    if (is_digit(s[pos])) {
      seen_digit = true;
    } else if (s[pos] == '.' && !seen_point) {
      seen_point = true;
    } else {
      break;
    }
    mantissa += s[pos];
  }
  if (!seen_digit) return 0.0;
  std::string number = mantissa;
  if (pos < s.size() && (s[pos] == 'E' || s[pos] == 'e' || s[pos] == 'D' || s[pos] == 'd')) {
    std::size_t p = pos + 1;
    std::string exponent = "e";
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) exponent += s[p++];
    const std::size_t first_digit = p;
    while (p < s.size() && is_digit(s[p])) exponent += s[p++];
    if (p > first_digit) number += exponent;
  }
  double value = 0.0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error == std::errc::result_out_of_range) value = leading_exponent(number) < 0 ? 0.0 : HUGE_VAL;
  return negative ? -value : value;
}

}  // namespace

double text_to_number(std::string_view text) {
  std::size_t pos = 0;
  int len = 0;
  while (pos < text.size()) {
    const char c = number_char_at(text, pos, len);
    if (c != ' ' && c != '\t' && c != '\n') break;
    pos += len;
  }
  // Map the characters that may belong to a number to ASCII; a comma, a
  // blank or any other character ends it.
  std::string ascii;
  for (; pos < text.size(); pos += len) {
    const char c = number_char_at(text, pos, len);
    if (!(is_digit(c) || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e' || c == 'D' || c == 'd'))
      break;
    ascii += c;
  }
  return parse_ascii_number(ascii);
}

int round_to_integer(double value) {
  const double below = std::floor(value);
  const double fraction = value - below;
  double nearest = fraction > 0.5 ? below + 1 : below;
  if (fraction == 0.5) nearest = std::fmod(below, 2.0) == 0.0 ? below : below + 1;
  assert(nearest >= -32768.0 && nearest <= 32767.0);
  return static_cast<int>(nearest);
}

int whole_part(double value) {
  const double below = std::floor(value);
  assert(below >= static_cast<double>(INT_MIN) && below <= static_cast<double>(INT_MAX));
  return static_cast<int>(below);
}

}  // namespace rtconf
