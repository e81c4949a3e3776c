// SPDX-License-Identifier: MIT
#include "commands/own_settings.h"

namespace rtconf {

Outcome echo_on(Conference&, Speaker& who) {
  who.centre_echo = true;
  return answered;
}

Outcome echo_off(Conference&, Speaker& who) {
  who.centre_echo = false;
  return answered;
}

// A full-width blank or any double-byte character as the separator is
// skipped as a unit, never cut in two.
Outcome change_handle(Conference&, Speaker& who) {
  constexpr std::size_t word_length = 3;  // "/HA"
  const Text& line = who.input_line;
  if (line.size() <= word_length) {
    who.handle.clear();
  } else {
    who.handle = line.substr(word_length + char_length_at(line, word_length));
  }
  return answered;
}

}  // namespace rtconf
