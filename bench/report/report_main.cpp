// SPDX-License-Identifier: MIT
// rtconf-bench-report: the micro-benchmarks, the pty harness and a live
// room, printed as one table of medians. `--smoke` runs everything once, quickly, to show
// that it works; its figures are not measurements.

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "live_room/room_workload.h"
#include "live_room/web_workload.h"
#include "pty/harness.h"
#include "pty/readline_keys.h"
#include "report/micro_results.h"
#include "report/table.h"
#include "workloads.h"

namespace rtconf::bench {

namespace {

// Runs the measurements in a fixed order and turns their figures into the rows of one table. main
// fills the options, run calls each measurement, and the add functions append to a shared row list
// whose order is the order of the table. A row holds a name, the figure, its target, what it is
// measured against, and whether it passed; figures without a target pass. Most stages that fail
// end the run before the table is printed, so the list is either printed whole or not at all.
struct Options {
  bool smoke = false;
  std::string rtconf_path;
  std::string room_path;  // rtconf-bench-room
  RoomPlan room;
  WebPlan web;
  int sessions = 3;  // run side by side: each one is mostly asleep
  int chat_lines = 4;
  int startup_runs = 9;
  std::string save_output;     // where to keep one session's terminal output
  std::string save_workloads;  // a folder for each workload's terminal output
};

// Takes its own copy because it sorts. An even count gives the mean of the two middle values, so
// 1, 2, 3, 10 gives 2.5; an empty list gives 0, which the rows that test for more than zero then
// fail.
double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The nearest-rank percentile: a value that was measured.
double percentile(std::vector<double> v, double p) {
  // An empty list gives 0, not an error, so a caller with an upper limit alone would see a pass.
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  // For 20 values and p = 95 the rank is 19, so the second largest is returned; for 5 values it is
  // ceil(4.75) = 5, the largest.
  const auto rank = static_cast<std::size_t>(std::ceil(p / 100 * static_cast<double>(v.size())));
  // Ranks count from 1. The clamp keeps a p of 0 from giving rank 0, whose index would wrap
  // around.
  return v[std::clamp<std::size_t>(rank, 1, v.size()) - 1];
}

// Each figure gets its own median, so the figures in neighbouring rows may come from different
// sessions.
template <typename F>
double median_of(const std::vector<SessionFigures>& runs, F field) {
  std::vector<double> v;
  for (const SessionFigures& r : runs) v.push_back(field(r));
  return median(v);
}

// A missing case and a missing counter both read as 0. The lookup uses find because the map is
// const and must not gain entries.
double counter(const std::map<std::string, MicroResult>& m, const std::string& name, const std::string& key) {
  const auto it = m.find(name);
  if (it == m.end()) return 0;
  const auto c = it->second.counters.find(key);
  return c == it->second.counters.end() ? 0 : c->second;
}

// Turns items per second into time per item: 4,000,000 a second is 250 ns. An item is whatever the
// case passed to SetItemsProcessed, here a character or a key. A rate of 0 gives 0 instead of a
// division by zero.
double ns_per_item(const std::map<std::string, MicroResult>& m, const std::string& name) {
  const double rate = counter(m, name, "items_per_second");
  return rate > 0 ? 1e9 / rate : 0;
}

// Time per iteration, so what it covers depends on the case: one whole conference for
// BM_WholeConference, one load of all the lists for BM_PhraseStoreLoad.
double real_ns(const std::map<std::string, MicroResult>& m, const std::string& name) {
  const auto it = m.find(name);
  return it == m.end() ? 0 : it->second.real_ns;
}

// Expects missing_case to have found every case used here, since the lookups turn an absent one
// into 0. A new row needs its case added to that list too.
void add_micro_rows(std::vector<TableRow>& rows, const std::map<std::string, MicroResult>& m) {
  const double conference_ms = real_ns(m, "BM_WholeConference") / 1e6;
  // The test for more than zero keeps an absent figure from passing as a very fast one.
  rows.push_back({"sim: 15-minute conference, 50 chat lines", format_number(conference_ms, 2) + " ms",
                  "< 20 ms", "", conference_ms > 0 && conference_ms < 20});
  rows.push_back({"printed transcript character (virtual)",
                  format_number(ns_per_item(m, "BM_TranscriptCharacter"), 0) + " ns", "", "", true});
  // Zero is a pass here, as no allocation is the goal; the small allowance covers a rare one
  // spread over many characters.
  const double allocs = counter(m, "BM_TranscriptCharacter", "allocs_per_char");
  rows.push_back({"  allocations per printed character", format_number(allocs, 4), "0 (< 0.001)",
                  "characters", allocs < 0.001});
  rows.push_back({"printed character, real renderer to memory",
                  format_number(ns_per_item(m, "BM_RendererCharacter"), 0) + " ns", "", "", true});
  const double render_allocs = counter(m, "BM_RendererCharacter", "allocs_per_char");
  rows.push_back({"  allocations per rendered character", format_number(render_allocs, 4), "0 (< 0.001)",
                  "characters", render_allocs < 0.001});
  rows.push_back({"  renderer bytes per character",
                  format_number(counter(m, "BM_RendererCharacter", "bytes_per_char"), 2), "",
                  "characters (UTF-8: 3 bytes a kanji)", true});
  rows.push_back({"whole conference through the real renderer",
                  format_number(real_ns(m, "BM_RenderedConference") / 1e6, 2) + " ms", "", "", true});
  rows.push_back({"console_read_line, per key", format_number(ns_per_item(m, "BM_ReadLineKey"), 0) + " ns",
                  "", "", true});
  rows.push_back({"phrase store load (start-up)",
                  format_number(real_ns(m, "BM_PhraseStoreLoad") / 1e3, 1) + " us", "", "", true});
  rows.push_back({"phrase pack compile (--phrases, built-in size)",
                  format_number(real_ns(m, "BM_PhrasePackCompile") / 1e3, 1) + " us", "", "", true});
}

// A failure is only reported on stderr: the figures are still good without the saved copy, so the
// run goes on. The null test comes first, so fwrite is not reached without an open file.
void save_output(const std::string& path, const std::string& output) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr || std::fwrite(output.data(), 1, output.size(), f) != output.size())
    std::fprintf(stderr, "rtconf-bench-report: cannot write %s\n", path.c_str());
  if (f != nullptr) std::fclose(f);
}

std::string against_bound(const WorkloadBytes& w) {
  return std::to_string(w.sent) + " bytes, bound " + std::to_string(w.bound) + " (" +
         format_number(w.over_bound(), 3) + "x)";
}

// Exact figures from the virtual clock: the same on every run, so a smoke run
// shows them too. The key scripts move the cursor more than they draw, so
// they are held to their bound alone; readline's bytes for the same keys,
// from a pty, stand beside them.
void add_workload_rows(std::vector<TableRow>& rows, const std::string& save_folder) {
  // Measured once and walked twice, so that the drawing workloads and the key scripts each stand
  // under their own heading.
  const std::vector<WorkloadBytes> workloads = measure_workloads();
  rows.push_back({"terminal bytes per visible byte, by workload:", "", "", "", true});
  for (const WorkloadBytes& w : workloads) {
    // Saves before the key scripts are skipped, so their output is kept as well. The folder must
    // exist already, as fopen makes none.
    if (!save_folder.empty()) save_output(save_folder + "/" + w.short_name + ".out", w.output);
    // A workload with keys is a key script and belongs to the second loop.
    if (!w.keys.empty()) continue;
    const double ratio = w.ratio();
    // An error takes the place of the figure and fails the row, whatever the ratio says.
    rows.push_back({"  " + w.name, w.error.empty() ? format_number(ratio, 3) : "error: " + w.error, "<= 1.15",
                    std::to_string(w.visible) + " visible; " + against_bound(w),
                    w.error.empty() && ratio > 0 && ratio <= 1.15});
  }
  rows.push_back({"input row bytes against the bound, by key script:", "", "", "", true});
  for (const WorkloadBytes& w : workloads) {
    if (w.keys.empty()) continue;
    const double over = w.over_bound();
    rows.push_back({"  " + w.name, w.error.empty() ? format_number(over, 3) + "x" : "error: " + w.error,
                    "<= 1.03x", against_bound(w) + ", shows \"" + w.line + "\"",
                    w.error.empty() && over > 0 && over <= 1.03});
    // The script's keys in the form readline gets them. readline_bytes passes over empty ones, so
    // a key without a counterpart there sends nothing.
    std::vector<std::string> keys;
    for (const ScriptKey& k : w.keys) keys.push_back(k.readline);
    // Without bash there is no value and the row is left out. The row has no target: it is a
    // yardstick only.
    if (const std::optional<std::size_t> readline = readline_bytes(keys))
      rows.push_back(
          {"    GNU readline (bash read -e), same keys", std::to_string(*readline) + " bytes", "",
           format_number(static_cast<double>(*readline) / static_cast<double>(w.bound), 3) + "x the bound",
           true});
  }
}

// Expects at least one session, since medians of none would be 0 and 0 passes both CPU limits. run
// makes sure of that before the call.
void add_session_rows(std::vector<TableRow>& rows, const std::vector<SessionFigures>& runs) {
  const double typing = median_of(runs, [](const SessionFigures& r) { return r.typing_cpu; });
  const double waiting = median_of(runs, [](const SessionFigures& r) { return r.idle_cpu; });
  const double ratio = median_of(runs, [](const SessionFigures& r) { return r.bytes_per_visible; });
  const double peak =
      median_of(runs, [](const SessionFigures& r) { return static_cast<double>(r.peak_rss_kib); });
  const double maxrss =
      median_of(runs, [](const SessionFigures& r) { return static_cast<double>(r.maxrss_kib); });
  const double typed_s = median_of(runs, [](const SessionFigures& r) { return r.typing_seconds; });
  const double feeds =
      median_of(runs, [](const SessionFigures& r) { return static_cast<double>(r.line_feeds); });
  // The figure is a share of wall time, so 0.004 is 0.4 % and passes the limit of 0.01.
  rows.push_back({"CPU while the crowd types", format_number(typing * 100, 3) + " %", "< 1 %",
                  "wall time (" + format_number(typed_s, 1) + " s a session)", typing < 0.01});
  // One scheduler tick of slack: a wake-up to read /proc is not the program's.
  rows.push_back({"CPU while waiting for input", format_number(waiting * 100, 4) + " %", "0 (< 0.01 %)",
                  "wall time", waiting < 0.0001});
  rows.push_back({"terminal bytes per visible byte, live", format_number(ratio, 3), "<= 1.15",
                  "bytes left without escapes (" + format_number(feeds, 0) + " line feeds)",
                  ratio > 0 && ratio <= 1.15});
  // Both figures are in KiB, so 4 MiB is 4096, and exactly 4096 fails.
  rows.push_back({"peak resident memory (wait4 ru_maxrss)", format_number(maxrss / 1024, 2) + " MiB",
                  "< 4 MiB", "", maxrss > 0 && maxrss < 4096});
  // Shown beside the judged figure for comparison and has no limit of its own.
  rows.push_back({"  VmHWM just before the end", format_number(peak / 1024, 2) + " MiB", "", "", true});
}

// Compares the two medians, not run by run. With 4.5 ms against 1.5 ms the ratio is 3, which still
// passes.
void add_startup_rows(std::vector<TableRow>& rows, const StartupFigures& f) {
  const double rt = median(f.rtconf_ms);
  const double tr = median(f.true_ms);
  // Without a time for /bin/true the ratio is 0, and the row fails.
  const double ratio = tr > 0 ? rt / tr : 0;
  rows.push_back({"start to handle prompt", format_number(ratio, 2) + "x (" + format_number(rt, 2) + " ms)",
                  "<= 3x", "/bin/true start to exit (" + format_number(tr, 2) + " ms)",
                  ratio > 0 && ratio <= 3});
}

// The size must be the one given to measure_paste, as it only labels the rows: 65536 bytes reads
// as 64 KiB.
void add_paste_rows(std::vector<TableRow>& rows, const PasteFigures& f, std::size_t bytes) {
  const std::string what = std::to_string(bytes / 1024) + " KiB paste at the input row";
  rows.push_back({what + ": taken in", format_number(f.absorb_ms, 1) + " ms", "", "", true});
  // Only the wait for the break prompt is judged; the time to take the paste in and the bells are
  // shown for information.
  rows.push_back({"break key behind it: prompt after", format_number(f.break_ms, 1) + " ms", "<= 100 ms", "",
                  f.break_ms <= 100});
  rows.push_back({what + ": bells",
                  std::to_string(f.bells) + " (" + std::to_string(f.output_bytes) + " bytes out)", "", "",
                  true});
}

std::string mib(long kib) { return format_number(static_cast<double>(kib) / 1024, 2) + " MiB"; }

// The plan must be the one that was measured, since its page count labels the rows and divides the
// memory.
void add_web_rows(std::vector<TableRow>& rows, const WebFigures& f, const WebPlan& plan) {
  const std::string pages = std::to_string(plan.pages) + " pages";
  rows.push_back(
      {"web door, " + pages + ": a member's line into a quiet room", "", "", "the room at 16x pace", true});
  // With the default 20 lines this is the 19th fastest, so one slow line does not decide the row.
  const double p95 = percentile(f.line_ms, 95);
  rows.push_back(
      {"  Enter to the line at every page, p95", format_number(p95, 1) + " ms", "< 50 ms",
       std::to_string(f.line_ms.size()) + " lines, median " + format_number(median(f.line_ms), 1) + " ms",
       p95 < 50});
  rows.push_back({"  door CPU while the crowd types", format_number(f.typing_cpu * 100, 3) + " %", "< 2 %",
                  "a core, at the normal pace", f.typing_cpu < 0.02});
  // Spreads the growth over the pages and so leaves out what the door uses with none: from 8192 to
  // 10240 KiB with 10 pages is 204.8 KiB a page. The page count must not be 0.
  const double per_page = static_cast<double>(f.rss_pages_kib - f.rss_before_kib) / plan.pages;
  rows.push_back({"  door memory per page (VmRSS)", format_number(per_page, 0) + " KiB", "",
                  "from " + format_number(static_cast<double>(f.rss_before_kib) / 1024, 1) + " MiB with none",
                  true});
}

// The same door with real pages, each in a chromium of its own, when the
// browser and its driver are installed: the figures bench/web/pages_bench.py
// prints as NAME=VALUE.
void add_browser_rows(std::vector<TableRow>& rows, const std::string& rtconf, bool smoke) {
  // The bench's path is a string literal from the build, joined to its neighbours by the compiler.
  // The quotes keep a path with spaces in one piece. The numbers match the pages and lines of the
  // web plan in run, and stderr is merged in so that an error message can be shown in the table.
  const std::string command =
      "/usr/bin/python3 '" RTCONF_WEB_PAGES_BENCH "' '" + rtconf + "' " + (smoke ? "2 1" : "10 20") + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  // Without a pipe no row is added and the rest of the report stands.
  if (pipe == nullptr) return;
  std::string said;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) said += buffer;
  // Called after the output has been read to its end, so the script cannot block on a full pipe.
  // The result is a wait status and has to be taken apart before it is compared with an exit code.
  const int status = pclose(pipe);
  std::map<std::string, double> figure;
  // Starts at the last "pages=", past any messages before it, and only if a p95 was printed;
  // otherwise the loop does not run and the map stays empty. The figures must therefore begin with
  // pages.
  for (std::size_t at = said.rfind("p95_ms=") == std::string::npos ? said.size() : said.rfind("pages=");
       at < said.size();) {
    // For "pages=10 lines=20" the first pass finds the equals sign at 5 and the end at 8, stores
    // 10 under pages and goes on at 9.
    const std::size_t equals = said.find('=', at), end = said.find_first_of(" \n", at);
    // A word with no equals sign of its own ends the figures.
    if (equals == std::string::npos || equals > end) break;
    figure[said.substr(at, equals - at)] = std::atof(said.substr(equals + 1, end - equals - 1).c_str());
    // The last figure may lack a newline; its value then runs to the end of the text.
    at = end == std::string::npos ? said.size() : end + 1;
  }
  // Tested before the general failure below, as 77 is also a nonzero status but counts as skipped,
  // not failed. The first line of output is shown as the reason.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) {
    rows.push_back({"web door, real browser pages", "skipped", "", said.substr(0, said.find('\n')), true});
    return;
  }
  // Uses count because the index operator would insert the missing name. A failure here becomes a
  // failed row and does not end the run, unlike in the other stages.
  if (status != 0 || figure.count("p95_ms") == 0) {
    rows.push_back({"web door, real browser pages", "error", "", said.substr(0, 60), false});
    return;
  }
  // Figures read through the index operator from here on are 0 when the script did not print them;
  // only the p95 is known to be there.
  const int pages = static_cast<int>(figure["pages"]);
  rows.push_back({"web door, " + std::to_string(pages) + " chromium pages: a terminal member's line", "", "",
                  "each page in a browser of its own, the room at 16x pace", true});
  rows.push_back(
      {"  Enter (tmux) to the line drawn on every page, p95", format_number(figure["p95_ms"], 1) + " ms",
       "< 50 ms",
       format_number(figure["lines"], 0) + " lines, median " + format_number(figure["median_ms"], 1) + " ms",
       figure["p95_ms"] < 50});
  // Has no target because the crowd types faster here than in the row that add_web_rows judges at
  // the normal pace.
  rows.push_back({"  door CPU meanwhile (crowd at 16x pace)",
                  format_number(figure["door_cpu"] * 100, 3) + " %", "",
                  "a core; an upper bound of the normal pace", true});
  rows.push_back({"  door memory per page (VmRSS)",
                  format_number((figure["rss_pages_kib"] - figure["rss_before_kib"]) / pages, 0) + " KiB", "",
                  "real pages signed on", true});
}

// Reports two sets of times, one from a quiet room and one taken while the crowd types; the second
// has twice the limit.
void add_room_rows(std::vector<TableRow>& rows, const RoomFigures& f, const RoomPlan& plan) {
  const std::string members = std::to_string(plan.members) + " members";
  rows.push_back(
      {"live room, " + members + ": a line into a quiet room", "", "", "the room at 16x pace", true});
  const std::string lines = std::to_string(f.line_ms.size()) + " lines, each by another member";
  rows.push_back({"  Enter to the line on every screen, median", format_number(median(f.line_ms), 2) + " ms",
                  "", lines, true});
  const double p95 = percentile(f.line_ms, 95);
  // The test for more than zero fails the row when no line was timed, since the percentile of none
  // is 0.
  rows.push_back({"  95th percentile", format_number(p95, 2) + " ms", "< 50 ms", "", p95 > 0 && p95 < 50});
  const std::string busy = std::to_string(f.busy_line_ms.size()) + " lines, normal pace";
  rows.push_back({"  Enter to all screens while the crowd types, median",
                  format_number(median(f.busy_line_ms), 2) + " ms", "", busy, true});
  const double busy_p95 = percentile(f.busy_line_ms, 95);
  rows.push_back({"  95th percentile", format_number(busy_p95, 2) + " ms", "< 100 ms", "",
                  busy_p95 > 0 && busy_p95 < 100});
  rows.push_back({"  room CPU while the crowd types", format_number(f.typing_cpu * 100, 3) + " %", "< 2 %",
                  "of one core, wall time (" + format_number(f.cpu_seconds, 1) + " s, normal pace)",
                  f.typing_cpu > 0 && f.typing_cpu < 0.02});
  rows.push_back({"  room resident memory (VmRSS)", mib(f.rss_kib), "", "every member signed on", true});
  rows.push_back({"  room peak memory (VmHWM)", mib(f.peak_rss_kib), "", "after the timed lines", true});
}

// Changes only the options that are named, so the defaults already in place stay. An unknown word,
// or an option whose value is missing at the end, prints the usage and returns false.
bool parse_options(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--smoke") {
      o.smoke = true;
    } else if (a == "--rtconf" && i + 1 < argc) {
      o.rtconf_path = argv[++i];
    } else if (a == "--save-output" && i + 1 < argc) {
      o.save_output = argv[++i];
    } else if (a == "--save-workloads" && i + 1 < argc) {
      o.save_workloads = argv[++i];
    } else if (a == "--sessions" && i + 1 < argc) {
      // atoi gives 0 for text that is not a number, so the lower limit of 1 also catches that:
      // "--sessions x" runs one session.
      o.sessions = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--chat-lines" && i + 1 < argc) {
      o.chat_lines = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--room-program" && i + 1 < argc) {
      o.room_path = argv[++i];
    } else if (a == "--room-lines" && i + 1 < argc) {
      // Sets the lines of the room alone; the web door keeps the number in its own plan.
      o.room.timed_lines = std::max(1, std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr,
                   "usage: rtconf-bench-report [--smoke] [--rtconf PATH] [--sessions N] [--chat-lines N] "
                   "[--room-program PATH] [--room-lines N] [--save-output FILE] [--save-workloads DIR]\n");
      return false;
    }
  }
  return true;
}

// Returns the sessions that succeeded and leaves the last failure in error. The caller looks at
// error only when none succeeded, so one failed session out of three still gives a result from
// two.
std::vector<SessionFigures> run_sessions(const Options& o, std::string& error) {
  // The async policy gives each session a thread of its own; the default one could put them off
  // until get and run them one after another.
  std::vector<std::future<SessionFigures>> pending;
  for (int i = 0; i < o.sessions; ++i)
    pending.push_back(std::async(std::launch::async, run_session, o.rtconf_path, o.chat_lines, 3.0));
  std::vector<SessionFigures> runs;
  // get waits for each session in the order they were started, so the total wait is that of the
  // longest.
  for (auto& p : pending) {
    SessionFigures f = p.get();
    if (f.ok)
      runs.push_back(f);
    else
      error = f.error;
  }
  return runs;
}

// A case that failed (SkipWithError) reports nothing; the table must not
// show it as zero.
std::string missing_case(const std::map<std::string, MicroResult>& m) {
  // These are the names that add_micro_rows looks up, and the two must be kept in step. The first
  // one absent is returned; an empty string means all are there.
  for (const char* name :
       {"BM_TranscriptCharacter", "BM_RendererCharacter", "BM_ReadLineKey", "BM_PhraseStoreLoad",
        "BM_PhrasePackCompile", "BM_WholeConference", "BM_RenderedConference"})
    if (m.find(name) == m.end()) return name;
  return {};
}

// Returns 0 once the table is printed and 1 when a required measurement failed. A row that misses
// its target does not change the result.
int run(const Options& o) {
  std::vector<TableRow> rows;
  std::fprintf(stderr, "micro-benchmarks...\n");
  // Runs before the pty stages, which start further processes of their own.
  const std::map<std::string, MicroResult> micro = run_micro_benchmarks(o.smoke, 5);
  if (const std::string missing = missing_case(micro); !missing.empty()) {
    std::fprintf(stderr, "rtconf-bench-report: %s gave no result\n", missing.c_str());
    return 1;
  }
  add_micro_rows(rows, micro);
  add_workload_rows(rows, o.save_workloads);
  // The room and the web door are skipped as well, even with a room program given, because the web
  // door needs rtconf too. What was measured so far is still printed and counts as success.
  if (o.rtconf_path.empty()) {
    print_table(rows, std::thread::hardware_concurrency(), "no rtconf binary: pty figures skipped", !o.smoke);
    return 0;
  }
  std::fprintf(stderr, "start-up under a pty...\n");
  // One run is enough for a smoke run, where the median is that single value.
  const StartupFigures startup = measure_startup(o.rtconf_path, o.smoke ? 1 : o.startup_runs);
  if (!startup.ok) {
    std::fprintf(stderr, "rtconf-bench-report: start-up: %s\n", startup.error.c_str());
    return 1;
  }
  add_startup_rows(rows, startup);
  const std::size_t paste_bytes = o.smoke ? 64 * 1024 : 1024 * 1024;
  std::fprintf(stderr, "a paste of %zu bytes into the input row under a pty...\n", paste_bytes);
  const PasteFigures paste = measure_paste(o.rtconf_path, paste_bytes);
  if (!paste.ok) {
    std::fprintf(stderr, "rtconf-bench-report: paste: %s\n", paste.error.c_str());
    return 1;
  }
  add_paste_rows(rows, paste, paste_bytes);
  std::string note =
      o.smoke ? "smoke run: not a measurement" : "medians of " + std::to_string(o.sessions) + " sessions";
  if (o.smoke) {
    // Sign-on, a moment of waiting and the break key: the whole harness
    // once, without the minutes of a conference.
    std::fprintf(stderr, "a sign-on under a pty...\n");
    const SessionFigures f = run_session(o.rtconf_path, 0, 0.2);
    if (!f.ok) {
      std::fprintf(stderr, "rtconf-bench-report: session: %s\n", f.error.c_str());
      return 1;
    }
    // A list of one, so each median is the session's own figure.
    add_session_rows(rows, {f});
  } else {
    std::fprintf(stderr, "%d sessions of %d chat lines under a pty (a few minutes)...\n", o.sessions,
                 o.chat_lines);
    std::string error;
    const std::vector<SessionFigures> runs = run_sessions(o, error);
    if (runs.empty()) {
      std::fprintf(stderr, "rtconf-bench-report: session: %s\n", error.c_str());
      return 1;
    }
    add_session_rows(rows, runs);
    // Keeps the first session that succeeded, and only in a full run.
    if (!o.save_output.empty()) save_output(o.save_output, runs.front().output);
  }
  if (!o.room_path.empty()) {
    // A smoke run signs on a few members and times one line: enough to fail
    // when the room never shows a member's line to the others.
    RoomPlan plan = o.room;
    // Replaces the whole plan, so --room-lines has no effect in a smoke run.
    if (o.smoke) plan = RoomPlan{3, 1, 0.5, 2};
    std::fprintf(stderr, "a live room of %d members, %d timed lines (%s)...\n", plan.members,
                 plan.timed_lines, o.smoke ? "a few seconds" : "a minute or two");
    const RoomFigures room = measure_room(o.room_path, plan);
    if (!room.ok) {
      std::fprintf(stderr, "rtconf-bench-report: room: %s\n", room.error.c_str());
      return 1;
    }
    std::fprintf(stderr, "the room took %.0f s\n", room.seconds);
    // Gets the local plan and not o.room, so the labels match what was run.
    add_room_rows(rows, room, plan);
    WebPlan web = o.web;
    // Two pages, one timed line and half a second of watching the CPU.
    if (o.smoke) web = WebPlan{2, 1, 0.5};
    std::fprintf(stderr, "the web door with %d pages, %d timed lines...\n", web.pages, web.timed_lines);
    // Started after the room measurement has returned, so the two do not compete for the
    // processor.
    const WebFigures door = measure_web(o.rtconf_path, o.room_path, web);
    if (!door.ok) {
      std::fprintf(stderr, "rtconf-bench-report: web door: %s\n", door.error.c_str());
      return 1;
    }
    std::fprintf(stderr, "the web door took %.0f s\n", door.seconds);
    add_web_rows(rows, door, web);
    std::fprintf(stderr, "the web door with real browser pages...\n");
    // Gives no result to check: a skip or an error shows up as a row of its own.
    add_browser_rows(rows, o.rtconf_path, o.smoke);
  }
  print_table(rows, std::thread::hardware_concurrency(), note, !o.smoke);
  return 0;
}

}  // namespace

}  // namespace rtconf::bench

// The paths built in are only defaults. They are set before the options are parsed, so --rtconf
// and --room-program override them. Exit status 2 means wrong usage, which keeps it apart from the
// 1 of a failed measurement.
int main(int argc, char** argv) {
  rtconf::bench::Options options;
#ifdef RTCONF_PATH
  options.rtconf_path = RTCONF_PATH;
#endif
#ifdef RTCONF_ROOM_PATH
  options.room_path = RTCONF_ROOM_PATH;
#endif
  if (!rtconf::bench::parse_options(argc, argv, options)) return 2;
  return rtconf::bench::run(options);
}
