// SPDX-License-Identifier: MIT
#pragma once
// The platform of tests and rtconf-sim: scripted keys, a clock that moves only
// when told to (one hundredth per tick wait), pauses that take no time.

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "screen/platform.h"

namespace rtconf {

struct ScriptStep {
  bool is_advance = false;
  Key key{};
  long long advance_hundredths = 0;
};

class VirtualPlatform final : public Platform {
 public:
  std::deque<ScriptStep> script;
  ClockReading clock;
  int beeps = 0;
  long long pause_units = 0;
  long long pauses = 0;  // calls of pause(): the printer makes one for each character
  long long tick_waits = 0;
  long long presents = 0;
  // When set, the finished transcript lines are kept there, as a log keeps them.
  std::vector<std::string>* recorded = nullptr;
  // Scripted keys come as one burst (a paste) rather than one at a time.
  bool bursts = false;

  void type_key(Key key) { script.push_back(ScriptStep{false, key, 0}); }
  void type_control(std::uint8_t code) { type_key(control_key(code)); }
  void type_text(std::string_view sjis);  // one key per character
  void type_line(std::string_view sjis);  // the text, then Enter
  void advance(long long hundredths) { script.push_back(ScriptStep{true, {}, hundredths}); }

  bool read_key(Key& key) override;
  bool key_waiting() override { return bursts && !script.empty() && !script.front().is_advance; }
  void discard_typeahead() override {}
  ClockReading read_clock() override { return clock; }
  bool pause(int units) override;
  bool wait_clock_tick() override;
  void beep() override { ++beeps; }
  void present(const Console&) override { ++presents; }
  void record_line(std::string_view line) override {
    if (recorded != nullptr) recorded->emplace_back(line);
  }
};

}  // namespace rtconf
