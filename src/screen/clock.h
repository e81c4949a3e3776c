#pragma once
// Clock readings: a calendar date and hundredths of a second since midnight.

#include "screen/text.h"

namespace rtconf {

struct ClockReading {
  int year = 2000;
  int month = 1;
  int day = 1;
  int hundredths = 0;  // 0 .. 8,639,999
};

constexpr int hundredths_per_day = 8'640'000;

float clock_seconds(const ClockReading& reading);
Text date_text(const ClockReading& reading);
Text time_text(const ClockReading& reading);

// The reading one hundredth later; passing midnight moves the date on.
ClockReading clock_next_tick(const ClockReading& reading);

}  // namespace rtconf
