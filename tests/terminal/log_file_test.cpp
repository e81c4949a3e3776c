// SPDX-License-Identifier: MIT
#include "terminal/log_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "encoding/sjis_literal.h"
#include "support/scratch_folder.h"

namespace rtconf {
namespace {

TEST(LogFile, LinesBecomeUtf8WithEveryControlCharacterReplaced) {
  const Codec to_utf8("UTF-8", "CP932");
  EXPECT_EQ(log_line_text(to_utf8, "(1,ひろし)こんばんは"_sj), "(1,ひろし)こんばんは\n");
  EXPECT_EQ(log_line_text(to_utf8, ""), "\n");
  EXPECT_EQ(log_line_text(to_utf8, "a\x1b[2J\a\x7f\tb"), "a?[2J???b\n");
  EXPECT_EQ(log_line_text(to_utf8, "\x80x"), "?x\n");  // code page 932's 0x80 is U+0080, a C1 control
  EXPECT_EQ(log_line_text(to_utf8, Text("会"_sj) + "\x81"), "会?\n");  // a lone lead byte
}

std::string file_text(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(LogFile, AppendsAHeaderAndEachLine) {
  const testing::ScratchFolder scratch;
  const std::string path = scratch / "log";
  {
    std::ofstream earlier(path);
    earlier << "kept\n";
  }
  LogFile log;
  log_start(log, log_open(path.c_str()));
  ASSERT_GE(log.writer.fd, 0);
  log_write_header(log, ClockReading{2024, 5, 10, (20 * 3600 + 5) * 100}, "rtconf --seed=7 --minutes=15");
  log_write_line(log, "－リアルタイム会議開始(終了:/E)－"_sj);
  EXPECT_EQ(log_finish(log), "");
  EXPECT_EQ(
      file_text(path),
      "kept\nrtconf 2024-05-10 20:00:05\nrtconf --seed=7 --minutes=15\n－リアルタイム会議開始(終了:/E)－\n");
}

TEST(LogFile, AFailedWriteStopsTheLog) {
  LogFile log;
  log_start(log, log_open("/dev/full"));
  log_write_line(log, "x");
  EXPECT_EQ(log_finish(log), std::strerror(ENOSPC));
}

// A FIFO whose reader never reads: handing lines over never waits, the
// log stops once the backlog is full, and the end does not wait for it.
TEST(LogFile, AFileThatTakesNothingNeverHoldsTheProgramUp) {
  const testing::ScratchFolder scratch;
  const std::string path = scratch / "fifo";
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  const int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
  LogFile log;
  log_start(log, log_open(path.c_str()));
  const std::string line(99, 'x');
  for (int i = 0; i < 4000; ++i)
    log_write_line(log, line);  // 400 KB, six times what the FIFO and backlog hold
  EXPECT_NE(log_finish(log).find("KiB of lines waited"), std::string::npos);
  close(reader);  // the writer's stuck write fails now, and its thread ends
}

// A file size limit fails the log as a full disk does: the program is not
// killed, and the file ends with the last whole line.
TEST(LogFile, AFileSizeLimitStopsTheLogAtAWholeLine) {
  const testing::ScratchFolder scratch;
  const std::string path = scratch / "limited";
  const pid_t child = fork();
  if (child == 0) {
    const rlimit limit{1000, 1000};
    setrlimit(RLIMIT_FSIZE, &limit);
    LogFile log;
    log_start(log, log_open(path.c_str()));
    for (int i = 0; i < 100; ++i) log_write_line(log, "会議の一行です、三十バイト"_sj);
    _exit(log_finish(log) == std::strerror(EFBIG) ? 0 : 3);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the log did not stop as too large";
  const std::string text = file_text(path);
  ASSERT_FALSE(text.empty());
  EXPECT_LE(text.size(), 1000u);
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(text.size() % (text.find('\n') + 1), 0u) << "a line cut short";
}

}  // namespace
}  // namespace rtconf
