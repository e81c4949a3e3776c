// SPDX-License-Identifier: MIT
#pragma once
// A platform that only shows, for tests that watch what the console presents:
// no keys, a clock that stands still, pauses and waits that end at once, a
// silent beep.

#include "screen/platform.h"

namespace rtconf::testing {

struct ShowingPlatform : Platform {
  bool read_key(Key&) override { return false; }
  void discard_typeahead() override {}
  ClockReading read_clock() override { return {}; }
  bool pause(int) override { return false; }
  bool wait_clock_tick() override { return false; }
  void beep() override {}
};

}  // namespace rtconf::testing
