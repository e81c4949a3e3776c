// SPDX-License-Identifier: MIT
// Phrase packs on a real terminal: an installed pack found by name and
// played, a broken one refused before the terminal is touched.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/e2e_test.h"
#include "support/scratch_folder.h"

namespace rtconf::e2e {
namespace {

namespace fs = std::filesystem;

class PhrasesE2e : public E2eTest {};

// A copy of the program in a tree laid out as `make install` lays it out, so
// that it finds its packs beside itself.
std::string installed_copy(const rtconf::testing::ScratchFolder& scratch) {
  const fs::path root = scratch / "installed";
  const fs::path packs = root / "share" / "rtconf" / "phrases";
  fs::create_directories(root / "bin");
  fs::create_directories(packs);
  fs::copy_file(RTCONF_PATH, root / "bin" / "rtconf");
  const fs::path data = fs::path(RTCONF_SOURCE_DIR) / "data";
  fs::copy_file(data / "phrases.txt", packs / "default.txt");
  fs::copy_file(data / "packs" / "sorakujira.txt", packs / "sorakujira.txt");
  return (root / "bin" / "rtconf").string();
}

std::string output_of(const std::string& command) {
  std::FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
  pclose(pipe);
  return out;
}

TEST_F(PhrasesE2e, AnInstalledPackIsListedAndPlayedByName) {
  const rtconf::testing::ScratchFolder scratch;
  const std::string program = installed_copy(scratch);
  const std::string listed = output_of("LC_ALL=C.UTF-8 '" + program + "' --list-phrases");
  EXPECT_NE(listed.find("default"), std::string::npos) << listed;
  EXPECT_NE(listed.find("sorakujira    そらくじら牧場"), std::string::npos) << listed;

  Launch launch;
  launch.program = program;
  launch.arguments = " --speed 8 --phrases sorakujira";
  TmuxSession pane(launch);
  ASSERT_TRUE(sign_on(pane, "ゆうき"));
  pane.type_line("こんばんは");
  // The second forum's host opens the room under its own forum's name.
  EXPECT_TRUE(pane.wait_for_text("(1,そよかぜぺんた)－－－－ そらくじＲＴ ＳＴＡＲＴ"));
  pane.type_line("/E");
  EXPECT_TRUE(pane.wait_for_exit());
  EXPECT_EQ(pane.exit_status(), 0);
}

TEST_F(PhrasesE2e, ABrokenPackIsRefusedBeforeTheTerminalIsTouched) {
  const rtconf::testing::ScratchFolder scratch;
  std::ofstream(scratch / "p.txt") << "# title: \x1b]0;owned\x07\n13377 ぺんた\n";
  // Named from the pane's own folder, a sibling of this one, so that the
  // messages fit in a row whatever the temporary directory is.
  const std::string pack = "../" + fs::path(scratch.path).filename().string() + "/p.txt";
  Launch launch;
  launch.arguments = " --phrases '" + pack + "'";
  TmuxSession pane(launch);
  ASSERT_TRUE(pane.wait_for_exit(quick_bound));
  EXPECT_EQ(pane.exit_status(), 2);
  EXPECT_TRUE(pane.wait_for_text("13377: expected 7 items, found 1", quick_bound));
  EXPECT_TRUE(pane.wait_for_text("holds a control character, U+001B", quick_bound));
  EXPECT_EQ(pane.pane_format("#{pane_title}").find("owned"), std::string::npos);
  ASSERT_TRUE(pane.wait_for_end_marker());
  EXPECT_EQ(pane.stty_before(), pane.stty_after());
}

}  // namespace
}  // namespace rtconf::e2e
