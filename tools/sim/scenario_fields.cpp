// SPDX-License-Identifier: MIT
#include "sim/scenario_fields.h"

#include <array>
#include <cstdio>

#include "encoding/cp932_encode.h"
#include "encoding/utf8.h"
#include "screen/platform.h"

namespace rtconf::sim {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The number written by the digits at [pos, pos + n), or -1 when one is not a digit.
int digits_at(std::string_view text, std::size_t pos, std::size_t n) {
  // The caller must make sure that pos + n lies inside the text, as parse_start does by testing
  // the length first. With at most four digits per field the value cannot overflow an int.
  int value = 0;
  for (std::size_t i = pos; i < pos + n; ++i) {
    if (!is_digit(text[i])) return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

struct NamedKey {
  std::string_view name;
  std::uint8_t code;
};

// Names match exactly and in lower case. The error text in parse_key_name repeats this list by
// hand, so change both together. Keep the array size equal to the number of entries: a spare slot
// would have an empty name and code 0, and would match an empty key name.
constexpr std::array<NamedKey, 16> named_keys = {{
    {"enter", keys::enter},
    {"backspace", keys::backspace},
    {"delete", keys::del},
    {"left", keys::left},
    {"right", keys::right},
    {"ctrl-k", keys::home},
    {"ctrl-n", keys::end},
    {"ctrl-e", keys::ctrl_e},
    {"ctrl-u", keys::ctrl_u},
    {"ctrl-b", keys::ctrl_b},
    {"ctrl-f", keys::ctrl_f},
    {"tab", keys::tab},
    {"ctrl-r", keys::insert},
    {"ctrl-t", keys::ctrl_t},
    {"linefeed", keys::line_feed},
    {"break", keys::break_key},
}};

int hex_digit(char c) {
  if (is_digit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

std::string parse_start(std::string_view argument, ClockReading& reading) {
  constexpr std::string_view shape = "YYYY-MM-DD HH:MM:SS.CC";
  // The length is compared first, so the fixed positions read here and by digits_at below are all
  // inside the argument.
  if (argument.size() != shape.size() || argument[4] != '-' || argument[7] != '-' || argument[10] != ' ' ||
      argument[13] != ':' || argument[16] != ':' || argument[19] != '.') {
    return "start needs a date and time written as " + std::string(shape) + ", not " + quoted(argument);
  }
  const int year = digits_at(argument, 0, 4), month = digits_at(argument, 5, 2),
            day = digits_at(argument, 8, 2);
  const int hour = digits_at(argument, 11, 2), minute = digits_at(argument, 14, 2);
  const int second = digits_at(argument, 17, 2), hundredth = digits_at(argument, 20, 2);
  // digits_at gives -1 for a field holding anything but digits, so a sign or a blank in
  // "2024-+1-05" ends here and not as a strange date.
  if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0 || hundredth < 0) {
    return "start needs digits in " + std::string(shape) + ", not " + quoted(argument);
  }
  // The month is tested before the day, so days_in_month is asked only about months 1 to 12. Year
  // 0000 passes the digit test and is refused here.
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > days_in_month(year, month)) {
    return "start date " + quoted(argument.substr(0, 10)) + " is not a calendar date";
  }
  // The hundredths need no test, since two digits cannot exceed 99. A leap second written as :60
  // is refused.
  if (hour > 23 || minute > 59 || second > 59) {
    return "start time " + quoted(argument.substr(11)) + " is not a time of day";
  }
  // The time is stored as hundredths since midnight: 01:02:03.04 gives ((1 * 60 + 2) * 60 + 3) *
  // 100 + 4 = 372304. The reading is assigned only here, so a refused argument leaves the caller's
  // value alone.
  reading = ClockReading{year, month, day, ((hour * 60 + minute) * 60 + second) * 100 + hundredth};
  return {};
}

std::string parse_seconds(std::string_view argument, long long& hundredths) {
  const std::size_t point = argument.find('.');
  // Without a point, find gives npos and substr takes the whole argument.
  const std::string_view whole = argument.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? "" : argument.substr(point + 1);
  auto all_digits = [](std::string_view s) {
    for (char c : s) {
      if (!is_digit(c)) return false;
    }
    return true;
  };
  // Both sides of a point need digits, so ".5" and "5." are refused. A sign fails the digit test,
  // and so does a second point: "1.2.3" leaves "2.3" as the fraction.
  if (whole.empty() || !all_digits(whole) || !all_digits(fraction) ||
      (point != std::string_view::npos && fraction.empty())) {
    return "advance needs a number of seconds such as 5, 0.5 or 12.25, not " + quoted(argument);
  }
  if (fraction.size() > 2) return "advance " + quoted(argument) + " has more than two decimals";
  long long value = 0;
  for (char c : whole) {
    // The value is kept in hundredths from the first digit: "12" goes 100, then 100 * 10 + 200 =
    // 1200. Testing the limit after each digit keeps the value small, so a very long number is
    // refused before it can overflow.
    value = value * 10 + (c - '0') * 100;
    if (value > max_advance_hundredths)
      return "advance " + quoted(argument) + " is more than a day (86400 seconds)";
  }
  // The first decimal counts tens of hundredths and the second counts single ones: "12.25" gives
  // 1200 + 20 + 5 = 1225, and "0.5" gives 50. Integer steps keep this exact, with no rounding.
  if (!fraction.empty()) value += (fraction[0] - '0') * 10;
  if (fraction.size() == 2) value += fraction[1] - '0';
  // The fraction can still cross the limit: 86400 passes the loop, but 86400.01 makes 8640001 and
  // is refused.
  if (value > max_advance_hundredths)
    return "advance " + quoted(argument) + " is more than a day (86400 seconds)";
  hundredths = value;
  return {};
}

std::string parse_key_name(std::string_view name, std::uint8_t& code) {
  for (const NamedKey& key : named_keys) {
    if (key.name == name) {
      code = key.code;
      return {};
    }
  }
  // The size test guards the indexing that follows. Any byte from 0x00 to 0xFF is accepted, in
  // either letter case: "0x1B" gives 1 * 16 + 11 = 27.
  if (name.size() == 4 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X') && hex_digit(name[2]) >= 0 &&
      hex_digit(name[3]) >= 0) {
    code = static_cast<std::uint8_t>(hex_digit(name[2]) * 16 + hex_digit(name[3]));
    return {};
  }
  return "unknown key name " + quoted(name) +
         " (enter, backspace, delete, left, right, ctrl-k, ctrl-n, ctrl-e, ctrl-u, ctrl-b, ctrl-f, tab, "
         "ctrl-r, ctrl-t, linefeed, break or 0xNN)";
}

std::string sjis_for_typing(std::string_view utf8, std::string& sjis) {
  // Validity is settled first because the loop below decodes character by character and relies on
  // well-formed text. The message counts bytes from one, hence bad + 1.
  const std::size_t bad = first_invalid_utf8(utf8);
  if (bad != std::string_view::npos) {
    char where[64];
    std::snprintf(where, sizeof where, "text is not valid UTF-8 (byte %zu of the text)", bad + 1);
    return where;
  }
  if (auto converted = cp932_from_utf8(utf8)) {
    sjis = *converted;
    return {};
  }
  // Name the first character that has no code page 932 form.
  for (std::size_t pos = 0; pos < utf8.size();) {
    const Utf8Char ch = utf8_decode_at(utf8, pos);
    const std::string_view character = utf8.substr(pos, ch.length);
    // Each character is converted alone and the bytes are thrown away; only success or failure
    // matters here.
    if (std::string ignored; !cp932_append_lenient(ch.code_point, ignored)) {
      char code[32];
      std::snprintf(code, sizeof code, " (U+%04X)", static_cast<unsigned>(ch.code_point));
      return "character " + quoted(character) + code +
             " cannot be typed: code page 932 has no such character";
    }
    pos += character.size();
  }
  // Reached when the whole text was refused although each character converts by itself, so there
  // is no single one to name.
  return "text cannot be converted to code page 932";
}

}  // namespace rtconf::sim
