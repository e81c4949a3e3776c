// SPDX-License-Identifier: MIT
#include "terminal/terminal_platform.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <stdexcept>
#include <string>
#include <utility>

#include "messages/catalogue.h"
#include "screen/console.h"
#include "terminal/fd_io.h"
#include "terminal/raw_mode.h"
#include "terminal/screen_modes.h"
#include "terminal/signals.h"

namespace rtconf {

namespace {

timespec to_timespec(std::chrono::nanoseconds d) {
  if (d < std::chrono::nanoseconds::zero()) d = std::chrono::nanoseconds::zero();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(d);
  return timespec{static_cast<time_t>(seconds.count()), static_cast<long>((d - seconds).count())};
}

bool same_reading(const ClockReading& a, const ClockReading& b) {
  return a.hundredths == b.hundredths && a.day == b.day && a.month == b.month && a.year == b.year;
}

// Updates drawn as one at most, when no wait comes between them.
constexpr int most_updates_undrawn = 16;

// Ctrl+Z: a key of the terminal, not of the line input, which never sees it.
constexpr KeyEvent suspend_key{false, control_key(0x1A)};

// One part of the advice to a row, since autowrap is off and the window may
// be narrow.
std::string too_small_notice(const winsize& size) {
  std::string notice = "\x1b[0m\x1b[H\x1b[2Jrtconf: ";
  const std::array<std::string, 4> parts = size_advice(size.ws_col, size.ws_row);
  for (std::size_t i = 0; i < parts.size(); ++i) notice += (i == 0 ? "" : "\r\n") + parts[i];
  return in_locale_encoding(notice);
}

}  // namespace

TerminalPlatform::TerminalPlatform(TerminalSession& session, std::function<Clock::time_point()> now,
                                   const TerminalSettings& settings)
    : session_(session),
      now_(std::move(now)),
      in_fd_(session.in_fd),
      out_fd_(session.out_fd),
      settings_(settings),
      decoder_(make_key_decoder(session.codeset, erase_byte(session.raw), settings.up_and_down)),
      renderer_(make_renderer(session.codeset)) {
  tzset();
  log_start(log_, settings.log_fd);
}

void TerminalPlatform::start() {
  render_forget(renderer_);
  log_write_header(log_, read_clock(), settings_.replay_command);
}

bool TerminalPlatform::read_key(Key& key) {
  for (;;) {
    // Keys behind the queue may hold the break key, and a signal acts now.
    poll_input();
    settle_escape();
    if (take_break_key()) {
      key = control_key(keys::break_key);
      return true;
    }
    if (!typeahead_.empty()) {
      const KeyEvent event = take_typed_ahead();
      if (event.refused) {
        beep();
        continue;
      }
      key = event.key;
      return true;
    }
    if (input_ended_) return false;
    show_before_waiting();
    wait_for_input(escape_deadline());
    settle_escape();
  }
}

// A refused key waiting is no key: it only rings, so the text typed before
// it is drawn now rather than when the next real key comes.
bool TerminalPlatform::key_waiting() {
  if (typeahead_.empty() && !break_typed_) poll_input();
  while (!typeahead_.empty() && typeahead_.front().refused) {
    take_typed_ahead();
    beep();
  }
  return !typeahead_.empty() || break_typed_;
}

// The queue, once it runs empty, takes keys again and may ring for the
// next flood.
KeyEvent TerminalPlatform::take_typed_ahead() {
  const KeyEvent event = typeahead_.front();
  typeahead_.pop_front();
  if (typeahead_.empty()) overflowing_ = false;
  return event;
}

void TerminalPlatform::discard_typeahead() {
  typeahead_.clear();
  break_typed_ = false;
  overflowing_ = false;
  decoder_reset(decoder_);
  if (!input_ended_) tcflush(in_fd_, TCIFLUSH);
}

ClockReading TerminalPlatform::read_clock() { return system_clock_reading(); }

bool TerminalPlatform::pause(int units) {
  return sleep_until(now_() +
                     std::chrono::duration_cast<Clock::duration>(pause_length(units, settings_.speed)));
}

bool TerminalPlatform::wait_clock_tick() {
  using namespace std::chrono;
  if (settings_.speed != 1) {
    // Faster or slower typing stretches the tick too, whatever the clock says.
    return sleep_until(now_() + duration_cast<Clock::duration>(tick_length(settings_.speed)));
  }
  const ClockReading start = read_clock();
  for (;;) {
    // Sleep to just past the next hundredth of the system clock.
    const auto since_epoch = system_clock::now().time_since_epoch();
    const auto to_tick = clock_tick - since_epoch % clock_tick + microseconds(100);
    if (sleep_until(now_() + to_tick)) return true;
    if (!same_reading(read_clock(), start)) return false;
  }
}

// Beeps that come together (refused keys of one paste, a refused sequence
// and the key the line input then refuses) ring once: the bell goes out
// with the next output, or before the program next waits.
void TerminalPlatform::beep() {
  if (!settings_.quiet) bell_owed_ = true;
}

// The screen is drawn before each wait, from the model as it then is:
// updates with no wait between them reach the terminal as one, and the
// cursor is placed once, where the model has it.
void TerminalPlatform::show_before_waiting() {
  updates_undrawn_ = 0;
  if (model_known_ && !too_small_ && !output_lost_) render_cells(renderer_, model_);
  if (bell_owed_ || !renderer_.out.empty()) flush();
}

void TerminalPlatform::show_last_updates() {
  if (!sending_) show_before_waiting();
}

void TerminalPlatform::present(const Console& console) {
  model_.cells = console.cells;
  model_.row = console.row;
  model_.column = console.column;
  model_.ruled_rows = console.ruled_rows;
  model_known_ = true;
  if (too_small_ || output_lost_) return;
  render_note(renderer_, console);
  // A program that writes on without waiting still gets its screen out,
  // and meets the signals that come while the terminal takes no more. An
  // owed bell goes out with the update it came with.
  if (++updates_undrawn_ >= most_updates_undrawn || bell_owed_) show_before_waiting();
}

void TerminalPlatform::record_line(std::string_view line) { log_write_line(log_, line); }

void TerminalPlatform::watch_input(int fd, std::function<void()> ready) {
  watched_fd_ = fd;
  watched_ready_ = std::move(ready);
}

// Reads what has come already and acts on pending signals, without waiting.
void TerminalPlatform::poll_input() {
  const timespec no_wait{};
  if (!input_ended_) wait_for_input_within(&no_wait);
}

// Waits until input comes, a signal arrives, or the deadline passes (never
// with no deadline); reads what came. False when the deadline passed.
bool TerminalPlatform::wait_for_input(std::optional<Clock::time_point> deadline) {
  if (!deadline) return wait_for_input_within(nullptr);
  const timespec timeout = to_timespec(*deadline - now_());
  return wait_for_input_within(&timeout);
}

// The watched descriptor's turn comes last, once the keys that came with
// it are queued and the signals have acted: what it runs may end the run.
bool TerminalPlatform::wait_for_input_within(const timespec* timeout) {
  pollfd fds[2] = {{input_ended_ ? -1 : in_fd_, POLLIN, 0}, {watched_fd_, POLLIN, 0}};
  const int ready = ppoll(fds, watched_fd_ < 0 ? 1 : 2, timeout, signals_wait_mask());
  if (ready < 0 && errno != EINTR) end_input();  // cannot wait on this input: never spin on it
  if (ready > 0 && (fds[0].revents & POLLIN)) {
    read_input();
  } else if (ready > 0 && fds[0].revents) {
    end_input();  // hang-up or error without data
  }
  // A wait that finds input ready returns without letting in the signals
  // that came meanwhile: they are let in now, or input that is always ready
  // (a room that floods its member) would hold them off for good.
  if (ready > 0) let_signals_in(std::chrono::nanoseconds::zero());
  handle_signals();
  if (ready > 0 && fds[1].revents) watched_ready_();
  return ready != 0;
}

void TerminalPlatform::read_input() {
  std::array<std::uint8_t, 4096> buffer;
  const ssize_t n = read(in_fd_, buffer.data(), buffer.size());
  if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
    end_input();
    return;
  }
  last_input_ = now_();
  for (ssize_t i = 0; i < n; ++i) enqueue(decoder_feed(decoder_, buffer[i]));
}

// A signal that came with the end of input must not be lost by ending
// without waiting again: a hang-up reaches a session leader as SIGHUP just
// after its reads see the end.
void TerminalPlatform::end_input() {
  input_ended_ = true;
  enqueue(decoder_timeout(decoder_));
  let_signals_in(session_.hangup_signalled ? std::chrono::nanoseconds(std::chrono::seconds(1))
                                           : std::chrono::nanoseconds::zero());
}

// Waits up to `wait` with the polite signals let through, for their
// handlers to run.
void TerminalPlatform::let_signals_in(std::chrono::nanoseconds wait) {
  const timespec timeout = to_timespec(wait);
  ppoll(nullptr, 0, &timeout, signals_wait_mask());
}

// The break key is never dropped and is found without a search; any other
// key past the limit is dropped, with one beep for the flood.
void TerminalPlatform::enqueue(const KeyEvents& events) {
  const KeyEvent break_key{false, control_key(keys::break_key)};
  for (const KeyEvent& e : events) {
    if (e == suspend_key && session_job_control(session_)) {
      suspend_typed_ = true;
    } else if (e == break_key) {
      break_typed_ = true;
    } else if (typeahead_.size() < typeahead_limit) {
      typeahead_.push_back(e);
    } else if (!overflowing_) {
      overflowing_ = true;
      beep();
    }
  }
}

// The break key acts at once, even among keys typed ahead for the next line.
bool TerminalPlatform::take_break_key() {
  if (!break_typed_) return false;
  break_typed_ = false;
  return true;
}

// Sleeps until the deadline, still reading keys. True when the break key was
// pressed.
bool TerminalPlatform::sleep_until(Clock::time_point deadline) {
  // Nobody can see the screen or type any more (the terminal hung up while
  // SIGHUP was ignored; in raw mode no key ends the input): end now rather
  // than type out to nobody.
  for (;;) {
    if (take_break_key()) return true;
    if (input_ended_) throw ProgramEnded{EndReason::input_ended};
    if (now_() >= deadline) return false;
    show_before_waiting();
    wait_for_input(std::min(deadline, escape_deadline().value_or(deadline)));
    settle_escape();
  }
}

// An unfinished escape sequence waits this long after the last byte came.
std::optional<TerminalPlatform::Clock::time_point> TerminalPlatform::escape_deadline() const {
  if (!decoder_pending(decoder_)) return std::nullopt;
  return last_input_ + escape_timeout;
}

void TerminalPlatform::settle_escape() {
  if (decoder_pending(decoder_) && now_() >= last_input_ + escape_timeout) enqueue(decoder_timeout(decoder_));
}

void TerminalPlatform::handle_signals() {
  if (int signo = signals_termination()) throw ProgramEnded{EndReason::signal, signo};
  const bool typed = std::exchange(suspend_typed_, false);
  if (signals_take_stop() || typed) suspend();
  // A continue or a resize sets the screen up again: not in the middle of
  // the bytes under way, which may end inside an escape sequence.
  if (sending_) return;
  if (signals_take_continue()) resume();
  if (signals_take_resize()) repaint();
}

// Hands the terminal back as at the end, stops, and takes it again.
void TerminalPlatform::suspend() {
  session_undo_from(session_, SessionStep::raw_mode);
  stop_self();
  resume();
}

// Back from a stop, where the shell may have set its own modes and drawn on
// the screen: our modes and the set-up again, and the screen once.
void TerminalPlatform::resume() {
  if (take_terminal_again(SessionStep::raw_mode)) show_whole_screen();
}

// After a resize the terminal may have reset the scrolling region.
void TerminalPlatform::repaint() {
  if (take_terminal_again(SessionStep::screen_set_up)) show_whole_screen();
}

// False when the terminal has gone meanwhile (hung up): nothing to show on.
// Any other failure ends the program: it cannot run on a cooked terminal.
bool TerminalPlatform::take_terminal_again(SessionStep first) {
  if (output_lost_) return false;
  std::string error;
  if (session_reapply(session_, first, error)) return true;
  if (errno != EIO) throw std::runtime_error(error);
  output_lost_ = true;
  return false;
}

// Draws the model on the screen just set up if the terminal is large
// enough; otherwise keeps the model going and says what size is needed.
void TerminalPlatform::show_whole_screen() {
  if (sending_) {
    redraw_owed_ = true;  // after the bytes under way, or they would cut into the repaint
    return;
  }
  winsize size{};
  if (ioctl(out_fd_, TIOCGWINSZ, &size) == 0 && (size.ws_col < needed_columns || size.ws_row < needed_rows)) {
    too_small_ = true;
    send(too_small_notice(size));
    return;
  }
  too_small_ = false;
  if (model_known_)
    render_redraw(renderer_, model_);
  else
    render_forget(renderer_);
  flush();
}

void TerminalPlatform::flush() {
  if (std::exchange(bell_owed_, false) && (!last_bell_ || now_() - *last_bell_ >= settings_.bell_spacing)) {
    renderer_.out.insert(0, 1, '\a');
    last_bell_ = now_();
  }
  send(renderer_.out);  // nothing renders meanwhile: a repaint waits for it
  renderer_.out.clear();
  if (redraw_owed_ && !sending_) {
    redraw_owed_ = false;
    show_whole_screen();
  }
}

// Writes all of `bytes`. While the terminal takes no more (Ctrl+S, a frozen
// connection) keys are still read and signals act: a termination ends the
// program from here, a stop stops it.
void TerminalPlatform::send(std::string_view bytes) {
  sending_ = true;
  while (!bytes.empty() && !output_lost_) {
    const ssize_t n = write(out_fd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EAGAIN) {
      wait_for_output();
    } else if (n < 0 && errno != EINTR) {
      output_lost_ = true;
    }
  }
  sending_ = false;
}

// The watched descriptor waits meanwhile: what it runs draws, and drawing
// must not begin inside the bytes under way. A room bounds what it sends a
// member whose terminal is stalled and repaints it later.
void TerminalPlatform::wait_for_output() {
  handle_signals();  // one that came while the terminal was set up again
  pollfd fds[2] = {{out_fd_, POLLOUT, 0}, {input_ended_ ? -1 : in_fd_, POLLIN, 0}};
  const int ready = ppoll(fds, 2, nullptr, signals_wait_mask());
  if (ready > 0 && (fds[1].revents & POLLIN))
    read_input();
  else if (ready > 0 && fds[1].revents)
    end_input();
  if (ready > 0 && (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL))) output_lost_ = true;
  if (ready < 0 && errno != EINTR) output_lost_ = true;  // cannot wait on it: never spin
  handle_signals();                                      // a termination ends the program from here
}

}  // namespace rtconf
