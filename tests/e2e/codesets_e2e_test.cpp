// SPDX-License-Identifier: MIT
// The real program in GNU screen, in a Shift_JIS window, an EUC-JP window and
// a UTF-8 window that draws ambiguous characters two columns wide (cjkwidth),
// each with the program's locale to match. One session in each: sign-on with
// a handle of ○※α─│ and half-width katakana, /? and /U (the transcript
// scrolls), a resize. After every step screen's hardcopy of the window is
// compared cell by cell with the program's bytes replayed on the model
// terminal, and the model is checked for the handle where Shift-JIS puts it.

#include <locale.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "e2e/e2e_test.h"
#include "e2e/screen_image.h"
#include "encoding/codec.h"

namespace rtconf::e2e {
namespace {

struct Window {
  const char* name;
  const char* screen_encoding;  // screen's name for it
  const char* locale;           // the program's
  const char* charmap;          // localedef's name of the locale's codeset
  WindowCode code;
};

const Window windows[] = {
    {"ShiftJis", "SJIS", "ja_JP.SJIS", "SHIFT_JIS", {"CP932", true}},
    {"EucJp", "eucJP", "ja_JP.eucJP", "EUC-JP", {"EUC-JP-MS", true}},
    {"CjkWidth", "UTF-8", "C.UTF-8", "UTF-8", {"UTF-8", true}},
};

// Test names print the window, not its bytes.
void PrintTo(const Window& w, std::ostream* os) { *os << w.name; }

constexpr std::string_view odd_handle = "○※α─│ｶﾀｶﾅ";

bool screen_available() { return std::system("screen -v >/dev/null 2>&1") == 0; }

bool locale_available(const char* name) {
  locale_t l = newlocale(LC_ALL_MASK, name, nullptr);
  if (l == nullptr) return false;
  freelocale(l);
  return true;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// The lines of screen's set-up for the window. Bells make no message and no
// flash, which would cover the last row of the display; the session ends
// with its display rather than detach and live on.
std::string screen_rc(const Window& w, const std::string& log) {
  std::string rc =
      "startup_message off\nautodetach off\ndefscrollback 0\nvbell off\nbell_msg \"\"\nmsgwait 0\n";
  rc += std::string("defencoding ") + w.screen_encoding + "\n";
  rc += w.code.ambiguous_wide && std::string_view(w.code.iconv_name) == "UTF-8" ? "cjkwidth on\n"
                                                                                : "cjkwidth off\n";
  rc += "logfile " + log + "\nlogfile flush 0\ndeflog on\n";
  return rc;
}

class CodesetE2e : public E2eTestWithParam<Window> {
 protected:
  void SetUp() override {
    E2eTestWithParam<Window>::SetUp();
    if (IsSkipped()) return;
    if (!screen_available()) GTEST_SKIP() << "GNU screen is not installed (apt-get install screen)";
    if (!locale_available(GetParam().locale))
      GTEST_SKIP() << "the locale " << GetParam().locale << " is missing; as root: localedef -c -f "
                   << GetParam().charmap << " -i ja_JP " << GetParam().locale;
  }

  std::string log_path(TmuxSession& pane) const { return pane.directory() + "/program.log"; }

  // What the program wrote so far, as UTF-8.
  std::string written(TmuxSession& pane) {
    const std::string bytes = read_file(log_path(pane));
    if (std::string_view(GetParam().code.iconv_name) == "UTF-8") return bytes;
    return Codec("UTF-8", GetParam().code.iconv_name).convert(bytes).value_or("");
  }

  // Keys as a keyboard of the window's codeset sends them. Typed through the
  // display instead, screen 4.9 hands a Shift_JIS window JIS escape sequences.
  void type(TmuxSession& pane, std::string_view utf8) {
    if (std::string_view(GetParam().code.iconv_name) == "UTF-8") {
      pane.screen_stuff(utf8);
      return;
    }
    const std::optional<std::string> bytes = Codec(GetParam().code.iconv_name, "UTF-8").convert(utf8);
    ASSERT_TRUE(bytes.has_value());
    pane.screen_stuff(*bytes);
  }
  void type_line(TmuxSession& pane, std::string_view utf8) {
    type(pane, utf8);
    pane.screen_stuff("\r");
  }

  // The hardcopy has no attributes: the rules are read from the pane that
  // shows screen's display. tmux draws ambiguous characters narrow, so
  // behind a cjkwidth window its cells no longer line up with screen's.
  ::testing::AssertionResult rules_in_place(TmuxSession& pane) {
    if (std::string_view(GetParam().code.iconv_name) == "UTF-8") return ::testing::AssertionSuccess();
    return frame_intact(pane);
  }

  bool wait_for_output(TmuxSession& pane, std::string_view text, Duration bound = typing_bound) {
    return pane.wait_for([&] { return written(pane).find(text) != std::string::npos; }, bound);
  }

  // The program's bytes so far, replayed on the model terminal.
  testing::MiniTerminal& replayed(TmuxSession& pane) {
    replay_ = std::make_unique<testing::MiniTerminal>();
    replay(read_file(log_path(pane)), GetParam().code, *replay_);
    return *replay_;
  }
  std::unique_ptr<testing::MiniTerminal> replay_;

  std::string hardcopy(TmuxSession& pane) {
    const std::string path = pane.directory() + "/hardcopy";
    std::filesystem::remove(path);
    pane.screen_command({"hardcopy", path});
    pane.wait_for([&] { return std::filesystem::exists(path); }, quick_bound);
    return read_file(path);
  }

  // Once the program has been quiet a moment, the window must show exactly
  // what its bytes draw; screen may take a little longer than the log.
  ::testing::AssertionResult window_shows_output(TmuxSession& pane, int rows) {
    std::string log, expected, actual;
    auto log_changed = std::chrono::steady_clock::now();
    const bool same = pane.wait_for([&] {
      const std::string now = read_file(log_path(pane));
      if (now != log) {
        log = now;
        log_changed = std::chrono::steady_clock::now();
        return false;
      }
      if (std::chrono::steady_clock::now() - log_changed < 700ms) return false;
      auto term = std::make_unique<testing::MiniTerminal>();
      if (!replay(log, GetParam().code, *term)) return false;
      expected = hardcopy_of(*term, GetParam().code, rows);
      actual = hardcopy(pane);
      return actual == expected;
    });
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "hardcopy differs from the replayed output\n"
                                         << image_diff(expected, actual);
  }

  static std::string image_diff(const std::string& expected, const std::string& actual) {
    std::istringstream e(expected), a(actual);
    std::string out;
    for (int row = 1; e || a; ++row) {
      std::string el, al;
      std::getline(e, el);
      std::getline(a, al);
      if (el != al)
        out +=
            "row " + std::to_string(row) + "\n  model:  " + escaped(el) + "\n  screen: " + escaped(al) + "\n";
    }
    return out;
  }

  static std::string escaped(const std::string& image) {
    std::string out;
    char hex[5];
    for (unsigned char c : image) {
      if (c >= 0x20 && c < 0x7F) {
        out += static_cast<char>(c);
      } else {
        std::snprintf(hex, sizeof hex, "\\x%02X", c);
        out += hex;
      }
    }
    return out;
  }
};

std::string repeated(int times, std::string_view text) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// The column (1-based) where `text` starts on a row of the model, or 0.
int model_column(const testing::MiniTerminal& term, int row, std::string_view text) {
  std::string line;
  std::vector<int> columns;  // the column of each byte of `line`
  for (int c = 1; c <= 80; ++c) {
    const testing::TermCell& cell =
        term.cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(c - 1)];
    if (cell.right_half) continue;
    const std::string glyph = cell.glyph.empty() ? " " : cell.glyph;
    line += glyph;
    columns.insert(columns.end(), glyph.size(), c);
  }
  const std::size_t at = line.find(text);
  return at == std::string::npos ? 0 : columns[at];
}

TEST_P(CodesetE2e, TheWindowShowsWhatTheModelDoesCellByCell) {
  const Window& w = GetParam();
  Launch launch = fast_launch();
  launch.setup = std::string("export LC_ALL=") + w.locale;
  launch.screen_rc = screen_rc(w, "{dir}/program.log");
  TmuxSession pane(launch);
  ASSERT_TRUE(wait_for_output(pane, "------>", quick_bound)) << "no handle prompt";
  ASSERT_TRUE(window_shows_output(pane, 25)) << "at the handle prompt";

  type_line(pane, odd_handle);
  type_line(pane, "1");
  ASSERT_TRUE(wait_for_output(pane, start_notice));
  ASSERT_TRUE(window_shows_output(pane, 25)) << "after the sign-on";

  // Edits in mid-line move the tail with insert and delete character:
  // wide characters shifted by two, an ambiguous one, and a full row.
  type(pane, "今週の回はよかった○end");
  ASSERT_TRUE(window_shows_output(pane, 25)) << "a line typed";
  type(pane, repeated(8, "\x1b[D") + "\x12本当に");  // eight to the left, insert mode, three wide
  ASSERT_TRUE(window_shows_output(pane, 25)) << "wide characters put in";
  EXPECT_EQ(model_column(replayed(pane), 23, "本当によかった○end"), 11);
  type(pane,
       "\x08\x08\x08"
       "x\x08");
  ASSERT_TRUE(window_shows_output(pane, 25)) << "characters taken out";
  type(pane,
       "\x15"
       "a" +
           repeated(39, "あ") +
           "\x0b\x12"
           "xy");  // home, insert: the tail passes column 80
  ASSERT_TRUE(window_shows_output(pane, 25)) << "a full row pushed on";
  EXPECT_EQ(model_column(replayed(pane), 24, "あ"), 1);
  type(pane, "\x08\x08\x15");
  ASSERT_TRUE(window_shows_output(pane, 25)) << "the row taken back and cleared";

  type_line(pane, "/?");
  type_line(pane, "/U");
  // The user's line of the member list, in Shift-JIS columns: JOB, CH, ID
  // and HANDLE at 1, 6, 9 and 18, the handle's katakana after five
  // two-column characters.
  auto term = std::make_unique<testing::MiniTerminal>();
  int row = 0;
  ASSERT_TRUE(pane.wait_for([&] {
    term = std::make_unique<testing::MiniTerminal>();
    replay(read_file(log_path(pane)), w.code, *term);
    for (row = 1; row <= 22; ++row)
      if (model_column(*term, row, "50   1  ******** ") == 1 && model_column(*term, row, "ｶﾀｶﾅ") > 0)
        return true;
    return false;
  })) << "the member list never showed the user";
  EXPECT_EQ(model_column(*term, row, odd_handle), 18);
  EXPECT_EQ(model_column(*term, row, "ｶﾀｶﾅ"), 28);
  ASSERT_TRUE(window_shows_output(pane, 25)) << "after /? and /U";
  EXPECT_TRUE(rules_in_place(pane));
  term = std::make_unique<testing::MiniTerminal>();
  replay(read_file(log_path(pane)), w.code, *term);
  EXPECT_GT(term->scrolls, 0) << "the transcript never scrolled";

  pane.resize(90, 28);
  ASSERT_TRUE(window_shows_output(pane, 28)) << "after a resize to 90 x 28";
  EXPECT_TRUE(rules_in_place(pane));

  type(pane, "\x03");
  ASSERT_TRUE(wait_for_output(pane, break_prompt));
  // Keys typed in the short rest after the prompt are dropped: press until one is taken.
  ASSERT_TRUE(pane.wait_for([&] {
    type(pane, "x");
    return static_cast<bool>(pane.wait_for_exit(300ms));
  })) << "the break key's prompt took no key";
  EXPECT_EQ(pane.exit_status(), 0);
}

INSTANTIATE_TEST_SUITE_P(Windows, CodesetE2e, ::testing::ValuesIn(windows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rtconf::e2e
