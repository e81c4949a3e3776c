// SPDX-License-Identifier: MIT
#include "services/clock.h"

#include <time.h>

#include <algorithm>
#include <cassert>
#include <cstdio>

namespace rtconf {

namespace {

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

}  // namespace

int days_in_month(int year, int month) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  assert(month >= 1 && month <= 12);
  return month == 2 && is_leap_year(year) ? 29 : days[month - 1];
}

float clock_seconds(const ClockReading& reading) {
  assert(reading.hundredths >= 0 && reading.hundredths < hundredths_per_day);
  // Both operands are exact in single precision, so the one division rounds once.
  return static_cast<float>(reading.hundredths) / 100.0f;
}

Text date_text(const ClockReading& reading) {
  assert(reading.year >= 0 && reading.year <= 9999);
  assert(reading.month >= 1 && reading.month <= 12);
  assert(reading.day >= 1 && reading.day <= days_in_month(reading.year, reading.month));
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", reading.year, reading.month, reading.day);
  return buf;
}

Text time_text(const ClockReading& reading) {
  assert(reading.hundredths >= 0 && reading.hundredths < hundredths_per_day);
  // Half a second or more counts as the next second; the last half second of
  // the day therefore reads as midnight.
  const int seconds = (reading.hundredths + 50) / 100 % (24 * 60 * 60);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return buf;
}

namespace {

bool is_last_moment(const ClockReading& r) {
  return r.year == last_clock_year && r.month == 12 && r.day == 31 && r.hundredths == hundredths_per_day - 1;
}

}  // namespace

ClockReading clock_next_tick(const ClockReading& reading) {
  if (is_last_moment(reading)) return reading;
  ClockReading next = reading;
  if (++next.hundredths < hundredths_per_day) return next;
  next.hundredths = 0;
  if (++next.day <= days_in_month(next.year, next.month)) return next;
  next.day = 1;
  if (++next.month <= 12) return next;
  next.month = 1;
  ++next.year;
  return next;
}

ClockReading clock_advanced(const ClockReading& reading, long long hundredths) {
  ClockReading r = reading;
  long long within_day = r.hundredths + hundredths;
  while (within_day >= hundredths_per_day) {
    r.hundredths = hundredths_per_day - 1;
    if (is_last_moment(r)) return r;
    r = clock_next_tick(r);
    within_day -= hundredths_per_day;
  }
  r.hundredths = static_cast<int>(within_day);
  return r;
}

ClockReading clock_nearest_second(const ClockReading& reading) {
  constexpr int per_second = 100;
  ClockReading rounded = reading;
  rounded.hundredths = (reading.hundredths + per_second / 2) / per_second * per_second;
  if (rounded.hundredths < hundredths_per_day) return rounded;
  // Rounded up past midnight: the first moment of the next day, unless the
  // clock can go no further, where the last second it holds is kept.
  rounded.hundredths = hundredths_per_day - 1;
  if (is_last_moment(rounded)) {
    rounded.hundredths = hundredths_per_day - per_second;
    return rounded;
  }
  return clock_next_tick(rounded);
}

ClockReading system_clock_reading() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  const int second = std::min(local.tm_sec, 59);  // a leap second waits in :59
  ClockReading reading;
  reading.year = local.tm_year + 1900;
  reading.month = local.tm_mon + 1;
  reading.day = local.tm_mday;
  reading.hundredths =
      ((local.tm_hour * 60 + local.tm_min) * 60 + second) * 100 + static_cast<int>(now.tv_nsec / 10'000'000);
  return reading;
}

}  // namespace rtconf
