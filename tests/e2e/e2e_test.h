// SPDX-License-Identifier: MIT
#pragma once
// What every real-terminal test shares: skipping loudly without tmux, and
// the steps of a sign-on as a user types them.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "e2e/pane_text.h"
#include "e2e/tmux_session.h"

namespace rtconf::e2e {

inline constexpr std::string_view handle_prompt = "ハンドルネ－ムを入れて下さい ------>";
inline constexpr std::string_view channel_prompt = "チャンネル (1から1まで):";
inline constexpr std::string_view start_notice = "－リアルタイム会議開始(終了:/E)－";
inline constexpr std::string_view end_notice = "－リアルタイム会議終了－";
inline constexpr std::string_view break_prompt = "何かキーを押してください";
// Sent once by every set-up of the screen, and by nothing else.
inline constexpr std::string_view scrolling_region_set = "\x1b[1;24r";

inline int occurrences(std::string_view haystack, std::string_view needle) {
  int count = 0;
  for (std::size_t at = haystack.find(needle); at != std::string_view::npos;
       at = haystack.find(needle, at + 1))
    ++count;
  return count;
}

class E2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!tmux_available())
      GTEST_SKIP() << "tmux is not installed: the real-terminal tests cannot run (apt-get install tmux)";
  }
};

template <typename Param>
class E2eTestWithParam : public ::testing::TestWithParam<Param> {
 protected:
  void SetUp() override {
    if (!tmux_available())
      GTEST_SKIP() << "tmux is not installed: the real-terminal tests cannot run (apt-get install tmux)";
  }
};

// Answers the handle prompt and channel 1 and waits until the conference
// room is entered (the start notice shown, the next line awaited).
inline ::testing::AssertionResult sign_on(TmuxSession& pane, std::string_view handle) {
  if (::testing::AssertionResult prompt = pane.wait_for_text(handle_prompt, quick_bound); !prompt)
    return prompt;
  pane.type_line(handle);
  pane.type_line("1");
  return pane.wait_for_text(start_notice);
}

// The frame of the input row while the crowd types: row 23 and those below
// it empty, and the two rules (underlined cells) along the whole bottom of
// rows 22 and 23 and nowhere else.
inline ::testing::AssertionResult frame_intact(TmuxSession& pane) {
  const std::vector<std::string> rows = pane.screen();
  for (int r = 23; r <= static_cast<int>(rows.size()); ++r)
    if (!rows[static_cast<std::size_t>(r - 1)].empty())
      return ::testing::AssertionFailure() << "row " << r << " is not empty\n" << dump(rows);
  const std::vector<int> underlined = underlined_cells_per_row(pane.screen_with_attributes());
  if (underlined.size() < 23) return ::testing::AssertionFailure() << "short capture";
  for (std::size_t r = 1; r <= underlined.size(); ++r) {
    const int want = r == 22 || r == 23 ? 80 : 0;
    if (underlined[r - 1] != want)
      return ::testing::AssertionFailure()
             << "row " << r << " has " << underlined[r - 1] << " underlined cells";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace rtconf::e2e
