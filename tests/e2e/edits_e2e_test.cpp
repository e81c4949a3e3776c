// SPDX-License-Identifier: MIT
// Edits in the middle of the input row in a real terminal: the program moves
// the row's tail with insert and delete character and draws only the new
// character, so the pane must show exactly the line after every key, with
// wide characters, an ambiguous one tmux draws narrow, and a tail that
// reaches column 80 and wraps.

#include <string>
#include <vector>

#include "e2e/e2e_test.h"

namespace rtconf::e2e {
namespace {

using EditsE2e = E2eTest;

std::string repeated(int times, std::string_view text) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

::testing::AssertionResult rules_whole(TmuxSession& pane) {
  const std::vector<int> underlined = underlined_cells_per_row(pane.screen_with_attributes());
  if (underlined.size() < 24) return ::testing::AssertionFailure() << "short capture";
  for (std::size_t r = 1; r <= 24; ++r)
    if (underlined[r - 1] != (r == 22 || r == 23 ? 80 : 0))
      return ::testing::AssertionFailure()
             << "row " << r << " has " << underlined[r - 1] << " underlined cells";
  return ::testing::AssertionSuccess();
}

// Waits until rows 23 and 24 show the line (as tmux draws it), then checks the rules.
::testing::AssertionResult shows(TmuxSession& pane, std::string_view row23, std::string_view row24 = "") {
  if (::testing::AssertionResult shown =
          pane.wait_for([&] { return pane.row(23) == as_shown(row23) && pane.row(24) == as_shown(row24); },
                        quick_bound, "the input row to show the edited line");
      !shown)
    return shown << "\nwanted: " << row23 << " / " << row24;
  return rules_whole(pane);
}

void press(TmuxSession& pane, std::string_view key, int times) {
  for (int i = 0; i < times; ++i) pane.press(key);
}

TEST_F(EditsE2e, InsertsAndDeletesInMidLineShowTheLineAfterEveryKey) {
  TmuxSession pane(fast_launch());
  ASSERT_TRUE(sign_on(pane, "へんしゅう"));

  pane.type("今週の回はよかった○end");
  ASSERT_TRUE(shows(pane, "今週の回はよかった○end"));
  press(pane, "Left", 8);
  pane.press("C-r");  // insert mode
  pane.type("本");
  ASSERT_TRUE(shows(pane, "今週の回は本よかった○end"));
  pane.type("当に");
  ASSERT_TRUE(shows(pane, "今週の回は本当によかった○end"));
  press(pane, "BSpace", 3);
  ASSERT_TRUE(shows(pane, "今週の回はよかった○end"));
  pane.type("x");
  ASSERT_TRUE(shows(pane, "今週の回はxよかった○end"));
  pane.press("BSpace");
  ASSERT_TRUE(shows(pane, "今週の回はよかった○end"));

  // A full row: what the insert pushes past column 80 goes on to row 24; a
  // wide character never starts in column 80.
  pane.press("C-u");
  const std::string wide = repeated(39, "あ");
  pane.type("a" + wide);
  ASSERT_TRUE(shows(pane, "a" + wide));
  pane.press("C-k");  // home
  pane.press("C-r");
  pane.type("x");
  ASSERT_TRUE(shows(pane, "xa" + wide));
  pane.type("y");
  ASSERT_TRUE(shows(pane, "xya" + repeated(38, "あ"), "あ"));
  press(pane, "BSpace", 2);
  ASSERT_TRUE(shows(pane, "a" + wide));
  pane.type("本");
  ASSERT_TRUE(shows(pane, "本a" + repeated(38, "あ"), "あ"));
  pane.press("BSpace");
  ASSERT_TRUE(shows(pane, "a" + wide));
}

// The key scripts `make bench` sets against their bound, as a user types
// them: a line thrown away, a typo rubbed out, a word put in five back, then
// word moves; and four backspaces in mid-line.
struct KeyScript {
  const char* what;
  std::vector<std::string> keys;  // "text:" literal text, else a tmux key name
  const char* line;
};

TEST_F(EditsE2e, TheBenchKeyScriptsLeaveTheRightLine) {
  const auto text = [](std::string_view t) { return "text:" + std::string(t); };
  const std::vector<std::string> words = {"C-n", "C-b", "C-b", "C-f", "C-f"};
  auto with = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const KeyScript scripts[] = {
      {"ASCII corrections",
       with({text("see you tomorrow"), "C-u", text("see you todya"), "BSpace", "BSpace", text("ay"), "Left",
             "Left", "Left", "Left", "Left", "C-r", text("late ")},
            words),
       "see you late today"},
      {"Japanese corrections",
       with({text("こんばんわ"), "C-u", text("今週の回はよかつ"), "BSpace", "BSpace", text("かった"), "Left",
             "Left", "Left", "Left", "C-r", text("本当に")},
            words),
       "今週の回は本当によかった"},
      {"four backspaces in mid-line",
       with({text("see you late today at the candy shop")},
            {"Left", "Left", "Left", "Left", "Left", "Left", "Left", "Left", "Left", "Left", "BSpace",
             "BSpace", "BSpace", "BSpace"}),
       "see you late today at candy shop"},
  };
  TmuxSession pane(fast_launch());
  ASSERT_TRUE(sign_on(pane, "かぎ"));
  for (const KeyScript& script : scripts) {
    SCOPED_TRACE(script.what);
    for (const std::string& key : script.keys) {
      if (key.rfind("text:", 0) == 0)
        pane.type(key.substr(5));
      else
        pane.press(key);
    }
    ASSERT_TRUE(shows(pane, script.line));
    pane.press("C-u");
    ASSERT_TRUE(shows(pane, ""));
  }
}

}  // namespace
}  // namespace rtconf::e2e
