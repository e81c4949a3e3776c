// SPDX-License-Identifier: MIT
#include "sim/virtual_platform.h"

#include "services/text.h"

namespace rtconf {

void VirtualPlatform::type_text(std::string_view sjis) {
  for (std::size_t pos = 0; pos < sjis.size();) {
    const auto len = static_cast<std::size_t>(char_length_at(sjis, pos));
    Key key{static_cast<std::uint8_t>(sjis[pos]), 0};
    if (len == 2) key.trail = static_cast<std::uint8_t>(sjis[pos + 1]);
    type_key(key);
    pos += len;
  }
}

void VirtualPlatform::type_line(std::string_view sjis) {
  type_text(sjis);
  type_control(keys::enter);
}

bool VirtualPlatform::read_key(Key& key) {
  // Advances ahead of the next key are played out here, so the clock moves only when the program
  // asks for a key. Advances at the end of the script still take effect before false reports that
  // no key is left.
  while (!script.empty()) {
    const ScriptStep step = script.front();
    script.pop_front();
    if (!step.is_advance) {
      key = step.key;
      return true;
    }
    clock = clock_advanced(clock, step.advance_hundredths);
  }
  return false;
}

bool VirtualPlatform::pause(int units) {
  // Pauses are only counted and leave the clock alone; time passes through advances and tick
  // waits.
  pause_units += units;
  ++pauses;
  return false;
}

bool VirtualPlatform::wait_clock_tick() {
  clock = clock_next_tick(clock);
  ++tick_waits;
  return false;
}

}  // namespace rtconf
