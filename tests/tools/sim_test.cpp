// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "conference/phrase_store.h"
#include "encoding/sjis_literal.h"
#include "sim/run_sim.h"
#include "sim/sim_output.h"
#include "support/scratch_folder.h"

namespace rtconf::sim {
namespace {

// Tests the scenario simulator at three levels: whole runs on scenario text held in memory, the
// conversion of screen cells and log bytes to UTF-8, and the command line, called in-process or as
// the built binary. Most run tests take one path: simulate() collects the status and both output
// texts, split() cuts the output into log, screen rows and end marker, and the checks look at
// those parts. The scenarios set and advance their own clock, so time limits are reached without
// waiting.
struct SimRun {
  int status = -1;
  std::string out, err;
};

// Nothing is checked here: the status and error text go back to the caller, so refused scenarios
// can be tested the same way as good ones.
SimRun simulate(std::string_view scenario, const SimSettings& settings = {}) {
  SimRun run;
  run.status = run_sim(scenario, run.out, run.err, settings);
  return run;
}

// Passing {} as the seed leaves it unset, which is also the state of default settings, where the
// start clock decides the draws.
SimSettings chosen(int minutes, std::optional<double> seed) {
  SimSettings settings;
  settings.minutes = minutes;
  settings.seed = seed;
  return settings;
}

// The output split into the transcript log, the 25 screen rows and the end word.
struct SimParts {
  // Holds everything before the screen marker, including the line end that precedes it.
  std::string log;
  std::vector<std::string> rows;
  std::string end;
};

SimParts split(const std::string& out) {
  SimParts parts;
  const std::size_t screen = out.find("=== screen\n");
  EXPECT_NE(screen, std::string::npos);
  parts.log = out.substr(0, screen);
  // The marker "=== screen\n" is 11 bytes long, so pos lands on the first byte of row 1.
  std::size_t pos = screen + 11;
  // Each turn stores one row without its line end and moves pos just past it. Text after the last
  // line end is not stored, and pos then falls short of out.size(), which the check below reports.
  for (std::size_t next; (next = out.find('\n', pos)) != std::string::npos; pos = next + 1) {
    parts.rows.push_back(out.substr(pos, next - pos));
  }
  EXPECT_EQ(pos, out.size()) << "output must end with a line end";
  // 25 screen rows and the end marker, which is split off next.
  EXPECT_EQ(parts.rows.size(), 26u);
  // A failed EXPECT does not stop the function, and back() on an empty vector is undefined, hence
  // the guard.
  if (!parts.rows.empty()) {
    parts.end = parts.rows.back();
    parts.rows.pop_back();
  }
  return parts;
}

// Sign-on as "たろう" on channel 1, at 20:00 on a Friday.
constexpr std::string_view signed_on =
    "start 2024-05-10 20:00:00.00\n"
    "line たろう\n"
    "line 1\n";

// The whole row has to match, so stray characters before or after the text count as a miss.
bool has_row(const SimParts& parts, std::string_view text) {
  for (const std::string& row : parts.rows) {
    if (row == text) return true;
  }
  return false;
}

TEST(SimRun, BreakCommandClosesAShortConference) {
  const SimRun run = simulate(std::string(signed_on) + "line こんにちは\nline 今週の話\nline /BREAK\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const SimParts parts = split(run.out);
  EXPECT_EQ(parts.end, "=== end program_end");
  EXPECT_NE(parts.log.find("\n\n－リアルタイム会議開始(終了:/E)－\nこんにちは\n(1,たろう)こんにちは\n"),
            std::string::npos);
  EXPECT_NE(parts.log.find("ＳＴＡＲＴ 2024-05-10 20:00:00"), std::string::npos);
  EXPECT_NE(parts.log.find("\n/BREAK\n"), std::string::npos);
  const std::string last_line = "－リアルタイム会議終了－\n";
  // Compares only the tail of the log: the closing line must be the last thing written, not merely
  // occur somewhere.
  EXPECT_EQ(parts.log.substr(parts.log.size() - last_line.size()), last_line);
  EXPECT_TRUE(has_row(parts, "50   1  ******** たろう"));
  EXPECT_EQ(parts.rows[24], "") << "row 25 stays blank";
}

TEST(SimRun, BreakKeyEndsTheRunWithTheBreakSequence) {
  // The key after the break is the one the prompt waits for; nothing after it runs.
  const SimRun run = simulate(std::string(signed_on) + "text abc\nkey break\nkey enter\nline never\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const SimParts parts = split(run.out);
  EXPECT_EQ(parts.end, "=== end break");
  EXPECT_EQ(parts.log.find("never"), std::string::npos);
  EXPECT_EQ(parts.log.find("Break"), std::string::npos) << "the break sequence is console output only";
  // The scenario typed abc with "text", so it was still standing unsent on its row when the break
  // came, and the break mark follows it directly.
  EXPECT_TRUE(has_row(parts, "abc*Break*"));
  EXPECT_TRUE(has_row(parts, "何かキーを押してください"));
}

// Here the prompt after the break finds no key at all. The run must still report the break, not
// the exhausted input.
TEST(SimRun, BreakKeyWithNothingLeftToPressStillEndsAsBreak) {
  const SimRun run = simulate(std::string(signed_on) + "key break\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(split(run.out).end, "=== end break");
}

TEST(SimRun, RunningOutOfKeysEndsTheRun) {
  const struct {
    std::string scenario;
    std::string log_ending;
  } cases[] = {
      {"start 2024-05-10 20:00:00.00\n", ""},
      // Ended inside the channel prompt's open line: the marker still starts a line.
      {"start 2024-05-10 20:00:00.00\nline たろう\n", "\nチャンネル (1から1まで)\n"},
      {std::string(signed_on) + "line /EC OFF\ntext half-typed\n", "－\n/EC OFF\n"},
  };
  // In the last case "half-typed" is never sent, so it must not reach the log, which still ends
  // with the command before it.
  for (const auto& c : cases) {
    const SimRun run = simulate(c.scenario);
    ASSERT_EQ(run.status, 0) << run.err;
    const SimParts parts = split(run.out);
    EXPECT_EQ(parts.end, "=== end input exhausted") << c.scenario;
    EXPECT_TRUE(parts.log.ends_with(c.log_ending)) << c.scenario << "\nlog:\n" << parts.log;
  }
}

// The first two lines are valid and only the third is faulty, yet no output of a partial run may
// appear. Scenario lines are counted from 1, with the start line as the first.
TEST(SimRun, MalformedScenarioFailsWithNothingOnStandardOutput) {
  const SimRun run = simulate("start 2024-05-10 20:00:00.00\nline a\nkey escape\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err.find("rtconf-sim: scenario line 3: unknown key name \"escape\""), 0u) << run.err;
  EXPECT_TRUE(run.err.ends_with("\n"));
}

TEST(SimRun, FifteenVirtualMinutesCloseTheConferenceAtTheNextChatLine) {
  const std::string opened = std::string(signed_on) + "line こんにちは\n";
  // 880 s are 14 min 40 s, so the conference is still open at the next line and the run ends for
  // want of keys. In the second run 900 s make the full 15 minutes: the next line closes it and
  // "never" is not reached.
  const SimRun early = simulate(opened + "advance 880\nline まだかな\n");
  EXPECT_EQ(split(early.out).end, "=== end input exhausted");
  const SimRun late = simulate(opened + "advance 900\nline もう時間？\nline never\n");
  const SimParts parts = split(late.out);
  EXPECT_EQ(parts.end, "=== end program_end");
  // The search text stops after the minute, which leaves the seconds of the closing time free.
  EXPECT_NE(parts.log.find("ＥＮＤ 2024-05-10 20:15:"), std::string::npos) << parts.log;
  EXPECT_EQ(parts.log.find("never"), std::string::npos);
}

TEST(SimRun, MinutesSetTheLengthTheCountdownAndTheSkitThatTellsIt) {
  const std::string opened = std::string(signed_on) + "line こんにちは\n";
  // With a length of 2 minutes the same pattern as above moves to 110 s, still open, and 120 s,
  // closed, with 20:02 as the closing minute.
  const SimSettings two = chosen(2, {});
  const SimRun early = simulate(opened + "advance 110\nline まだかな\n", two);
  EXPECT_EQ(split(early.out).end, "=== end input exhausted");
  const SimRun late = simulate(opened + "advance 120\nline もう時間？\nline never\n", two);
  const SimParts parts = split(late.out);
  EXPECT_EQ(parts.end, "=== end program_end");
  EXPECT_NE(parts.log.find("ＥＮＤ 2024-05-10 20:02:"), std::string::npos) << parts.log;
}

TEST(SimRun, TheSameSeedGivesTheSameDrawsWhateverTheClock) {
  const std::string rest = "line たろう\nline 1\nline こんにちは\nline 今週の話\n";
  const SimSettings seven = chosen(15, 7);
  const SimRun first = simulate("start 2024-05-10 20:00:00.00\n" + rest, seven);
  const SimRun later = simulate("start 2024-05-10 21:30:07.00\n" + rest, seven);
  // Copies, because b is rewritten below while first.out is needed unchanged for the last
  // comparison.
  std::string a = first.out, b = later.out;
  const std::string stamp = "ＳＴＡＲＴ 2024-05-10 20:00:00";
  ASSERT_NE(a.find(stamp), std::string::npos);
  // The banner's stamp differs, in the log and on the screen; nothing else may.
  for (auto at = b.find("ＳＴＡＲＴ 2024-05-10 21:30:07"); at != std::string::npos;
       at = b.find("ＳＴＡＲＴ 2024-05-10 21:30:07", at))
    b.replace(at, stamp.size(), stamp);
  EXPECT_EQ(a, b);
  // Another seed must change the output; otherwise a run that ignored the seed would pass the
  // comparison above.
  EXPECT_NE(simulate("start 2024-05-10 20:00:00.00\n" + rest, chosen(15, 8)).out, first.out);
}

TEST(SimRun, TheStartClockSeedsTheRun) {
  const std::string rest = "line たろう\nline 1\nline こんにちは\nline 今週の話\n";
  const SimRun first = simulate("start 2024-05-10 20:00:00.00\n" + rest);
  EXPECT_EQ(simulate("start 2024-05-10 20:00:00.00\n" + rest).out, first.out);
  const SimRun later = simulate("start 2024-05-10 21:30:07.00\n" + rest);
  // The first 200 bytes of each log are skipped, so a difference confined to the opening does not
  // count as different draws.
  EXPECT_NE(split(later.out).log.substr(200), split(first.out).log.substr(200));
  EXPECT_NE(later.out.find("ＳＴＡＲＴ 2024-05-10 21:30:07"), std::string::npos);
}

TEST(SimOutput, ScreenRowShowsEachCharacterOnceWithoutTrailingBlanks) {
  ScreenCells cells;
  // A double-width character fills two cells: the first carries both of its bytes, the second is a
  // blank marked as the trailing half, which must not show up as a space of its own.
  auto put_double = [&](int column, std::string_view sjis) {
    cells.at(1, column) =
        Cell{static_cast<std::uint8_t>(sjis[0]), static_cast<std::uint8_t>(sjis[1]), CellKind::lead_half};
    cells.at(1, column + 1) = Cell{' ', 0, CellKind::trail_half};
  };
  cells.at(1, 1).lead = 'A';
  put_double(2, "会"_sj);
  cells.at(1, 4).lead = 0xB1;  // half-width katakana
  cells.at(1, 5).lead = 0xFF;  // no character of code page 932
  cells.at(1, 6).lead = 0x0A;  // a control byte must not break the row
  put_double(78, "議"_sj);
  // Columns 1 to 6 hold A, the double-width character in 2 and 3, the katakana, the replacement
  // mark and "?". Columns 7 to 77 are the 71 blanks, kept because a character follows in 78 and
  // 79; nothing is printed after it.
  EXPECT_EQ(screen_row_utf8(SjisToUtf8{}, cells, 1), "A会ｱ\uFFFD?" + std::string(71, ' ') + "議");
  EXPECT_EQ(screen_row_utf8(SjisToUtf8{}, cells, 2), "");
}

TEST(SimOutput, UnconvertibleBytesInTheLogAreReplaced) {
  const SjisToUtf8 converter;
  // The literal is split because a hex escape takes every hex digit that follows: in "\xFFb" the b
  // would become part of the escape.
  EXPECT_EQ(utf8_lossy(converter,
                       "a\xFF"
                       "b"),
            "a\uFFFDb");
  EXPECT_EQ(utf8_lossy(converter, std::string("会議"_sj) + "\x81"), "会議\uFFFD");  // a lone lead byte
}

// --- the command line ---

int command(std::vector<std::string_view> args, std::string& out, std::string& err) {
  // Taking a vector lets the tests write the arguments as a braced list. The program name is not
  // among them, so {} means a call without arguments.
  return sim_main(args, out, err);
}

TEST(SimMain, StoreWritesTheBuiltInStoreBytes) {
  std::string out, err;
  EXPECT_EQ(command({"--store"}, out, err), 0);
  EXPECT_EQ(out, shipped_phrase_store().bytes);
  EXPECT_EQ(err, "");
}

#ifdef RTCONF_SIM_PATH
TEST(SimMain, TheBinaryWritesTheStoreByteForByte) {
  std::FILE* pipe = popen(RTCONF_SIM_PATH " --store", "r");
  ASSERT_NE(pipe, nullptr);
  std::string bytes;
  char buffer[4096];
  // Appending by count keeps NUL bytes; appending buffer as a C string would stop at the first
  // one.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) bytes.append(buffer, n);
  const int status = pclose(pipe);
  // pclose returns a wait status, whose exit code is meaningful only if the process exited by
  // itself and was not ended by a signal.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(bytes, shipped_phrase_store().bytes);  // NUL bytes included
}
#endif

TEST(SimMain, UsageErrorsAndUnreadableFilesExitWithTwo) {
  const std::vector<std::vector<std::string_view>> usage_errors = {
      {}, {"--store", "x"}, {"a.scenario", "b.scenario"}, {"--help"}, {"-"}, {""},
  };
  for (const auto& args : usage_errors) {
    std::string out, err;
    EXPECT_EQ(command(args, out, err), 2) << args.size();
    EXPECT_EQ(out, "");
    // Position 0 means that the usage text comes first in the error output, with nothing ahead of
    // it.
    EXPECT_EQ(err.find("usage: rtconf-sim"), 0u);
  }
  // One path does not exist and the other is a folder; both are refused with a message that names
  // the path.
  for (std::string_view path : {"/nonexistent/none.scenario", "/"}) {
    std::string out, err;
    EXPECT_EQ(command({path}, out, err), 2) << path;
    EXPECT_EQ(out, "");
    EXPECT_NE(err.find(std::string(path)), std::string::npos) << err;
  }
}

// A scenario that is no regular file is refused at once: a device that
// never ends is not read into memory, a FIFO is not waited on.
TEST(SimMain, ASpecialFileIsRefusedAtOnce) {
  const rtconf::testing::ScratchFolder scratch;
  const std::string fifo = scratch / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {std::string("/dev/zero"), fifo}) {
    // Run as a separate process under timeout, since a read that never ends, or an open that waits
    // for a writer on the FIFO, would otherwise hang the whole test program.
    const int status = std::system(("timeout 10 '" RTCONF_SIM_PATH "' '" + path + "' 2>/dev/null").c_str());
    ASSERT_TRUE(WIFEXITED(status)) << path;
    EXPECT_EQ(WEXITSTATUS(status), 2) << path << " (124: still running after 10 s)";
  }
}

TEST(SimMain, RunsTheScenarioFile) {
  const rtconf::testing::ScratchFolder scratch;
  const std::string path = scratch / "signed_on.scenario";
  std::ofstream(path) << signed_on;
  std::string out, err;
  EXPECT_EQ(command({path}, out, err), 0) << err;
  // Running from a file must give exactly what the same text gives when handed over in memory.
  EXPECT_EQ(out, simulate(signed_on).out);
}

// The built-in source with the host renamed, so a run shows whose pack it is.
std::string renamed_host_pack(const rtconf::testing::ScratchFolder& scratch) {
  std::string text(shipped_phrase_source());
  const std::string host = "ぐるぺんた";
  // The leading line end ties the match to the start of a line, so the number cannot match inside
  // another one.
  const std::size_t at = text.find("\n13377 " + host);
  EXPECT_NE(at, std::string::npos);
  // The 7 skips "\n13377 ", one line end, five digits and a space, so only the name is replaced.
  // Sizes are in UTF-8 bytes, and the new name may be longer than the old.
  text.replace(at + 7, host.size(), "しましまぺんた");
  const std::string path = scratch / "renamed_host.txt";
  std::ofstream(path) << text;
  return path;
}

TEST(SimMain, PhrasesRunsTheScenarioAndShowsTheStoreOfThePack) {
  const rtconf::testing::ScratchFolder scratch;
  const std::string pack = renamed_host_pack(scratch);
  const std::string scenario = scratch / "pack.scenario";
  std::ofstream(scenario) << signed_on << "line こんばんは\n";
  std::string out, err;
  EXPECT_EQ(command({"--phrases", pack, scenario}, out, err), 0) << err;
  EXPECT_NE(out.find("(1,しましまぺんた)"), std::string::npos) << out;
  EXPECT_EQ(out.find("ぐるぺんた"), std::string::npos);
  // Emptied so that the checks below see only what the second command writes.
  out.clear();
  EXPECT_EQ(command({"--phrases", pack, "--store"}, out, err), 0) << err;
  // The store holds Shift-JIS, so the name is looked for in that encoding, while the run above
  // printed it as UTF-8.
  EXPECT_NE(out.find("しましまぺんた"_sj), std::string::npos);
  EXPECT_NE(out, shipped_phrase_store().bytes);
}

TEST(SimMain, ABrokenPackStopsTheRunWithItsFaults) {
  const rtconf::testing::ScratchFolder scratch;
  const std::string pack = scratch / "broken_pack.txt";
  std::ofstream(pack) << "13377 ぺんた\n";
  std::string out, err;
  EXPECT_EQ(command({"--phrases", pack, "--store"}, out, err), 2);
  EXPECT_EQ(out, "");
  EXPECT_NE(err.find(pack + ":1: handles, record 13377: expected 7 items, found 1\n"), std::string::npos)
      << err;
  EXPECT_EQ(command({"--phrases", "/nonexistent/pack.txt", "--store"}, out, err), 2);
  EXPECT_NE(err.find("/nonexistent/pack.txt: No such file or directory"), std::string::npos) << err;
}

TEST(SimMain, TakesMinutesAndSeedBeforeTheScenario) {
  const rtconf::testing::ScratchFolder scratch;
  const std::string path = scratch / "options.scenario";
  std::ofstream(path) << signed_on << "line こんにちは\n";
  std::string out, err;
  EXPECT_EQ(command({"--minutes", "3", "--seed", "7", path}, out, err), 0) << err;
  // Both options must reach the run: the output equals an in-memory run with 3 minutes and seed 7.
  EXPECT_EQ(out, simulate(std::string(signed_on) + "line こんにちは\n", chosen(3, 7)).out);
  // Zero minutes and a seed that is no number are refused. In the last case the path stands where
  // the number of minutes belongs, so it is no valid value and no scenario is left either.
  for (const std::vector<std::string_view>& bad :
       {std::vector<std::string_view>{"--minutes", "0", path}, {"--seed", "x", path}, {"--minutes", path}}) {
    EXPECT_EQ(command(bad, out, err), 2);
    EXPECT_EQ(err.find("usage: rtconf-sim"), 0u);
  }
}

}  // namespace
}  // namespace rtconf::sim
