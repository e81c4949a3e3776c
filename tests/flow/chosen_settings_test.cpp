// SPDX-License-Identifier: MIT
// What the command line hands the conference: its length, the lines a log
// keeps.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "encoding/sjis_literal.h"
#include "flow/player_alone.h"
#include "flow/startup.h"
#include "sim/virtual_platform.h"
#include "support/conference_fixture.h"

namespace rtconf {
namespace {

// Checks that settings chosen before start-up reach the running conference. One test starts
// conferences with the default and with chosen lengths, then searches the loaded skit lists for
// the number; a phrase counts once here, however often it holds the piece. The other plays a
// scripted session and compares the platform's recorded lines with the player's transcript log.
int count_in_skits(const Conference& c, std::string_view piece) {
  int n = 0;
  for (const auto* list : {&c.lists.skit_setups, &c.lists.skit_twists})
    for (const Text& item : *list) n += item.find(piece) != Text::npos;
  return n;
}

TEST(ChosenSettings, TheSkitThatTellsTheLengthFollowsTheMinutes) {
  VirtualPlatform platform;
  auto shipped = std::make_unique<Conference>();
  shipped->clock = [&] { return platform.read_clock(); };
  start_up(*shipped);
  ASSERT_EQ(count_in_skits(*shipped, "１５分"_sj), 1);
  ASSERT_EQ(count_in_skits(*shipped, "１５時間"_sj), 1);

  for (const auto& [minutes, digits] : {std::pair{5, "５"_sj}, std::pair{42, "４２"_sj}}) {
    auto c = std::make_unique<Conference>();
    c->clock = [&] { return platform.read_clock(); };
    c->chosen.minutes = static_cast<float>(minutes);
    start_up(*c);
    EXPECT_EQ(count_in_skits(*c, "１５"_sj), 0) << minutes;
    // The leading "ＲＴは" pins the start of the number: a bare "５分" would also match the tail of
    // "２５分".
    EXPECT_EQ(count_in_skits(*c, Text("ＲＴは"_sj) + Text(digits) + Text("分"_sj)), 1) << minutes;
    EXPECT_EQ(count_in_skits(*c, Text("ＲＴは"_sj) + Text(digits) + Text("時間"_sj)), 1) << minutes;
    EXPECT_EQ(c->remaining_minutes, static_cast<float>(minutes));
  }
}

// The log keeps the lines as the user saw them: the transcript's, and the
// answers typed after the channel prompt.
TEST(ChosenSettings, EveryFinishedTranscriptLineIsRecordedAsShown) {
  VirtualPlatform platform;
  platform.clock = ClockReading{2024, 3, 5, 20 * 3600 * 100};
  // The first line answers the handle prompt; "2" lies outside the one-channel range and is
  // refused, so "1" has to follow.
  platform.type_line("tester");
  platform.type_line("2");
  platform.type_line("1");
  platform.type_line("hello");
  platform.type_line("/E");
  std::vector<std::string> recorded;
  platform.recorded = &recorded;
  auto c = std::make_unique<Conference>();
  std::string log;
  auto player = std::make_unique<PlayerAlone>(platform, &log);
  run_conference(*c, *player);
  std::vector<std::string> expected = testing::split_lines(log);
  // The log lacks the typed channel answers, so they are patched in: the prompt line gains ":2",
  // and the empty line after the refusal becomes ":1".
  const auto prompt = std::find(expected.begin(), expected.end(), "チャンネル (1から1まで)"_sj);
  ASSERT_NE(prompt, expected.end());
  *prompt += ":2";
  const auto refusal = std::find(prompt, expected.end(), "◆ 正しい番号を入力してください ◆"_sj);
  ASSERT_NE(refusal, expected.end());
  ASSERT_EQ(*(refusal + 1), "");
  *(refusal + 1) = ":1";
  EXPECT_EQ(recorded, expected);
}

}  // namespace
}  // namespace rtconf
