// SPDX-License-Identifier: MIT
// Every tests/golden/NAME.scenario must produce NAME.expected exactly.
// tools/regenerate-golden.sh rewrites the expected files after a deliberate
// change, for review of the diff.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sim/run_sim.h"
#include "support/scratch_folder.h"

namespace rtconf::sim {
namespace {

namespace fs = std::filesystem;

// Replays the golden scenarios through the simulator inside the test process and holds the output
// against the files beside them. scenarios() supplies the inputs in sorted order, expected_for()
// maps each to its expected file, and contents() reads both in binary, so not even a line end is
// altered. The built-in phrases and the source printed by the rtconf program must match in full;
// the shipped packs are held to the same closing line and to text without replacement characters.
std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// "line N: expected ... / actual ...", for a readable failure.
std::string first_difference(const std::string& expected, const std::string& actual) {
  std::istringstream e(expected), a(actual);
  std::string el, al;
  for (int line = 1;; ++line) {
    // Both streams advance before either result is tested, so the two stay on the same line
    // number.
    const bool more_e = static_cast<bool>(std::getline(e, el));
    const bool more_a = static_cast<bool>(std::getline(a, al));
    if (!more_e && !more_a) return "they differ only in the final line end";
    if (!more_e || !more_a || el != al) {
      return "first difference at line " + std::to_string(line) + "\n  expected: " + (more_e ? el : "<end>") +
             "\n  actual:   " + (more_a ? al : "<end>");
    }
  }
}

fs::path expected_for(const fs::path& scenario) {
  fs::path expected = scenario;
  return expected.replace_extension(".expected");
}

std::vector<fs::path> scenarios() {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(fs::path(RTCONF_SOURCE_DIR) / "tests" / "golden")) {
    if (entry.path().extension() == ".scenario") found.push_back(entry.path());
  }
  // Directory order is unspecified; sorting gives runs and their failures a fixed order.
  std::sort(found.begin(), found.end());
  return found;
}

TEST(SimGolden, EveryScenarioGivesItsExpectedOutput) {
  const std::vector<fs::path> paths = scenarios();
  // Without this check an empty folder would let the loop below pass with nothing tested.
  ASSERT_FALSE(paths.empty()) << "no golden scenarios found";
  for (const fs::path& scenario : paths) {
    SCOPED_TRACE(scenario.filename().string());
    const fs::path expected_path = expected_for(scenario);
    ASSERT_TRUE(fs::exists(expected_path)) << expected_path << " is missing; run tools/regenerate-golden.sh";
    std::string out, err;
    EXPECT_EQ(run_sim(contents(scenario), out, err), 0) << err;
    const std::string expected = contents(expected_path);
    EXPECT_TRUE(out == expected) << first_difference(expected, out);
  }
}

// The last line of a run: how it ended.
std::string ending(const std::string& run) {
  // Searching from the back finds the closing marker even if the same words occur earlier in the
  // transcript.
  const std::size_t last = run.rfind("=== end ");
  return last == std::string::npos ? "" : run.substr(last);
}

// rtconf-sim's output for `scenario` played with the phrase source `pack`.
std::string played_with(const fs::path& pack, const fs::path& scenario) {
  // The views in args point into words, which therefore has to live until sim_main returns.
  const std::vector<std::string> words{"--phrases", pack.string(), scenario.string()};
  const std::vector<std::string_view> args(words.begin(), words.end());
  std::string out, err;
  EXPECT_EQ(sim_main(args, out, err), 0) << err;
  return out;
}

// The built-in source and every pack shipped beside it.
std::vector<fs::path> shipped_packs() {
  const fs::path data = fs::path(RTCONF_SOURCE_DIR) / "data";
  std::vector<fs::path> found{data / "phrases.txt"};
  // Iterating a folder that does not exist throws, so it is looked for first.
  if (fs::exists(data / "packs"))
    for (const auto& entry : fs::directory_iterator(data / "packs"))
      if (entry.path().extension() == ".txt") found.push_back(entry.path());
  std::sort(found.begin(), found.end());
  return found;
}

TEST(SimGolden, EveryShippedPackPlaysEveryScenarioToTheSameEnd) {
  for (const fs::path& pack : shipped_packs()) {
    for (const fs::path& scenario : scenarios()) {
      SCOPED_TRACE(pack.filename().string() + " with " + scenario.filename().string());
      const std::string out = played_with(pack, scenario);
      EXPECT_EQ(out.find("\uFFFD"), std::string::npos) << "a byte that does not convert";
      EXPECT_EQ(ending(out), ending(contents(expected_for(scenario))));
    }
  }
}

#ifdef RTCONF_PATH
// What `rtconf --print-phrases` writes, loaded back as a pack, must give
// every golden run byte for byte.
TEST(SimGolden, ThePrintedBuiltInSourceGivesTheBuiltInRuns) {
  std::FILE* pipe = popen(RTCONF_PATH " --print-phrases", "r");
  ASSERT_NE(pipe, nullptr);
  std::string printed;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) printed.append(buffer, n);
  // pclose gives the command's exit status; a failed print stops here instead of showing up as
  // differences in the scenarios.
  ASSERT_EQ(pclose(pipe), 0);
  const rtconf::testing::ScratchFolder scratch;
  const fs::path pack = scratch / "printed_phrases.txt";
  // The unnamed stream closes at the end of this statement, so the file is fully written before
  // the first run reads it.
  std::ofstream(pack, std::ios::binary) << printed;
  for (const fs::path& scenario : scenarios()) {
    SCOPED_TRACE(scenario.filename().string());
    const std::string out = played_with(pack, scenario);
    const std::string expected = contents(expected_for(scenario));
    EXPECT_TRUE(out == expected) << first_difference(expected, out);
  }
}
#endif

}  // namespace
}  // namespace rtconf::sim
