// SPDX-License-Identifier: MIT
#pragma once
// The platform of the real program: the keyboard and screen of the terminal
// on standard input and output, the system clock, sleeps.

#include <time.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

#include "encoding/codeset.h"
#include "screen/platform.h"
#include "terminal/key_decoder.h"
#include "terminal/log_file.h"
#include "terminal/renderer.h"
#include "terminal/terminal_session.h"
#include "terminal/terminal_settings.h"

namespace rtconf {

// How long a lone ESC waits for the rest of an escape sequence.
constexpr auto escape_timeout = std::chrono::milliseconds(100);

// Keys held typed ahead, as a keyboard buffer holds them: a few lines' worth.
// Past it keys are dropped with one beep, so a huge paste costs neither
// memory nor time.
constexpr std::size_t typeahead_limit = 1024;

class TerminalPlatform final : public Platform {
 public:
  using Clock = std::chrono::steady_clock;

  // Runs on an open session, which it undoes and applies again around a
  // stop. `now` is the clock that pauses and the escape time-out go by.
  explicit TerminalPlatform(TerminalSession& session, std::function<Clock::time_point()> now = Clock::now,
                            const TerminalSettings& settings = {});

  // Takes the screen as the session set it up: blank. Starts the log.
  void start();
  // Ends the log: why the rest of the conference is not in it, or empty.
  std::string finish_log() { return log_finish(log_); }

  bool read_key(Key& key) override;
  bool key_waiting() override;
  void discard_typeahead() override;
  ClockReading read_clock() override;
  bool pause(int units) override;
  bool wait_clock_tick() override;
  void beep() override;
  void present(const Console& console) override;
  void record_line(std::string_view line) override;
  void watch_input(int fd, std::function<void()> ready) override;
  // Draws the updates that came after the last wait: the program's last.
  void show_last_updates();

 private:
  bool wait_for_input(std::optional<Clock::time_point> deadline);
  bool wait_for_input_within(const timespec* timeout);
  void poll_input();
  void show_before_waiting();
  void read_input();
  void end_input();
  void enqueue(const KeyEvents& events);
  KeyEvent take_typed_ahead();
  bool take_break_key();
  bool sleep_until(Clock::time_point deadline);
  std::optional<Clock::time_point> escape_deadline() const;
  void settle_escape();
  void let_signals_in(std::chrono::nanoseconds wait);
  void handle_signals();
  void suspend();
  void resume();
  void repaint();
  bool take_terminal_again(SessionStep first);
  void show_whole_screen();
  void flush();
  void send(std::string_view bytes);
  void wait_for_output();

  TerminalSession& session_;
  std::function<Clock::time_point()> now_;
  int in_fd_;
  int out_fd_;
  TerminalSettings settings_;
  LogFile log_;
  KeyDecoder decoder_;
  Renderer renderer_;
  std::deque<KeyEvent> typeahead_;  // keys read but not yet asked for, at most typeahead_limit
  bool break_typed_ = false;        // the break key came: it acts before the keys typed ahead
  bool overflowing_ = false;        // keys were dropped since the queue last ran empty
  bool bell_owed_ = false;          // a beep to send with the next output or before the next wait
  Clock::time_point last_input_{};  // when the last bytes came, to time out a lone ESC
  bool input_ended_ = false;        // standard input closed: nothing more will come
  bool suspend_typed_ = false;      // Ctrl+Z came: stop as SIGTSTP would
  bool too_small_ = false;          // the terminal shrank below 80 x 24: the screen waits
  bool output_lost_ = false;        // the terminal is gone: stop writing
  bool sending_ = false;            // inside send: a repaint waits until it is done
  bool redraw_owed_ = false;        // a repaint came while sending: drawn right after
  // When a bell last went out, for the spacing of bells.
  std::optional<Clock::time_point> last_bell_;
  // A copy of the model as of the last update, drawn at the next wait and
  // for repaints: the program's last updates are drawn after its model is gone.
  Console model_;
  bool model_known_ = false;
  int updates_undrawn_ = 0;  // updates noted since the screen was last drawn
  // Waited on beside the keys (a live room's socket), or -1.
  int watched_fd_ = -1;
  std::function<void()> watched_ready_;
};

}  // namespace rtconf
