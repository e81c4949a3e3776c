// SPDX-License-Identifier: MIT
#include "terminal/log_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "encoding/sjis_literal.h"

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

TEST(LogFile, AppendsAHeaderAndEachLineAtOnce) {
  const std::string path = ::testing::TempDir() + "rtconf_log_" + std::to_string(getpid());
  {
    std::ofstream earlier(path);
    earlier << "kept\n";
  }
  LogFile log;
  log.fd = log_open(path.c_str());
  ASSERT_GE(log.fd, 0);
  log_write_header(log, ClockReading{2024, 5, 10, (20 * 3600 + 5) * 100}, "rtconf --seed=7 --minutes=15");
  log_write_line(log, "－リアルタイム会議開始(終了:/E)－"_sj);
  // Nothing is buffered: the line is in the file before the log is closed.
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_EQ(
      text.str(),
      "kept\nrtconf 2024-05-10 20:00:05\nrtconf --seed=7 --minutes=15\n－リアルタイム会議開始(終了:/E)－\n");
  EXPECT_FALSE(log.failed);
  close(log.fd);
  std::remove(path.c_str());
}

TEST(LogFile, AFailedWriteStopsTheLog) {
  LogFile log;
  log.fd = log_open("/dev/full");
  ASSERT_GE(log.fd, 0);
  log_write_line(log, "x");
  EXPECT_TRUE(log.failed);
  EXPECT_EQ(log.error, ENOSPC);
  close(log.fd);
}

}  // namespace
}  // namespace rtconf
