// SPDX-License-Identifier: MIT
// A long day on the virtual platform: 2,000 lines of chat and commands over
// 24 virtual hours across midnight, the program started again after every
// ending. After every line the roster must hold together; the heap must not
// grow from one half of the day to the other; a conference whose fifteen
// minutes are up must close at the next chat line, midnight or not.

#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <memory>
#include <random>
#include <string>

#include "conference/conference.h"
#include "encoding/sjis_literal.h"
#include "flow/conference_loop.h"
#include "flow/player_alone.h"
#include "flow/sign_on.h"
#include "flow/startup.h"
#include "services/clock.h"
#include "sim/virtual_platform.h"

#if defined(__SANITIZE_ADDRESS__)
#define RTCONF_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RTCONF_ASAN 1
#endif
#endif
#ifdef RTCONF_ASAN
// From the sanitizer runtime; GCC does not ship the header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace rtconf {
namespace {

constexpr int total_lines = 2000;

long long heap_in_use() {
#ifdef RTCONF_ASAN
  return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
  return static_cast<long long>(mallinfo2().uordblks);
#endif
}

// What the user types, line by line: mostly chat, every command, bursts of
// /CALL and /RECALL over every JOB number, long handles, full lines.
class LineSource {
 public:
  std::string next() {
    if (!burst_.empty()) {
      std::string line = burst_.back();
      burst_.pop_back();
      return line;
    }
    if (++count_ % 400 == 1) start_burst();
    const int roll = pick(100);
    if (roll < 55) return chat();
    if (roll < 61) return "/HA " + text_of_bytes(pick(250));
    if (roll < 67) return roll % 2 ? "/STAT" : "/stat";
    if (roll < 70) return "/U";
    if (roll < 72) return "/?";
    if (roll < 74) return "/SC";
    if (roll < 77) return roll % 2 ? "/EC OFF" : "/EC ON";
    if (roll < 82) return (roll % 2 ? "/CALL " : "/RECALL ") + std::to_string(pick(52) - 1);
    if (roll < 86) return "/X" + text_of_bytes(pick(10));
    if (roll < 88) return "";
    if (roll < 89) return "/E";
    if (roll < 90) return "/BREAK";
    return chat();
  }

  // The user takes 0 to 86 seconds over each line: 24 hours in all.
  int think_hundredths() { return pick(8601); }

 private:
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  // Calls and recalls of every JOB number, and a few that do not exist.
  void start_burst() {
    for (const char* word : {"/RECALL ", "/CALL "})
      for (int job : {0, 41, 50, 99}) burst_.push_back(word + std::to_string(job));
    for (int job = participant_count; job >= 1; --job) burst_.push_back("/RECALL " + std::to_string(job));
    for (int job = participant_count; job >= 1; --job) burst_.push_back("/CALL " + std::to_string(job));
  }

  std::string chat() { return pick(8) == 0 ? text_of_bytes(line_limit) : text_of_bytes(1 + pick(60)); }

  // Shift-JIS text of exactly `bytes` bytes, single- and double-byte mixed.
  std::string text_of_bytes(int bytes) {
    static constexpr std::string_view wide = "会議ＲＴ○※αあ"_sj;
    std::string text;
    while (static_cast<int>(text.size()) < bytes) {
      if (bytes - static_cast<int>(text.size()) >= 2 && pick(2)) {
        const std::size_t at = 2 * static_cast<std::size_t>(pick(static_cast<int>(wide.size() / 2)));
        text.append(wide.substr(at, 2));
      } else {
        text += static_cast<char>('a' + pick(26));
      }
    }
    return text;
  }

  static constexpr int line_limit = 255;
  std::mt19937 random_{20240310};
  std::vector<std::string> burst_;
  int count_ = 0;
};

// The roster's promises, after every line.
void check_roster(const Roster& roster, const std::string& line, bool after_status) {
  int present = 0;
  for (int i = 1; i <= participant_count; ++i) {
    const auto slot = static_cast<std::size_t>(i);
    ASSERT_TRUE(roster.present[slot] == 0 || roster.present[slot] == 1) << i << " after " << line;
    ASSERT_GE(roster.penalty_level[slot], 0) << i << " after " << line;
    ASSERT_LE(roster.penalty_level[slot], 8) << i << " after " << line;
    present += roster.present[slot];
  }
  ASSERT_EQ(roster.present[host], 1) << "the host left after " << line;
  if (after_status) {
    ASSERT_EQ(roster.head_count, present) << "after " << line;
  }
}

long long day_number(const ClockReading& clock) {
  using namespace std::chrono;
  const year_month_day date{year{clock.year}, month{static_cast<unsigned>(clock.month)},
                            day{static_cast<unsigned>(clock.day)}};
  return sys_days(date).time_since_epoch().count();
}

// Seconds from `start_time` (seconds since midnight) to now, across midnight.
float seconds_since(float start_time, const ClockReading& now) {
  const float elapsed = clock_seconds(now) - start_time;
  return elapsed < 0 ? elapsed + 86'400 : elapsed;
}

struct SoakTally {
  int lines = 0;
  int runs = 0;
  int time_outs = 0;
  int leaves = 0;
  int breaks = 0;
  bool open_across_midnight = false;
  long long first_half_peak = 0;
  long long second_half_peak = 0;
};

bool is_chat(const std::string& line) { return line.empty() || line[0] != '/'; }

// One run from start-up to its end, typing lines until it ends or the day
// is done.
void run_once(VirtualPlatform& platform, LineSource& source, SoakTally& tally) {
  auto c = std::make_unique<Conference>();
  auto player = std::make_unique<PlayerAlone>(platform);
  seat_player(*c, *player);
  ++tally.runs;
  std::string line = "sign-on";
  try {
    platform.type_line("soak");
    platform.type_line("1");
    start_up(*c);
    sign_on(*c, player->me);
    ASSERT_GE(c->roster.head_count, 3);
    while (tally.lines < total_lines) {
      line = source.next();
      ++tally.lines;
      const long long day_before = day_number(platform.clock);
      for (int i = source.think_hundredths(); i > 0; --i) platform.clock = clock_next_tick(platform.clock);
      const bool overdue = c->conference_started && seconds_since(c->start_time, platform.clock) > 16 * 60;
      const bool was_open = c->conference_started;
      platform.type_line(line);
      input_cycle(*c, player->me);
      ASSERT_FALSE(overdue && is_chat(line)) << "the time was up, but the conference went on";
      if (was_open && day_number(platform.clock) != day_before) tally.open_across_midnight = true;
      check_roster(c->roster, line, line.rfind("/STAT", 0) == 0 || line.rfind("/stat", 0) == 0);
      if (::testing::Test::HasFatalFailure()) return;
      long long& peak = tally.lines <= total_lines / 2 ? tally.first_half_peak : tally.second_half_peak;
      if (tally.lines > 200) peak = std::max(peak, heap_in_use());
    }
  } catch (const ProgramEnded& end) {
    ASSERT_EQ(end.reason, EndReason::normal) << "after " << line;
    if (line == "/E" || line == "/e") {
      ++tally.leaves;
    } else if (line.rfind("/BREAK", 0) == 0) {
      ++tally.breaks;
    } else {
      ASSERT_TRUE(is_chat(line)) << "ended after " << line;
      ++tally.time_outs;
    }
    ASSERT_TRUE(platform.script.empty()) << "keys left over after " << line;
  }
}

TEST(Soak, AVirtualDayOfConferencesKeepsTheRosterSoundAndTheHeapFlat) {
  VirtualPlatform platform;
  platform.clock = ClockReading{2024, 3, 10, 12 * 360'000};  // noon: midnight falls mid-way
  LineSource source;
  SoakTally tally;
  while (tally.lines < total_lines) {
    run_once(platform, source, tally);
    if (HasFatalFailure()) return;
  }
  EXPECT_GE(platform.clock.day, 11) << "the day did not pass midnight";
  EXPECT_GT(tally.time_outs, 0);
  EXPECT_GT(tally.leaves, 0);
  EXPECT_GT(tally.breaks, 0);
  EXPECT_TRUE(tally.open_across_midnight) << "no conference was open at midnight";
  // A leak of eight bytes a line would add up to this over the second half.
  EXPECT_LE(tally.second_half_peak, tally.first_half_peak + 8 * 1024)
      << "heap peak " << tally.first_half_peak << " then " << tally.second_half_peak;
  std::cout << tally.runs << " runs, " << tally.time_outs << " timed out, " << tally.leaves << " left, "
            << tally.breaks << " broken off; heap peaks " << tally.first_half_peak << " and "
            << tally.second_half_peak << " bytes\n";
}

}  // namespace
}  // namespace rtconf
