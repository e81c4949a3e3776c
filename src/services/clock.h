// SPDX-License-Identifier: MIT
#pragma once
// Clock readings: a calendar date and hundredths of a second since midnight.

#include "services/text.h"

namespace rtconf {

struct ClockReading {
  int year = 2000;
  int month = 1;
  int day = 1;
  int hundredths = 0;  // 0 .. 8,639,999
};

constexpr int hundredths_per_day = 8'640'000;
constexpr float seconds_per_day = 86400;

float clock_seconds(const ClockReading& reading);
// The system clock now, in local time.
ClockReading system_clock_reading();
Text date_text(const ClockReading& reading);
Text time_text(const ClockReading& reading);

// The last moment the clock can hold: the end of year 9999, the last year a
// four-digit date can show.
constexpr int last_clock_year = 9999;

// The reading one hundredth later; passing midnight moves the date on. At the
// last moment the clock can hold it stays there.
ClockReading clock_next_tick(const ClockReading& reading);

// The reading `hundredths` later (at most the last moment the clock holds).
ClockReading clock_advanced(const ClockReading& reading, long long hundredths);

// Days in the month of the Gregorian calendar.
int days_in_month(int year, int month);

// The reading rounded to the nearest second, half a second up, with the date
// of that rounded moment: 23:59:59.50 is midnight of the next day.
ClockReading clock_nearest_second(const ClockReading& reading);

}  // namespace rtconf
