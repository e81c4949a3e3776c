// SPDX-License-Identifier: MIT
// The options in a real terminal: a quick, quiet conference whose log holds
// every line the screen showed, and a seed that repeats a conference.

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

#include "e2e/e2e_test.h"

namespace rtconf::e2e {
namespace {

using OptionsE2e = E2eTest;

std::string read_whole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(OptionsE2e, AQuietFastConferenceIsLoggedLineByLineAsShown) {
  Launch launch = fast_launch();
  launch.arguments += " --quiet --log talk.log";
  TmuxSession pane(launch);
  ASSERT_TRUE(sign_on(pane, "ゆうき"));
  pane.type("\xe2\x82\xac");  // the euro sign: code page 932 cannot hold it, so it is refused
  pane.type_line("こんばんは");
  ASSERT_TRUE(pane.wait_for_text("ＳＴＡＲＴ"));
  // Each line is in the file once it is shown, while the program still runs.
  const std::string log_path = pane.directory() + "/talk.log";
  EXPECT_TRUE(pane.wait_for([&] { return read_whole(log_path).find("ＳＴＡＲＴ") != std::string::npos; },
                            quick_bound));
  EXPECT_TRUE(pane.program_running());
  pane.type_line("/E");
  ASSERT_TRUE(pane.wait_for_exit());
  EXPECT_EQ(pane.exit_status(), 0);
  EXPECT_EQ(pane.output_bytes().find('\a'), std::string::npos) << "a beep despite --quiet";

  const std::string log = read_whole(log_path);
  EXPECT_TRUE(std::regex_search(log, std::regex("^rtconf \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\n")))
      << log;
  for (const std::string_view line :
       {"\nチャンネル (1から1まで):1\n", "\n(1,ゆうき)こんばんは\n", "\n－リアルタイム会議開始(終了:/E)－\n"})
    EXPECT_NE(log.find(line), std::string::npos) << line;
  for (const char c : log) EXPECT_FALSE((c >= 0 && c < 0x20 && c != '\n') || c == 0x7f) << int(c);
  // The last line shown is the last line kept.
  EXPECT_TRUE(pane.wait_for_text(end_notice, quick_bound));
  EXPECT_TRUE(log.ends_with("\n" + std::string(end_notice) + "\n")) << log;
}

TEST_F(OptionsE2e, ALogThatCannotBeWrittenIsReportedAfterTheConference) {
  Launch launch = fast_launch();
  launch.arguments += " --log /dev/full";  // opens, but takes no byte
  TmuxSession pane(launch);
  ASSERT_TRUE(sign_on(pane, "ゆうき"));
  pane.type_line("/E");
  ASSERT_TRUE(pane.wait_for_exit());
  EXPECT_EQ(pane.exit_status(), 1);
  EXPECT_TRUE(pane.wait_for_text("rtconf: the log could not be written to the end: No space left on device",
                                 quick_bound));
  EXPECT_EQ(pane.stty_before(), pane.stty_after());
}

// The log's header names the seed drawn from the clock; those options and
// the same typed lines play the same conference again.
TEST_F(OptionsE2e, TheLogNamesTheOptionsThatPlayTheConferenceAgain) {
  const auto play = [](const std::string& options, const std::string& log_name) {
    Launch launch = fast_launch();
    launch.arguments += options + " --log " + log_name;
    TmuxSession pane(launch);
    EXPECT_TRUE(sign_on(pane, "ゆうき"));
    pane.type_line("こんばんは");
    EXPECT_TRUE(pane.wait_for_text("ＳＴＡＲＴ"));
    pane.type_line("/E");
    EXPECT_TRUE(pane.wait_for_exit());
    return read_whole(pane.directory() + "/" + log_name);
  };
  const std::string first = play("", "first.log");
  std::smatch header;
  ASSERT_TRUE(std::regex_search(first, header,
                                std::regex("^rtconf [-0-9: ]+\n(rtconf (--seed=\\d+ --minutes=15))\n")))
      << first;
  const std::string second = play(" " + header[2].str(), "second.log");
  // The same conference: only the clock's readings may differ.
  const auto body = [](const std::string& log) {
    return std::regex_replace(log.substr(log.find('\n') + 1),
                              std::regex("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d"), "T");
  };
  EXPECT_EQ(body(second), body(first));
  EXPECT_GT(std::count(first.begin(), first.end(), '\n'), 10) << first;
}

}  // namespace
}  // namespace rtconf::e2e
