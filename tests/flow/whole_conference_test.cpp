// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <vector>

#include "encoding/sjis_literal.h"
#include "flow/player_alone.h"
#include "sim/virtual_platform.h"
#include "support/conference_fixture.h"

namespace rtconf {
namespace {

// A user who signs on, opens the conference and says something every minute
// until the host closes it, with the shipped phrases.
TEST(WholeConference, RunsFromSignOnToTheEndNotice) {
  VirtualPlatform platform;
  platform.clock = ClockReading{2024, 3, 5, 20 * 3600 * 100};
  platform.type_line("");  // asked again
  platform.type_line("tester");
  platform.type_line("2");
  platform.type_line("1");
  platform.type_line("/U");
  platform.type_line("hello");
  for (int minute = 1; minute <= 20; ++minute) {
    platform.advance(60 * 100);
    platform.type_line("line " + std::to_string(minute));
  }
  Conference c;
  std::string log;
  PlayerAlone player(platform, &log);
  const ProgramEnded end = run_conference(c, player);
  EXPECT_EQ(end.reason, EndReason::normal);
  const std::vector<std::string> lines = testing::split_lines(log);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "－リアルタイム会議終了－"_sj);
  EXPECT_EQ(player.me.handle, "tester");
  // Opened once, counted down 5, 3, 1 while chatting every minute, then closed.
  auto count = [&](std::string_view piece) {
    int n = 0;
    for (const std::string& line : lines) n += line.find(piece) != std::string::npos ? 1 : 0;
    return n;
  };
  EXPECT_EQ(count("ＰＫ”Ｚ”ＲＴ ＳＴＡＲＴ 2024-03-05 20:"_sj), 1);
  EXPECT_EQ(count("ＰＫ”Ｚ”ＲＴ 　ＥＮＤ 2024-03-05 20:1"_sj), 1);
  EXPECT_EQ(count("あと  5 分だよ＞おおる"_sj), 1);
  EXPECT_EQ(count("あと  3 分だよ＞おおる"_sj), 1);
  EXPECT_EQ(count("あと  1 分だよ＞おおる"_sj), 1);
  EXPECT_EQ(count("みんな、そろそろだよ＞おおる"_sj), 1);
  EXPECT_EQ(count("/* 本日の参加者 */"_sj), 1);
  // The fifteenth minute's line closes it; the lines typed after it are never read.
  EXPECT_EQ(count("(1,tester)line 15"), 1);
  EXPECT_EQ(count("(1,tester)line 16"), 0);
  EXPECT_FALSE(platform.script.empty());
  // Handle 21 is the goblin, whatever adjective it drew.
  EXPECT_EQ(c.roster.handles[21].substr(c.roster.handles[21].size() - 4), "妖怪"_sj);
}

}  // namespace
}  // namespace rtconf
