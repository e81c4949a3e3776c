// SPDX-License-Identifier: MIT
// The real program's answers before it touches the terminal: run as a
// command with its output caught in files.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace rtconf {
namespace {

struct Answer {
  int status = -1;
  std::string out, err;
};

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

constexpr const char* plain_locale = "LC_ALL= LC_MESSAGES= LANG=C";

// `words` is shell text after the program's path; `env` goes before it.
Answer run_rtconf(const std::string& words, const std::string& env = plain_locale,
                  const std::string& standard_output = "") {
  const std::string base = ::testing::TempDir() + "rtconf_cli_" + std::to_string(getpid());
  const std::string out = standard_output.empty() ? "'" + base + ".out'" : standard_output;
  const std::string command =
      "env " + env + " '" RTCONF_PATH "' " + words + " >" + out + " 2>'" + base + ".err' </dev/null";
  Answer a;
  const int raw = std::system(command.c_str());
  a.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  a.out = slurp(base + ".out");
  a.err = slurp(base + ".err");
  std::remove((base + ".out").c_str());
  std::remove((base + ".err").c_str());
  return a;
}

TEST(CommandLine, VersionInTheGnuFormWithTheLicence) {
  const Answer a = run_rtconf("--version");
  EXPECT_EQ(a.status, 0);
  EXPECT_TRUE(a.out.starts_with("rtconf " RTCONF_VERSION "\nCopyright (C) ")) << a.out;
  EXPECT_NE(a.out.find("\nLicense MIT"), std::string::npos) << a.out;
  EXPECT_EQ(a.err, "");
}

TEST(CommandLine, HelpFollowsTheLocaleAndTellsTheBreakKeyTruly) {
  const Answer english = run_rtconf("--help");
  EXPECT_EQ(english.status, 0);
  EXPECT_TRUE(english.out.starts_with("Usage: rtconf [OPTION]...")) << english.out;
  EXPECT_NE(english.out.find("Ctrl+C  break: asks for one more key, then ends the program"),
            std::string::npos);
  EXPECT_EQ(english.out.find("at once"), std::string::npos);
  for (const char* option : {"--speed", "--minutes", "--seed", "--quiet", "--log"})
    EXPECT_NE(english.out.find(option), std::string::npos) << option;

  const Answer japanese = run_rtconf("--help", "LC_ALL= LC_MESSAGES= LANG=ja_JP.UTF-8");
  EXPECT_EQ(japanese.status, 0);
  EXPECT_TRUE(japanese.out.starts_with("使い方: rtconf [オプション]...")) << japanese.out;
  EXPECT_EQ(run_rtconf("--help", "LC_ALL=C LANG=ja_JP.UTF-8").out, english.out);
}

TEST(CommandLine, AnAnswerThatCannotBeWrittenIsAnError) {
  for (const char* option : {"--help", "--version"}) {
    const Answer a = run_rtconf(option, plain_locale, "/dev/full");
    EXPECT_EQ(a.status, 1) << option;
    EXPECT_NE(a.err.find("No space left on device"), std::string::npos) << a.err;
  }
}

TEST(CommandLine, UsageErrorsExitTwoBeforeTheTerminalIsLookedAt) {
  // Standard input is not a terminal here: a usage error must still win.
  for (const char* words : {"-m 0", "--speed=fast", "--nope", "extra", "-l /nonexistent-dir/x.log"}) {
    const Answer a = run_rtconf(words);
    EXPECT_EQ(a.status, 2) << words;
    EXPECT_EQ(a.out, "") << words;
    EXPECT_TRUE(a.err.starts_with("rtconf: ")) << a.err;
  }
  EXPECT_NE(run_rtconf("-l /nonexistent-dir/x.log").err.find("cannot open the log '/nonexistent-dir/x.log'"),
            std::string::npos);
  EXPECT_EQ(run_rtconf("-m 5").status, 1);  // a good line goes on to the terminal check
}

TEST(CommandLine, AnArgumentNeverReachesTheTerminalRaw) {
  const Answer a =
      run_rtconf("\"$(printf '\\033]0;x\\007')\" --log \"$(printf '\\033[2J/nonexistent/\\233')\"");
  EXPECT_EQ(a.status, 2);
  EXPECT_EQ(a.err,
            "rtconf: unexpected argument '\\x1b]0;x\\x07' (rtconf takes options only)\n"
            "Try 'rtconf --help' for more information.\n");
  const Answer log = run_rtconf("--log \"$(printf '\\033[2J/nonexistent/\\233')\"");
  EXPECT_NE(log.err.find("'\\x1b[2J/nonexistent/\\x9b'"), std::string::npos) << log.err;
  for (const char c : a.err + log.err) EXPECT_FALSE(c == '\x1b' || c == '\a' || c == '\x9b');
}

TEST(CommandLine, PrintPhrasesWritesTheBuiltInSourceAndFailsOnAFullDisk) {
  const Answer a = run_rtconf("--print-phrases");
  EXPECT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(a.out, slurp(RTCONF_SOURCE_DIR "/data/phrases.txt"));
  const Answer full = run_rtconf("--print-phrases", plain_locale, "/dev/full");
  EXPECT_EQ(full.status, 1);
  EXPECT_NE(full.err.find("rtconf: cannot write the phrases"), std::string::npos) << full.err;
}

// Before anything is installed, the program of a build tree plays the packs
// of its own source tree.
TEST(CommandLine, ABuildTreeListsItsOwnPacks) {
  const Answer a = run_rtconf("--list-phrases");
  EXPECT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(a.out.rfind("default ", 0), 0u) << a.out;
  EXPECT_NE(a.out.find("\nsorakujira "), std::string::npos) << a.out;
}

TEST(CommandLine, ABrokenPackIsRefusedWithEveryFaultAndNothingDrawn) {
  const std::string pack = ::testing::TempDir() + "cli_broken_pack.txt";
  std::ofstream(pack) << "13377 ぺんた\n13378 \x1b[2J\n";
  const Answer a = run_rtconf("--phrases '" + pack + "'");
  EXPECT_EQ(a.status, 2);
  EXPECT_EQ(a.out, "");
  EXPECT_NE(a.err.find(pack + ":1: handles, record 13377: expected 7 items, found 1\n"), std::string::npos)
      << a.err;
  EXPECT_NE(a.err.find(pack + ":2: handles, record 13378: holds a control character, U+001B\n"),
            std::string::npos)
      << a.err;
  EXPECT_EQ(a.err.find('\x1b'), std::string::npos) << "no byte of the pack reaches the terminal";
  const Answer missing = run_rtconf("--phrases no-such-pack");
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("no-such-pack: no such phrase pack"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace rtconf
