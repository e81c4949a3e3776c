// SPDX-License-Identifier: MIT
#include "pty/harness.h"

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>
#include <utility>

#include "pty/proc_stats.h"
#include "pty/pty_session.h"
#include "visible_text.h"

namespace rtconf::bench {

namespace {

using std::chrono::milliseconds;

// The longest pause of the printer is 351 units of 180 us: a silence of
// this length means the program waits for a key.
constexpr milliseconds quiet_means_waiting{400};
// Four minutes for one wait, at the prompt or after a line sent, so a long burst of output can
// finish before the session counts as stuck.
constexpr milliseconds step_limit{240'000};
constexpr std::string_view handle_prompt_end = "------>";

double seconds_between(SteadyClock::time_point a, SteadyClock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// Sends a line and waits until the program has printed all it has to say.
// Returns the CPU used meanwhile; the wall time ends at the last output.
bool say(PtySession& s, std::string_view line, std::int64_t& cpu_ns, double& wall) {
  // Both readings are taken before the first byte goes out, so the cost of echoing the typed line
  // is counted too.
  const std::int64_t cpu_before = process_cpu_ns(s.pid);
  const auto before = SteadyClock::now();
  pty_send(s, line);
  pty_send(s, "\r");
  // The 400 ms of silence that end this wait are not in the wall time, which stops at last_output.
  // False also comes back when the terminal closes, and then cpu_ns and wall keep the caller's
  // values.
  if (!pty_wait_quiet(s, quiet_means_waiting, step_limit)) return false;
  cpu_ns = process_cpu_ns(s.pid) - cpu_before;
  wall = seconds_between(before, s.last_output);
  return true;
}

// The break key ends the program after its prompt, and one more key.
void end_with_break_key(PtySession& s) {
  pty_send(s, "\x03");
  const auto deadline = SteadyClock::now() + milliseconds(10'000);
  // A key sent too early may be dropped, so another goes out after each read of at most 300 ms,
  // until the terminal closes or ten seconds have passed.
  while (!s.closed && SteadyClock::now() < deadline) {
    pty_read_some(s, milliseconds(300));
    pty_send(s, "x");
  }
}

// Answers the handle prompt and the question after it. The costs that say() measures here are
// thrown away, so the typing figures cover chat lines alone. On failure the program is still
// running, and the caller has to end and reap it.
bool sign_on(PtySession& s, SessionFigures& f) {
  if (!pty_wait_for(s, handle_prompt_end, 0, step_limit)) {
    f.error = "no handle prompt";
    return false;
  }
  std::int64_t cpu = 0;
  double wall = 0;
  if (!say(s, "bench", cpu, wall) || !say(s, "1", cpu, wall)) {
    f.error = "sign-on did not settle";
    return false;
  }
  return true;
}

// Adds up CPU and wall time over the lines, so a long reply weighs more than a short one. With no
// chat lines, as in a smoke run, both figures stay 0 and the result is still true.
bool chat(PtySession& s, SessionFigures& f, int chat_lines) {
  std::int64_t cpu_total = 0;
  double wall_total = 0;
  for (int i = 0; i < chat_lines; ++i) {
    std::int64_t cpu = 0;
    double wall = 0;
    if (!say(s, "こんばんは、今週も見ました", cpu, wall)) {
      f.error = "a chat line did not settle";
      return false;
    }
    cpu_total += cpu;
    wall_total += wall;
  }
  f.typing_seconds = wall_total;
  // Nanoseconds become seconds before the division: 200,000,000 ns over 40 s of wall time is 0.2 /
  // 40 = 0.005, or half a percent of one core.
  f.typing_cpu = wall_total > 0 ? static_cast<double>(cpu_total) / 1e9 / wall_total : 0;
  return true;
}

void idle(PtySession& s, SessionFigures& f, double seconds) {
  const std::int64_t cpu_before = process_cpu_ns(s.pid);
  const auto before = SteadyClock::now();
  const auto until =
      before + std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(seconds));
  // Output wakes the read early, so the loop goes back with only the time that is left. Reading on
  // also keeps the terminal from filling up and blocking the program.
  while (SteadyClock::now() < until && !s.closed)
    pty_read_some(s, std::chrono::duration_cast<milliseconds>(until - SteadyClock::now()));
  f.idle_seconds = seconds_between(before, SteadyClock::now());
  // Divided by the time that really passed, not the time asked for, since the loop can overrun or
  // stop early when the terminal closes.
  f.idle_cpu = static_cast<double>(process_cpu_ns(s.pid) - cpu_before) / 1e9 / f.idle_seconds;
}

double elapsed_ms(SteadyClock::time_point start, SteadyClock::time_point end) {
  return std::chrono::duration<double, std::milli>(end - start).count();
}

}  // namespace

SessionFigures run_session(const std::string& rtconf_path, int chat_lines, double idle_seconds) {
  SessionFigures f;
  PtySession s;
  if (!pty_start(s, rtconf_path.c_str())) {
    f.error = "cannot start " + rtconf_path;
    return f;
  }
  // A failed sign-on skips the chat and the idle wait, but the program is still ended and reaped
  // below.
  const bool ran = sign_on(s, f) && chat(s, f, chat_lines);
  if (ran) idle(s, f, idle_seconds);
  // Read while the program still runs: its memory lines in /proc are gone once it has exited.
  // ru_maxrss is the reverse and is known only after pty_finish.
  f.peak_rss_kib = process_peak_rss_kib(s.pid);
  end_with_break_key(s);
  // The kill is reported only when the session itself went well, so it does not overwrite the
  // earlier error.
  if (!pty_finish(s, milliseconds(5000)) && ran) f.error = "had to be killed after the break key";
  f.maxrss_kib = s.usage.ru_maxrss;
  f.output_bytes = s.output.size();
  f.line_feeds = static_cast<std::size_t>(std::count(s.output.begin(), s.output.end(), '\n'));
  const std::size_t visible = visible_bytes(s.output);
  f.bytes_per_visible = visible > 0 ? static_cast<double>(s.output.size()) / static_cast<double>(visible) : 0;
  f.ok = ran && f.error.empty();
  // Moved last, because the counts above still read the session's output.
  f.output = std::move(s.output);
  return f;
}

PasteFigures measure_paste(const std::string& rtconf_path, std::size_t bytes) {
  PasteFigures f;
  PtySession s;
  if (!pty_start(s, rtconf_path.c_str())) {
    f.error = "cannot start " + rtconf_path;
    return f;
  }
  SessionFigures signed_on;
  if (!sign_on(s, signed_on)) {
    f.error = signed_on.error;
    pty_finish(s, milliseconds(5000));
    return f;
  }
  // Output before this offset belongs to the sign-on; the bells, the byte count and the search for
  // the prompt all start here.
  const std::size_t from = s.output.size();
  const std::string paste = std::string(bytes, 'a') + "\x03";
  std::atomic<bool> sent{false};
  const auto start = SteadyClock::now();
  // The terminal takes the paste as fast as the program reads it; its
  // output is read meanwhile, so that neither side waits on the other.
  std::thread typist([&] {
    // This thread only writes to the terminal, while output and closed are changed by the reading
    // thread alone. The atomic flag is all that the two share for signalling.
    pty_send(s, paste);
    sent = true;
  });
  while (!sent && !s.closed) pty_read_some(s, milliseconds(10));
  typist.join();
  const auto all_sent = SteadyClock::now();
  // The prompt may already have been read while the paste was going out. Searching from the old
  // offset finds it then too, and break_ms comes out near zero.
  const bool broke = pty_wait_for(s, "何かキー", from, milliseconds(30'000));
  const auto prompted = SteadyClock::now();
  f.absorb_ms = elapsed_ms(start, all_sent);
  f.break_ms = elapsed_ms(all_sent, prompted);
  f.bells = std::count(s.output.begin() + static_cast<std::ptrdiff_t>(from), s.output.end(), '\a');
  f.output_bytes = s.output.size() - from;
  // Keys typed during the prompt's rest are dropped: one more until it ends.
  const auto deadline = SteadyClock::now() + milliseconds(10'000);
  while (!s.closed && SteadyClock::now() < deadline) {
    pty_read_some(s, milliseconds(300));
    pty_send(s, "x");
  }
  const bool finished = pty_finish(s, milliseconds(5000));
  f.ok = broke && finished;
  if (!broke) f.error = "no break prompt after the paste";
  if (broke && !finished) f.error = "had to be killed after the break key";
  return f;
}

StartupFigures measure_startup(const std::string& rtconf_path, int runs) {
  StartupFigures f;
  // The two programs take turns, so a change in the machine's load touches both series and not
  // just one.
  for (int i = 0; i < runs; ++i) {
    PtySession t;
    if (!pty_start(t, "/bin/true")) {
      f.error = "cannot start /bin/true";
      return f;
    }
    // The condition is never met, so this reads until the terminal closes or five seconds pass.
    pty_read_until(t, SteadyClock::now() + milliseconds(5000), [] { return false; });
    pty_finish(t, milliseconds(5000));
    f.true_ms.push_back(elapsed_ms(t.started, SteadyClock::now()));

    PtySession r;
    if (!pty_start(r, rtconf_path.c_str())) {
      f.error = "cannot start " + rtconf_path;
      return f;
    }
    const bool prompted = pty_wait_for(r, handle_prompt_end, 0, milliseconds(10'000));
    // Taken before the signal, so the program's shutdown is not part of its start-up time.
    const auto shown = SteadyClock::now();
    kill(r.pid, SIGTERM);
    pty_finish(r, milliseconds(5000));
    if (!prompted) {
      f.error = "no handle prompt";
      return f;
    }
    f.rtconf_ms.push_back(elapsed_ms(r.started, shown));
  }
  f.ok = true;
  return f;
}

}  // namespace rtconf::bench
