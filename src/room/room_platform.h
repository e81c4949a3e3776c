// SPDX-License-Identifier: MIT
#pragma once
// The platform the room's conference runs on. Nothing waits here: the
// printer's pauses are recorded as steps (PrintStep) and the room plays them
// out to its members in time. A member's own screen uses it too, for what
// is shown to that member alone, at once.

#include <functional>

#include "screen/platform.h"
#include "screen/screen_cells.h"

namespace rtconf {

class RoomPlatform final : public Platform {
 public:
  // `clock` tells the time of day; `changed`, when set, gathers what each
  // showing of the screen changed, and `bell` is set by a beep.
  RoomPlatform(std::function<ClockReading()> clock, Damage* changed = nullptr, bool* bell = nullptr)
      : clock_(std::move(clock)), changed_(changed), bell_(bell) {}

  bool read_key(Key&) override { return false; }
  void discard_typeahead() override {}
  ClockReading read_clock() override { return clock_(); }
  bool pause(int) override { return false; }
  bool wait_clock_tick() override { return false; }
  void beep() override {
    if (bell_ != nullptr) *bell_ = true;
  }
  void present(const Console& console) override;

 private:
  std::function<ClockReading()> clock_;
  Damage* changed_;
  bool* bell_;
};

}  // namespace rtconf
