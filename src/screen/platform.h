// SPDX-License-Identifier: MIT
#pragma once
// The one seam between the program and the world: keys, the clock, pauses,
// the beep and the screen. The real terminal implements it in src/terminal;
// tests and rtconf-sim use VirtualPlatform.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string_view>

#include "services/clock.h"

namespace rtconf {

struct Console;

// One key as the line input sees it: a control code, a one-byte character, or
// a two-byte Shift-JIS character (trail != 0).
struct Key {
  std::uint8_t lead = 0;
  std::uint8_t trail = 0;

  constexpr bool is_double() const { return trail != 0; }
  constexpr bool is_control() const { return trail == 0 && (lead < 0x20 || lead == 0x7F); }
  friend constexpr bool operator==(Key, Key) = default;
};

constexpr Key control_key(std::uint8_t code) { return Key{code, 0}; }

// Control codes of the line input. Home, End and Insert are the codes of
// Ctrl+K, Ctrl+N and Ctrl+R, so those keys do the same.
namespace keys {
inline constexpr std::uint8_t ctrl_b = 0x02, break_key = 0x03, ctrl_e = 0x05, ctrl_f = 0x06, backspace = 0x08,
                              tab = 0x09, line_feed = 0x0A, home = 0x0B, enter = 0x0D, end = 0x0E,
                              insert = 0x12, ctrl_t = 0x14, ctrl_u = 0x15, right = 0x1C, left = 0x1D,
                              up = 0x1E, down = 0x1F, del = 0x7F;
}  // namespace keys

// How a run ended; thrown as an exception from wherever the end happens, so
// that the flow, which never returns, unwinds to whoever started the run.
// `normal` is the program's own end: the closing ceremony or /E.
enum class EndReason { normal, break_key, input_ended, signal };

struct ProgramEnded {
  EndReason reason;
  int signal = 0;  // the signal number, for EndReason::signal
};

// One pause unit. The printer asks for 50 * k + 1 units per character, k from
// 0 to 7, about 176 on average: some 32 ms a character, a quick typist.
constexpr auto pause_unit = std::chrono::microseconds(180);
// The clock reads in hundredths of a second.
constexpr auto clock_tick = std::chrono::milliseconds(10);

// How long a pause of `units` lasts, and a tick of the clock is waited for,
// at `speed` (2: twice as fast).
inline std::chrono::nanoseconds pause_length(int units, double speed) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(units * pause_unit / speed);
}
inline std::chrono::nanoseconds tick_length(double speed) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(clock_tick / speed);
}

class Platform {
 public:
  virtual ~Platform() = default;

  // The next key; false when no more input will ever come.
  virtual bool read_key(Key& key) = 0;
  // Another key is already at hand (typed ahead, pasted), so the line input
  // shows the line once for the whole burst.
  virtual bool key_waiting() { return false; }
  // Drops keys typed ahead (the break sequence does this).
  virtual void discard_typeahead() = 0;
  virtual ClockReading read_clock() = 0;
  // Idles for `units` pause units. Returns true when the break key was
  // pressed meanwhile.
  virtual bool pause(int units) = 0;
  // Waits until the clock reading changes. Returns true on the break key.
  virtual bool wait_clock_tick() = 0;
  virtual void beep() = 0;
  // Shows what changed in the console since the last call (console.damage).
  virtual void present(const Console& console) = 0;
  // One finished transcript line as the user saw it (Shift-JIS), for a log
  // of the conference; platforms that keep none ignore it.
  virtual void record_line(std::string_view /*line*/) {}
  // Also waits on `fd` from now on: whenever it has input or hangs up while
  // a read or a pause waits, `ready` runs there (and may end the run by
  // throwing ProgramEnded, or an error to be said once the terminal is
  // restored). A fd of -1 watches nothing again. A member of a live room
  // gets its screen so.
  virtual void watch_input(int /*fd*/, std::function<void()> /*ready*/) {}
};

}  // namespace rtconf
