// SPDX-License-Identifier: MIT
#include "sim/run_sim.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "cli/options.h"
#include "flow/player_alone.h"
#include "phrases/pack_files.h"
#include "sim/scenario.h"
#include "sim/sim_output.h"
#include "sim/virtual_platform.h"

namespace rtconf::sim {

namespace {

constexpr std::string_view usage =
    "usage: rtconf-sim [--phrases FILE] [--minutes N] [--seed N] SCENARIO\n"
    "       rtconf-sim [--phrases FILE] --store\n";

// "--minutes N" and "--seed N" before the scenario path; false on a bad value.
bool take_sim_option(std::string_view name, std::string_view value, SimSettings& settings) {
  if (name == "--minutes") return parse_minutes(value, settings.minutes);
  std::uint32_t seed = 0;
  if (!parse_seed(value, seed)) return false;
  settings.seed = seed;
  return true;
}

// Far larger than any scenario written by hand or by a test.
constexpr std::size_t scenario_limit = 16 * 1024 * 1024;

// A regular file of at most scenario_limit bytes. Opened without waiting, so
// that a FIFO cannot hang the start, and read no further than the limit, so
// that a device that never ends (/dev/zero) cannot fill the memory.
bool read_file(const std::string& path, std::string& contents, std::string& err) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    err = "rtconf-sim: cannot open " + path + ": " + std::strerror(errno) + "\n";
    return false;
  }
  struct stat st {};
  std::string problem;
  if (::fstat(fd, &st) != 0) {
    problem = std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    problem = "not a regular file";
  } else {
    char buffer[65536];
    for (ssize_t n; contents.size() <= scenario_limit && (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        problem = std::strerror(errno);
        break;
      }
      contents.append(buffer, static_cast<std::size_t>(n));
    }
    if (problem.empty() && contents.size() > scenario_limit)
      problem = "larger than a scenario may be (" + std::to_string(scenario_limit) + " bytes)";
  }
  ::close(fd);
  if (!problem.empty()) err = "rtconf-sim: cannot read " + path + ": " + problem + "\n";
  return problem.empty();
}

}  // namespace

int run_sim(std::string_view scenario_text, std::string& out, std::string& err, const SimSettings& settings) {
  Scenario scenario;
  std::string error;
  if (!parse_scenario(scenario_text, scenario, error)) {
    err = "rtconf-sim: scenario " + error + "\n";
    return 2;
  }
  VirtualPlatform platform;
  platform.clock = scenario.start;
  platform.script = std::move(scenario.script);
  // The conference holds every phrase list; keep it off the stack.
  auto conference = std::make_unique<Conference>();
  std::string log;
  auto player = std::make_unique<PlayerAlone>(platform, &log);
  conference->chosen.minutes = static_cast<float>(settings.minutes);
  conference->chosen.seed = settings.seed;
  conference->chosen.phrase_store = settings.phrase_store;
  const ProgramEnded end = run_conference(*conference, *player);
  const SjisToUtf8 converter;
  out = format_run(converter, log, player->me.screen.cells, end.reason);
  return 0;
}

int sim_main(std::span<const std::string_view> args, std::string& out, std::string& err) {
  std::string pack_store;
  SimSettings settings;
  while (args.size() >= 2 && (args[0] == "--phrases" || args[0] == "--minutes" || args[0] == "--seed")) {
    if (args[0] == "--phrases") {
      std::string report;
      if (!phrase_pack_load(args[1], {}, pack_store, report)) {
        err = report;
        return 2;
      }
      settings.phrase_store = pack_store;
    } else if (!take_sim_option(args[0], args[1], settings)) {
      err = usage;
      return 2;
    }
    args = args.subspan(2);
  }
  if (args.size() != 1 || args[0].empty() || (args[0][0] == '-' && args[0] != "--store")) {
    err = usage;
    return 2;
  }
  if (args[0] == "--store") {
    out = settings.phrase_store.empty() ? shipped_phrase_store().bytes : settings.phrase_store;
    return 0;
  }
  std::string text;
  const std::string path(args[0]);
  if (!read_file(path, text, err)) return 2;
  return run_sim(text, out, err, settings);
}

}  // namespace rtconf::sim
