#include "sim/run_sim.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "flow/run_conference.h"
#include "sim/scenario.h"
#include "sim/sim_output.h"
#include "sim/virtual_platform.h"

namespace rtconf::sim {

namespace {

constexpr std::string_view usage = "usage: rtconf-sim SCENARIO\n       rtconf-sim --store\n";

bool read_file(const std::string& path, std::string& contents, std::string& err) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    err = "rtconf-sim: cannot open " + path + ": " + std::strerror(errno) + "\n";
    return false;
  }
  char buffer[65536];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) contents.append(buffer, n);
  const bool failed = std::ferror(file) != 0;
  const int error = errno;
  std::fclose(file);
  if (failed) err = "rtconf-sim: cannot read " + path + ": " + std::strerror(error) + "\n";
  return !failed;
}

}  // namespace

int run_sim(std::string_view scenario_text, std::string& out, std::string& err) {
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
  conference->console.platform = &platform;
  conference->transcript.log = &log;
  const ProgramEnded end = run_conference(*conference);
  const SjisToUtf8 converter;
  out = format_run(converter, log, conference->console.cells, end.reason);
  return 0;
}

int sim_main(std::span<const std::string_view> args, std::string& out, std::string& err) {
  if (args.size() != 1 || args[0].empty() || (args[0][0] == '-' && args[0] != "--store")) {
    err = usage;
    return 2;
  }
  if (args[0] == "--store") {
    out = shipped_phrase_store().bytes;
    return 0;
  }
  std::string text;
  const std::string path(args[0]);
  if (!read_file(path, text, err)) return 2;
  return run_sim(text, out, err);
}

}  // namespace rtconf::sim
