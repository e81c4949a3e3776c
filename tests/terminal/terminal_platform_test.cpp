// SPDX-License-Identifier: MIT
// The real platform over a pseudo-terminal, with a clock the test moves:
// the lone-ESC time-out and the break key inside the two kinds of pause.
// No signal handlers are installed here: those tests fork (session test).

#include "terminal/terminal_platform.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "terminal/pty_child.h"
#include "terminal/raw_mode.h"
#include "terminal/raw_pty_test.h"

namespace rtconf {
namespace {

using testing::Pty;
using Clock = TerminalPlatform::Clock;

// Moves `step` at every reading and, once a moment has been passed, types
// what was planned for it: the user typing while the program waits.
struct ScriptedClock {
  struct Typing {
    Clock::duration at;
    std::string bytes;
    bool done = false;
  };
  const Pty* pty = nullptr;
  Clock::duration step{};
  std::vector<Typing> typing;
  Clock::time_point now{};

  Clock::time_point read() {
    now += step;
    for (Typing& t : typing)
      if (!t.done && now.time_since_epoch() >= t.at) {
        testing::pty_type(*pty, t.bytes);
        t.done = true;
      }
    return now;
  }
};

class TerminalPlatformTest : public testing::RawPtyTest {
 protected:
  TerminalPlatform platform_with(ScriptedClock& clock) {
    clock.pty = &pty;
    return TerminalPlatform(session, [&clock] { return clock.read(); });
  }

  // What the platform wrote to the terminal so far.
  std::string written() { return testing::read_available(pty); }
};

TEST_F(TerminalPlatformTest, ALoneEscapeTimesOutSoTheNextKeyIsNotTakenAsAltKey) {
  using namespace std::chrono_literals;
  // The ESC is read at 100 ms; "a" comes at 150 ms, after the last byte but
  // within the time-out, and is read only once the ESC has timed out.
  ScriptedClock clock{nullptr, 100ms, {{150ms, "a"}}};
  TerminalPlatform platform = platform_with(clock);
  testing::pty_type(pty, "\x1b");
  Key key;
  ASSERT_TRUE(platform.read_key(key));
  EXPECT_EQ(key, Key{'a'});
  // The bell goes out before the program waits for the next key.
  std::string shown;
  std::thread typist([&] {
    testing::read_until(pty, shown, "\a");
    testing::pty_type(pty, "b");
  });
  ASSERT_TRUE(platform.read_key(key));
  typist.join();
  EXPECT_EQ(key, Key{'b'});
  EXPECT_EQ(shown + written(), "\a") << "the lone ESC is refused with one beep";
}

// A live room's bells come as fast as its packets: those closer together
// than the spacing ring once. Alone (no spacing) every wait may ring.
TEST_F(TerminalPlatformTest, BellsCloserThanTheSpacingRingOnce) {
  using namespace std::chrono_literals;
  for (const auto spacing : {0ms, 200ms}) {
    ScriptedClock clock;
    TerminalSettings settings;
    settings.bell_spacing = spacing;
    TerminalPlatform platform(
        session, [&clock] { return clock.read(); }, settings);
    std::string rung;
    for (const auto at : {0ms, 1ms, 150ms, 201ms, 250ms, 401ms}) {
      clock.now = Clock::time_point(at);
      platform.beep();
      platform.show_last_updates();
      rung += written();
    }
    EXPECT_EQ(rung, spacing == 0ms ? "\a\a\a\a\a\a" : "\a\a\a") << spacing.count() << " ms";
  }
}

struct PauseCase {
  const char* name;
  bool (*wait)(TerminalPlatform&);
};

void PrintTo(const PauseCase& c, std::ostream* out) { *out << c.name; }

class PauseTest : public TerminalPlatformTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(PauseTest, TheBreakKeyTypedDuringThePauseEndsIt) {
  using namespace std::chrono_literals;
  // Ctrl+C comes at the first reading, once the pause has begun.
  ScriptedClock clock{nullptr, 10us, {{10us, "\x03"}}};
  TerminalPlatform platform = platform_with(clock);
  EXPECT_TRUE(GetParam().wait(platform));
}

TEST_P(PauseTest, WithoutTheBreakKeyThePauseRunsOut) {
  using namespace std::chrono_literals;
  ScriptedClock clock{nullptr, 100ms, {{10s, "x"}}};
  TerminalPlatform platform = platform_with(clock);
  testing::pty_type(pty, "z");  // an ordinary key waits for the line input
  EXPECT_FALSE(GetParam().wait(platform));
  Key key;
  ASSERT_TRUE(platform.read_key(key));
  EXPECT_EQ(key, Key{'z'});
}

INSTANTIATE_TEST_SUITE_P(
    Pauses, PauseTest,
    ::testing::Values(PauseCase{"CharacterPause", [](TerminalPlatform& p) { return p.pause(1000); }},
                      PauseCase{"LinePause", [](TerminalPlatform& p) { return p.wait_clock_tick(); }}),
    [](const ::testing::TestParamInfo<PauseCase>& info) { return info.param.name; });

}  // namespace
}  // namespace rtconf
