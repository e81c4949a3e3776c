// SPDX-License-Identifier: MIT
#include "live_room/room_workload.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "encoding/sjis_literal.h"
#include "live_room/room_member.h"
#include "live_room/room_process.h"
#include "pty/proc_stats.h"

namespace rtconf::bench {

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

constexpr double room_seed = 16;
// The timed lines are typed in a room at the fastest pace the options
// allow, so that the crowd's seven turns after each line pass quickly: a
// member's line into a quiet room is shown at once at any pace.
constexpr double fast_pace = 16;
constexpr double normal_pace = 1;
// The printer's longest pause is 351 units of 180 us, 63 ms at the normal
// pace: a silence this long means the crowd has nothing more to say.
constexpr milliseconds quiet_at_fast_pace{300};
constexpr milliseconds quiet_at_normal_pace{400};
constexpr milliseconds wait_limit{60'000};
constexpr milliseconds room_end_limit{10'000};
constexpr std::string_view conference_banner = "－リアルタイム会議開始(終了:/E)－"_sj;

double ms_between(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

std::string two_digits(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", n % 100);
  return text;
}

// For an error message: the bytes of `text` that are printable ASCII.
std::string printable(std::string_view text) {
  std::string out;
  for (const char c : text) out.push_back(c >= 0x20 && c < 0x7F ? c : '?');
  return out;
}

std::string chat_line_of(const BenchMember& member, std::string_view text) {
  return "(1," + member.handle + ")" + std::string(text);
}

// Reads until `text` is on the screen of every member, or of member `only`
// alone when it is one of them.
bool wait_shown(RoomAudience& audience, std::string_view text, std::size_t only, std::string& error) {
  const std::size_t n = audience.members.size();
  std::vector<bool> seen(n, false);
  std::size_t wanted = only < n ? 1 : n, shown = 0;
  for (BenchMember& m : audience.members) m.changed = true;
  const auto deadline = Clock::now() + wait_limit;
  for (;;) {
    for (std::size_t i = 0; i < n; ++i) {
      BenchMember& m = audience.members[i];
      if (seen[i] || !m.changed || (only < n && i != only)) continue;
      m.changed = false;
      if (member_shows(m, text)) {
        seen[i] = true;
        ++shown;
      }
    }
    if (shown == wanted) return true;
    if (Clock::now() >= deadline) {
      error = std::to_string(shown) + " of " + std::to_string(wanted) + " screens showed \"" +
              printable(text) + "\" after " + std::to_string(wait_limit.count() / 1000) + " s";
      return false;
    }
    if (!audience_read(audience, milliseconds(100), error)) return false;
  }
}

bool wait_everyone_shows(RoomAudience& audience, std::string_view text, std::string& error) {
  return wait_shown(audience, text, audience.members.size(), error);
}

// Reads until no packet has come for `quiet`.
bool wait_quiet(RoomAudience& audience, milliseconds quiet, std::string& error) {
  const auto deadline = Clock::now() + wait_limit;
  for (;;) {
    const auto now = Clock::now();
    const auto left = std::chrono::duration_cast<milliseconds>(audience.last_packet + quiet - now);
    if (left.count() <= 0) return true;
    if (now >= deadline) {
      error = "the room did not fall quiet";
      return false;
    }
    if (!audience_read(audience, left, error)) return false;
  }
}

// Every member connects at once, then signs on: a handle, Enter, channel 1,
// Enter; typed ahead, as a quick typist would.
bool sign_on_everyone(RoomAudience& audience, const RoomProcess& room, int members, std::string& error) {
  audience.members.resize(static_cast<std::size_t>(members));
  for (int i = 0; i < members; ++i) {
    BenchMember& m = audience.members[static_cast<std::size_t>(i)];
    m.handle = "b" + two_digits(i);
    if (!member_connect(m, room.path, error)) return false;
  }
  for (BenchMember& m : audience.members)
    if (!member_type(m, m.handle + "\r1\r", error)) return false;
  if (!wait_everyone_shows(audience, conference_banner, error)) {
    error = "sign-on: " + error;
    return false;
  }
  return true;
}

// The first chat line opens the conference: the host's ceremony and his
// welcome to every member follow it.
bool open_conference(RoomAudience& audience, std::string& error) {
  BenchMember& opener = audience.members.front();
  return member_type(opener, "konbanwa\r", error) &&
         wait_everyone_shows(audience, chat_line_of(opener, "konbanwa"), error);
}

void hang_up_everyone(RoomAudience& audience) {
  for (BenchMember& m : audience.members) member_hang_up(m);
}

// Ends the room once every member has hung up; the first error stays.
bool end_room(RoomAudience& audience, RoomProcess& room, bool ok, std::string& error) {
  hang_up_everyone(audience);
  std::string end_error;
  if (room_process_finish(room, room_end_limit, end_error) || !ok) return ok;
  error = end_error;
  return false;
}

// One member's line into a quiet room: typed, then timed from Enter until
// it is on every screen.
bool time_line(RoomAudience& audience, std::size_t who, const std::string& text, RoomFigures& f,
               std::string& error) {
  BenchMember& m = audience.members[who];
  if (!wait_quiet(audience, quiet_at_fast_pace, error) || !member_type(m, text, error) ||
      !wait_shown(audience, text, who, error))
    return false;
  const auto enter = Clock::now();
  if (!member_type(m, "\r", error) || !wait_everyone_shows(audience, chat_line_of(m, text), error))
    return false;
  f.line_ms.push_back(ms_between(enter, Clock::now()));
  return true;
}

bool run_timed_lines(RoomAudience& audience, RoomProcess& room, const RoomPlan& plan, RoomFigures& f,
                     std::string& error) {
  if (!sign_on_everyone(audience, room, plan.members, error)) return false;
  f.rss_kib = process_status_kib(room.pid, "VmRSS");
  if (!open_conference(audience, error)) return false;
  for (int i = 0; i < plan.timed_lines; ++i)
    if (!time_line(audience, static_cast<std::size_t>(i % plan.members), "m" + two_digits(i), f, error))
      return false;
  // The kernel's resident counters are summed lazily, so a peak read later
  // can come out a little below a reading taken before.
  f.peak_rss_kib = std::max(process_peak_rss_kib(room.pid), f.rss_kib);
  return true;
}

// The room's CPU over a window while it types to every member at the
// normal pace. Should the crowd fall silent, a member says something.
bool run_typing_window(RoomAudience& audience, RoomProcess& room, const RoomPlan& plan, RoomFigures& f,
                       std::string& error) {
  if (!sign_on_everyone(audience, room, plan.members, error) || !open_conference(audience, error))
    return false;
  const auto window = std::chrono::duration<double>(plan.cpu_seconds);
  const std::int64_t cpu_before = process_cpu_ns(room.pid);
  const auto before = Clock::now();
  std::size_t next = 1;
  while (Clock::now() - before < window) {
    if (Clock::now() - audience.last_packet > quiet_at_normal_pace) {
      BenchMember& m = audience.members[next++ % audience.members.size()];
      if (!member_type(m, "c" + two_digits(f.prompts++) + "\r", error)) return false;
      audience.last_packet = Clock::now();  // its line is on its way
    }
    if (!audience_read(audience, milliseconds(50), error)) return false;
  }
  const std::int64_t cpu_after = process_cpu_ns(room.pid);
  const auto after = Clock::now();
  if (cpu_before < 0 || cpu_after < 0) {
    error = "cannot read the room's CPU time";
    return false;
  }
  f.cpu_seconds = std::chrono::duration<double>(after - before).count();
  f.typing_cpu = static_cast<double>(cpu_after - cpu_before) / 1e9 / f.cpu_seconds;
  return true;
}

// Lines Entered while the crowd is in the middle of typing a line at the
// normal pace: a member's line is not held back by it.
bool run_busy_lines(RoomAudience& audience, const RoomPlan& plan, RoomFigures& f, std::string& error) {
  for (int i = 0; i < plan.busy_lines; ++i) {
    const std::size_t who = static_cast<std::size_t>(i + 1) % audience.members.size();
    BenchMember& m = audience.members[who];
    const std::string text = "t" + two_digits(i);
    if (!member_type(m, text, error) || !wait_shown(audience, text, who, error)) return false;
    // The crowd is typing when its characters keep coming: one came just now.
    const auto deadline = Clock::now() + wait_limit;
    while (Clock::now() - audience.last_packet > milliseconds(20)) {
      if (Clock::now() >= deadline) {
        error = "the crowd did not type";
        return false;
      }
      if (!audience_read(audience, milliseconds(50), error)) return false;
    }
    const auto enter = Clock::now();
    if (!member_type(m, "\r", error) || !wait_everyone_shows(audience, chat_line_of(m, text), error))
      return false;
    f.busy_line_ms.push_back(ms_between(enter, Clock::now()));
  }
  return true;
}

bool run_typing_window_and_busy_lines(RoomAudience& audience, RoomProcess& room, const RoomPlan& plan,
                                      RoomFigures& f, std::string& error) {
  return run_typing_window(audience, room, plan, f, error) && run_busy_lines(audience, plan, f, error);
}

template <typename Run>
bool in_a_room(const std::string& program, double pace, const RoomPlan& plan, RoomFigures& f, Run run) {
  RoomProcess room;
  if (!room_process_start(room, program, pace, room_seed, f.error)) return false;
  RoomAudience audience;
  audience.last_packet = Clock::now();
  const bool ok = run(audience, room, plan, f, f.error);
  return end_room(audience, room, ok, f.error);
}

}  // namespace

RoomFigures measure_room(const std::string& room_program, const RoomPlan& plan) {
  RoomFigures f;
  const auto started = Clock::now();
  f.ok = in_a_room(room_program, fast_pace, plan, f, run_timed_lines) &&
         in_a_room(room_program, normal_pace, plan, f, run_typing_window_and_busy_lines);
  f.seconds = ms_between(started, Clock::now()) / 1000;
  return f;
}

}  // namespace rtconf::bench
