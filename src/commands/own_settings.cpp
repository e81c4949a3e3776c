// SPDX-License-Identifier: MIT
#include "commands/own_settings.h"

namespace rtconf {

void echo_on(Conference& c) { c.centre_echo = true; }
void echo_off(Conference& c) { c.centre_echo = false; }

// A full-width blank or any double-byte character as the separator is
// skipped as a unit, never cut in two.
void change_handle(Conference& c) {
  constexpr std::size_t word_length = 3;  // "/HA"
  const Text& line = c.input_line;
  if (line.size() <= word_length) {
    c.user_handle.clear();
    return;
  }
  c.user_handle = line.substr(word_length + char_length_at(line, word_length));
}

}  // namespace rtconf
