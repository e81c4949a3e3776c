// SPDX-License-Identifier: MIT
#include "room/line_history.h"

#include <gtest/gtest.h>

#include <string>

namespace rtconf {
namespace {

// Up and Down over a few lines and back to the one being typed, as a
// shell's prompt does; blank lines are not kept.
TEST(LineHistory, UpAndDownWalkTheLinesAndComeBackToTheDraft) {
  LineHistory h;
  Text shown;
  EXPECT_FALSE(history_older(h, "draft", shown));
  for (const char* line : {"one", "  ", "two", "three"}) history_add(h, line);
  EXPECT_TRUE(history_older(h, "draft", shown));
  EXPECT_EQ(shown, "three");
  EXPECT_TRUE(history_older(h, "three, edited", shown));
  EXPECT_EQ(shown, "two");
  EXPECT_TRUE(history_older(h, "", shown));
  EXPECT_EQ(shown, "one");
  EXPECT_FALSE(history_older(h, "", shown)) << "nothing older than the first";
  EXPECT_EQ(shown, "one");
  for (const char* expected : {"two", "three", "draft"}) {
    EXPECT_TRUE(history_newer(h, shown));
    EXPECT_EQ(shown, expected);
  }
  EXPECT_FALSE(history_newer(h, shown)) << "nothing newer than the line being typed";
  // A line sent starts the walk again from the new latest.
  history_add(h, "four");
  EXPECT_TRUE(history_older(h, "", shown));
  EXPECT_EQ(shown, "four");
}

TEST(LineHistory, KeepsTheLatestFifty) {
  LineHistory h;
  for (int i = 1; i <= 60; ++i) history_add(h, std::to_string(i));
  ASSERT_EQ(h.lines.size(), history_lines);
  Text shown;
  int steps = 0;
  while (history_older(h, "", shown)) ++steps;
  EXPECT_EQ(steps, 50);
  EXPECT_EQ(shown, "11");
}

}  // namespace
}  // namespace rtconf
