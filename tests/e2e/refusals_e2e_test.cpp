// SPDX-License-Identifier: MIT
// Where the program cannot show its screen it refuses to start, saying why
// and touching nothing; a resize during the run repaints from the model.

#include <fstream>

#include "e2e/e2e_test.h"

namespace rtconf::e2e {
namespace {

struct Refusal {
  const char* name;
  Launch launch;
  const char* message;  // part of the one line on stderr
};

void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

// Makes a locale of its own in the scratch directory and runs the program in
// it (the system need not have it).
std::string locale_setup(const std::string& language, const std::string& charmap) {
  const std::string name = language + "." + charmap;
  return "mkdir -p locales && localedef -i " + language + " -f " + charmap + " locales/" + name +
         " >/dev/null 2>&1\n" + "export LOCPATH=\"$PWD/locales\" LC_ALL=" + name;
}

class RefusalE2e : public E2eTestWithParam<Refusal> {};

TEST_P(RefusalE2e, SaysWhyAndLeavesTheTerminalAlone) {
  const Refusal& refusal = GetParam();
  TmuxSession pane(refusal.launch);
  ASSERT_TRUE(pane.wait_for_exit(quick_bound));
  EXPECT_EQ(pane.exit_status(), 1);
  EXPECT_EQ(pane.stty_before(), pane.stty_after());
  ASSERT_TRUE(pane.wait_for_end_marker());
  EXPECT_TRUE(pane.wait_for_text(refusal.message, 0ms));
  // Only the message reached the terminal: no clearing, no modes, no screen.
  const std::string output = pane.output_bytes();
  EXPECT_EQ(output.find('\x1b'), std::string::npos);
  // Nothing went to a redirected standard output either.
  EXPECT_EQ(std::ifstream(pane.directory() + "/stdout").peek(), std::char_traits<char>::eof());
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusalE2e,
    ::testing::Values(Refusal{"InputNotATerminal", {" < /dev/null"}, "must be a terminal"},
                      Refusal{"OutputNotATerminal", {" > stdout"}, "must be a terminal"},
                      Refusal{
                          "TooNarrow", {"", 79, 25}, "at least 80x24 (columns x rows); this one is 79x25"},
                      Refusal{"TooShort", {"", 80, 23}, "at least 80x24 (columns x rows); this one is 80x23"},
                      Refusal{"SaysHowToGetTheSize", {"", 80, 23}, "resize -s 24 80"},
                      Refusal{"TooSmallSaidInJapanese",
                              {"", 79, 25, false, locale_setup("ja_JP", "UTF-8")},
                              "端末は少なくとも 80x24 (桁 x 行) 必要です。この端末は 79x25 です。"},
                      Refusal{"LatinLocale",
                              {"", 80, 25, false, locale_setup("en_US", "ISO-8859-1")},
                              "character set ISO-8859-1 cannot show Japanese text"},
                      Refusal{"CyrillicLocale",
                              {"", 80, 25, false, locale_setup("ru_RU", "KOI8-R")},
                              "character set KOI8-R cannot show Japanese text"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return info.param.name; });

using ResizeE2e = E2eTest;

TEST_F(ResizeE2e, ShrinkingAndGrowingBackRepaintsTheScreenFromTheModel) {
  TmuxSession pane(fast_launch());
  ASSERT_TRUE(sign_on(pane, "ゆうき"));
  pane.type("途中まで");  // a line half typed stays in the model too
  ASSERT_TRUE(pane.wait_for([&] { return pane.row(23) == "途中まで"; }, quick_bound));
  const std::vector<std::string> before = pane.screen();

  pane.resize(60, 20);
  EXPECT_TRUE(pane.wait_for_text("at least 80x24", quick_bound));
  EXPECT_TRUE(pane.wait_for_text("resize -s 24 80", quick_bound));
  pane.resize(80, 25);
  EXPECT_TRUE(pane.wait_for([&] { return pane.screen() == before; }, quick_bound));
  EXPECT_TRUE(
      pane.wait_for([&] { return pane.pane_format("#{cursor_x},#{cursor_y}") == "8,22"; }, quick_bound));
  const std::vector<int> underlined = underlined_cells_per_row(pane.screen_with_attributes());
  ASSERT_GE(underlined.size(), 23u);
  EXPECT_EQ(underlined[21], 80);
  EXPECT_EQ(underlined[22], 80);

  // The line goes on where it was.
  pane.type_line("です");
  EXPECT_TRUE(pane.wait_for_text("(1,ゆうき)途中までです"));
}

// In a Japanese locale the notice on the screen is Japanese, in the
// terminal's encoding.
TEST_F(ResizeE2e, TheNoticeOnTheScreenSpeaksTheLocalesLanguage) {
  Launch launch = fast_launch();
  launch.setup = locale_setup("ja_JP", "UTF-8");
  TmuxSession pane(launch);
  ASSERT_TRUE(sign_on(pane, "ゆうき"));
  pane.resize(60, 20);
  EXPECT_TRUE(pane.wait_for_text("rtconf: 端末は少なくとも 80x24", quick_bound));
  EXPECT_TRUE(pane.wait_for_text("ウィンドウを大きくしてください", quick_bound));
  pane.resize(80, 25);
  pane.type_line("/E");
  EXPECT_TRUE(pane.wait_for_exit());
  EXPECT_EQ(pane.exit_status(), 0);
}

}  // namespace
}  // namespace rtconf::e2e
