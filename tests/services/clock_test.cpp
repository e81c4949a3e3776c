// SPDX-License-Identifier: MIT
#include "services/clock.h"

#include <gtest/gtest.h>

#include <string>

namespace rtconf {
namespace {

// These tests check clock arithmetic on plain ClockReading values, with no running clock behind
// them. A reading is a calendar date plus the hundredths of a second since midnight, and the
// helper here turns hours, minutes, seconds and hundredths into that count. The cases gather
// around the points where a carry is needed: seconds into minutes, midnight into the next date,
// month ends, leap days and the last moment of year 9999. Jumps are checked against repeated
// single ticks, so clock_next_tick serves as the reference for clock_advanced.
int at(int h, int m, int s, int f) { return ((h * 60 + m) * 60 + s) * 100 + f; }

ClockReading reading(int year, int month, int day, int hundredths) {
  return ClockReading{year, month, day, hundredths};
}

TEST(ClockSeconds, HundredthsSinceMidnight) {
  EXPECT_EQ(clock_seconds(reading(2024, 3, 5, 0)), 0.0f);
  EXPECT_EQ(clock_seconds(reading(2024, 3, 5, at(12, 0, 0, 50))), 43200.5f);
  EXPECT_EQ(clock_seconds(reading(2024, 3, 5, at(9, 5, 7, 49))), 32707.49f);
  // hundredths_per_day is one past the last valid count, so the day's last reading is 8,639,999.
  EXPECT_EQ(clock_seconds(reading(2024, 3, 5, hundredths_per_day - 1)), 86399.99f);
}

// Callers get single precision, so neighbouring readings might have collapsed into one value. Late
// in the day floats are 2^-7 = 0.0078125 apart, less than the 0.01 between readings, so the values
// still rise strictly.
TEST(ClockSeconds, EveryHundredthOfTheDayIsDistinct) {
  ClockReading r = reading(2024, 3, 5, 0);
  float previous = clock_seconds(r);
  for (r.hundredths = 1; r.hundredths < hundredths_per_day; ++r.hundredths) {
    const float now = clock_seconds(r);
    // A fatal check, so a failure stops the loop instead of repeating through millions of
    // readings.
    ASSERT_GT(now, previous) << r.hundredths;
    previous = now;
  }
}

TEST(DateText, YearMonthDayWithLeadingZeros) {
  EXPECT_EQ(date_text(reading(2024, 3, 5, 0)), "2024-03-05");
  EXPECT_EQ(date_text(reading(1999, 12, 31, 0)), "1999-12-31");
  // The year is padded to four digits as well.
  EXPECT_EQ(date_text(reading(987, 1, 1, 0)), "0987-01-01");
}

TEST(TimeText, NearestSecondWithCarry) {
  struct Case {
    int hundredths;
    const char* text;
  };
  // A fraction of 49 rounds down and 50 rounds up. The carry can run through all fields:
  // 09:59:59.50 becomes 10:00:00, and from 23:59:59.50 on the text wraps to 00:00:00. The text
  // carries no date, so the change of day is not visible in it.
  const Case cases[] = {
      {at(0, 0, 0, 0), "00:00:00"},     {at(0, 0, 0, 49), "00:00:00"},    {at(9, 5, 7, 49), "09:05:07"},
      {at(9, 5, 7, 50), "09:05:08"},    {at(12, 34, 56, 99), "12:34:57"}, {at(9, 59, 59, 50), "10:00:00"},
      {at(23, 59, 59, 49), "23:59:59"}, {at(23, 59, 59, 50), "00:00:00"}, {at(23, 59, 59, 60), "00:00:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(time_text(reading(2024, 3, 5, c.hundredths)), c.text);
  }
}

TEST(ClockNextTick, MovesOneHundredthAndTheDateAtMidnight) {
  struct Case {
    ClockReading from;
    ClockReading to;
  };
  const int last = hundredths_per_day - 1;
  // The February cases separate the calendar rules: 2024 has a leap day, 2023 has none, 1900 has
  // none because it is a century year, and 2000 has one because it divides by 400.
  const Case cases[] = {
      {reading(2024, 3, 5, 0), reading(2024, 3, 5, 1)},
      {reading(2024, 3, 5, at(9, 59, 59, 99)), reading(2024, 3, 5, at(10, 0, 0, 0))},
      {reading(2024, 3, 5, last), reading(2024, 3, 6, 0)},
      {reading(2024, 1, 31, last), reading(2024, 2, 1, 0)},
      {reading(2024, 4, 30, last), reading(2024, 5, 1, 0)},
      {reading(2024, 2, 28, last), reading(2024, 2, 29, 0)},
      {reading(2024, 2, 29, last), reading(2024, 3, 1, 0)},
      {reading(2023, 2, 28, last), reading(2023, 3, 1, 0)},
      {reading(1900, 2, 28, last), reading(1900, 3, 1, 0)},
      {reading(2000, 2, 28, last), reading(2000, 2, 29, 0)},
      {reading(2024, 12, 31, last), reading(2025, 1, 1, 0)},
      // The clock holds four-digit years only: at its last moment it stays.
      {reading(9999, 12, 31, last), reading(9999, 12, 31, last)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(date_text(c.from) + " " + std::to_string(c.from.hundredths));
    const ClockReading next = clock_next_tick(c.from);
    // Comparing the date as text covers year, month and day in one check.
    EXPECT_EQ(date_text(next), date_text(c.to));
    EXPECT_EQ(next.hundredths, c.to.hundredths);
  }
}

// A jump of the virtual clock lands where as many single ticks would.
TEST(ClockAdvanced, MatchesTickingOneHundredthAtATime) {
  const int last = hundredths_per_day - 1;
  // The starting points put a day change in different places: one hour from 23:00 on 28 February
  // 2024 lands exactly on midnight of the 29th, while one tick suffices on 31 December. The year
  // 9999 start has room for the jump of 250 but not for an hour, so it must stop at the last
  // reading.
  const ClockReading froms[] = {reading(2024, 3, 5, at(9, 0, 0, 0)), reading(2024, 2, 28, at(23, 0, 0, 0)),
                                reading(2024, 12, 31, last), reading(9999, 12, 31, last - 300)};
  for (const ClockReading& from : froms) {
    // 360,000 hundredths are one hour and 8,640,000 are one day.
    for (const long long jump : {0LL, 1LL, 250LL, 360'000LL, 8'640'000LL}) {
      SCOPED_TRACE(date_text(from) + " +" + std::to_string(jump));
      ClockReading ticked = from;
      for (long long i = 0; i < jump; ++i) ticked = clock_next_tick(ticked);
      const ClockReading jumped = clock_advanced(from, jump);
      EXPECT_EQ(date_text(jumped), date_text(ticked));
      EXPECT_EQ(jumped.hundredths, ticked.hundredths);
    }
  }
}

// The date goes with the rounded moment, so a reading in the last half
// second of a day stamps midnight of the next day, not 24 hours early.
TEST(ClockNearestSecond, RoundsTheDateWithTheTime) {
  struct Case {
    ClockReading from;
    const char* stamp;
  };
  const int last = hundredths_per_day - 1;
  // In the last case there is no following day to carry into, so the result stays within the final
  // second. Its fraction must also drop below 50, because time_text rounds again and would
  // otherwise print 00:00:00.
  const Case cases[] = {
      {reading(2024, 5, 10, at(9, 5, 7, 49)), "2024-05-10 09:05:07"},
      {reading(2024, 5, 10, at(9, 5, 7, 50)), "2024-05-10 09:05:08"},
      {reading(2024, 5, 10, at(23, 59, 59, 49)), "2024-05-10 23:59:59"},
      {reading(2024, 5, 10, at(23, 59, 59, 50)), "2024-05-11 00:00:00"},
      {reading(2024, 5, 10, last), "2024-05-11 00:00:00"},
      {reading(2024, 2, 29, last), "2024-03-01 00:00:00"},
      {reading(2024, 12, 31, at(23, 59, 59, 50)), "2025-01-01 00:00:00"},
      {reading(9999, 12, 31, last), "9999-12-31 23:59:59"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stamp);
    const ClockReading rounded = clock_nearest_second(c.from);
    // Both texts come from the same rounded reading, so date and time cannot disagree about which
    // day it is.
    EXPECT_EQ(date_text(rounded) + " " + time_text(rounded), c.stamp);
  }
}

}  // namespace
}  // namespace rtconf
