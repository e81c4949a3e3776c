// SPDX-License-Identifier: MIT
// The real platform over a pseudo-terminal: what a flood of typed or pasted
// bytes does to the key queue, the bell and the break key.

#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <ostream>
#include <string>
#include <thread>

#include "screen/console.h"
#include "screen/line_input.h"
#include "terminal/fd_io.h"
#include "terminal/pty_child.h"
#include "terminal/raw_mode.h"
#include "terminal/raw_pty_test.h"
#include "terminal/terminal_platform.h"

namespace rtconf {
namespace {

using testing::occurrences;

// The platform with a screen whose cursor stands in the input row, as the
// line input starts there.
struct InputRow {
  explicit InputRow(TerminalSession& session) : platform(session) {
    platform.start();
    console.platform = &platform;
    console_locate(console, 23, 1);
  }
  TerminalPlatform platform;
  Console console;
};

class TypeAheadTest : public testing::RawPtyTest {
 protected:
  // Bytes typed and not yet read by the program.
  int unread() const {
    int n = 0;
    ioctl(pty.slave, FIONREAD, &n);
    return n;
  }

  // Types `bytes` (less than the terminal's 4 KB input buffer) and lets the
  // platform read them, once they have all come through, without taking a key.
  void type_and_absorb(TerminalPlatform& platform, const std::string& bytes) {
    ASSERT_LT(bytes.size(), 4096u);
    testing::pty_type(pty, bytes);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (unread() < static_cast<int>(bytes.size()) && std::chrono::steady_clock::now() < give_up)
      std::this_thread::yield();
    platform.key_waiting();  // one read takes them all
    ASSERT_EQ(unread(), 0);
  }
};

TEST_F(TypeAheadTest, KeysPastTheBoundAreDroppedWithOneBell) {
  TerminalPlatform platform(session);
  type_and_absorb(platform, std::string(3 * typeahead_limit, 'a'));
  std::size_t keys = 0;
  Key key;
  while (platform.key_waiting() && platform.read_key(key)) ++keys;
  EXPECT_EQ(keys, typeahead_limit);
  platform.pause(1);  // an owed bell goes out before the program next waits
  EXPECT_EQ(occurrences(testing::read_available(pty), "\a"), 1);
}

TEST_F(TypeAheadTest, TheBreakKeyActsBehindAFullQueue) {
  TerminalPlatform platform(session);
  type_and_absorb(platform, std::string(2 * typeahead_limit, 'a') + "\x03");
  EXPECT_TRUE(platform.pause(1));
  EXPECT_FALSE(platform.pause(1));  // taken once
  Key key;
  ASSERT_TRUE(platform.read_key(key));
  EXPECT_EQ(key, (Key{'a', 0}));  // the queue itself is left for the break sequence to discard
}

TEST_F(TypeAheadTest, TheBreakKeyComesFirstFromTheQueue) {
  TerminalPlatform platform(session);
  type_and_absorb(platform, "ab\x03");
  Key key;
  ASSERT_TRUE(platform.read_key(key));
  EXPECT_EQ(key, control_key(keys::break_key));
}

// A paste of 1 MiB into the input row: the line fills at 255 bytes, the rest is
// refused with one bell, the line is drawn once for the burst, and the break
// key typed after it still ends the input.
TEST_F(TypeAheadTest, APasteIntoTheInputRowRingsOnceAndTheBreakKeyStillActs) {
  InputRow row(session);
  Console& console = row.console;
  std::thread typist([&] { testing::pty_type(pty, std::string(1024 * 1024, 'a') + "\x03"); });
  std::string shown;
  std::thread screen([&] {
    // Reads what the program writes; once the break shows its prompt,
    // hangs up, which ends the program as a hang-up from there.
    const std::string prompt = "\xE4\xBD\x95\xE3\x81\x8B";  // 何か
    char buffer[4096];
    for (;;) {
      const ssize_t n = read(pty.master, buffer, sizeof buffer);
      if (n <= 0) return;
      shown.append(buffer, static_cast<std::size_t>(n));
      if (shown.find(prompt) != std::string::npos) break;
    }
    close(pty.master);
    pty.master = -1;
  });
  bool ended = false;
  try {
    console_read_line(console, "");
  } catch (const ProgramEnded&) {
    ended = true;
  }
  screen.join();
  typist.join();
  EXPECT_TRUE(ended);
  EXPECT_NE(shown.find("\xE4\xBD\x95\xE3\x81\x8B"), std::string::npos) << "the break did not act";
  // One burst, one bell in the best case; a busy machine may see the paste
  // come in a few parts, each its own burst, but never one bell and redraw
  // per read.
  RecordProperty("bells", occurrences(shown, "\a"));
  EXPECT_LE(occurrences(shown, "\a"), 16);
  EXPECT_LT(shown.size(), 16000u) << "the line was drawn for every key";
}

struct RefusedKeyCase {
  const char* name;
  std::string typed;     // one write: text, then a key the line input refuses
  std::string expected;  // the text as the terminal must show it, before Enter
  std::size_t sent;      // the Shift-JIS bytes of that text
};

void PrintTo(const RefusedKeyCase& c, std::ostream* os) { *os << c.name; }

class RefusedKeyTest : public TypeAheadTest, public ::testing::WithParamInterface<RefusedKeyCase> {};

// Text followed by a refused key in the same read is drawn at once, and
// what Enter then sends is the text that was on the screen.
TEST_P(RefusedKeyTest, TheTextBeforeItIsDrawnBeforeEnterSendsIt) {
  InputRow row(session);
  Console& console = row.console;
  testing::pty_type(pty, GetParam().typed);
  bool drawn = false;
  std::thread screen([&] {
    std::string shown;
    drawn = testing::read_until(pty, shown, GetParam().expected);
    testing::pty_type(pty, "\r");
  });
  const Text line = console_read_line(console, "");
  screen.join();
  EXPECT_TRUE(drawn) << "the text was not on the screen when Enter came";
  EXPECT_EQ(line.size(), GetParam().sent);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, RefusedKeyTest,
    ::testing::Values(RefusedKeyCase{"AnEmojiAfterKana", "こんにちは😀", "こんにちは", 10},
                      RefusedKeyCase{"AFocusReport", "abc\x1b[I", "abc", 3},
                      RefusedKeyCase{"AMouseReport", "abc\x1b[<0;10;5M", "abc", 3}),
    [](const ::testing::TestParamInfo<RefusedKeyCase>& info) { return info.param.name; });

struct BellCase {
  const char* name;
  std::string typed;  // one write at the input row
};

void PrintTo(const BellCase& c, std::ostream* os) { *os << c.name; }

class BellBurstTest : public TypeAheadTest, public ::testing::WithParamInterface<BellCase> {};

// Refusals of one burst, whichever part refuses them (the key decoder, the
// full queue, the line input), ring one bell.
TEST_P(BellBurstTest, RingsOneBell) {
  InputRow row(session);
  Console& console = row.console;
  testing::pty_type(pty, GetParam().typed);  // one read, once the line input asks for a key
  std::string shown;
  std::thread screen([&] {
    testing::read_until(pty, shown, "\a");
    testing::pty_type(pty, "\r");
  });
  console_read_line(console, "");
  screen.join();
  shown += testing::read_available(pty);
  EXPECT_EQ(occurrences(shown, "\a"), 1) << ::testing::PrintToString(shown);
}

INSTANTIATE_TEST_SUITE_P(Bursts, BellBurstTest,
                         ::testing::Values(BellCase{"UnfinishedSequenceThenCan", "\x1b[1\x18"},
                                           BellCase{"EscapeThenCtrlA", "\x1b\x01"},
                                           BellCase{"ThreeThousandCtrlA", std::string(3000, '\x01')}),
                         [](const ::testing::TestParamInfo<BellCase>& info) { return info.param.name; });

}  // namespace
}  // namespace rtconf
