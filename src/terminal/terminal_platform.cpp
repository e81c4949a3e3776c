#include "terminal/terminal_platform.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <string>

#include "screen/console.h"
#include "terminal/fd_io.h"
#include "terminal/raw_mode.h"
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

std::string too_small_notice(const winsize& size) {
  return "\x1b[0m\x1b[H\x1b[2Jrtconf needs 80x25; this terminal is " + std::to_string(size.ws_col) + "x" +
         std::to_string(size.ws_row) + ".";
}

}  // namespace

TerminalPlatform::TerminalPlatform(int in_fd, int out_fd, Codeset codeset, const termios& raw)
    : in_fd_(in_fd),
      out_fd_(out_fd),
      raw_(raw),
      decoder_(make_key_decoder(codeset, erase_byte(raw))),
      renderer_(make_renderer(codeset)) {
  tzset();
}

void TerminalPlatform::start() {
  render_reset(renderer_);
  flush();
}

bool TerminalPlatform::read_key(Key& key) {
  for (;;) {
    while (!typeahead_.empty()) {
      const KeyEvent event = typeahead_.front();
      typeahead_.pop_front();
      if (!event.refused) {
        key = event.key;
        return true;
      }
      beep();
    }
    if (input_ended_) return false;
    wait_for_input(escape_deadline());
    settle_escape();
  }
}

void TerminalPlatform::discard_typeahead() {
  typeahead_.clear();
  decoder_reset(decoder_);
  if (!input_ended_) tcflush(in_fd_, TCIFLUSH);
}

ClockReading TerminalPlatform::read_clock() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  const int second = std::min(local.tm_sec, 59);  // a leap second waits in :59
  ClockReading reading;
  reading.year = local.tm_year + 1900;
  reading.month = local.tm_mon + 1;
  reading.day = local.tm_mday;
  reading.hundredths =
      ((local.tm_hour * 60 + local.tm_min) * 60 + second) * 100 + static_cast<int>(now.tv_nsec / 10'000'000);
  return reading;
}

bool TerminalPlatform::pause(int units) { return sleep_until(Clock::now() + units * pause_unit); }

bool TerminalPlatform::wait_clock_tick() {
  using namespace std::chrono;
  const ClockReading start = read_clock();
  for (;;) {
    // Sleep to just past the next hundredth of the system clock.
    const auto since_epoch = system_clock::now().time_since_epoch();
    const auto to_tick = milliseconds(10) - since_epoch % milliseconds(10) + microseconds(100);
    if (sleep_until(Clock::now() + to_tick)) return true;
    if (!same_reading(read_clock(), start)) return false;
  }
}

void TerminalPlatform::beep() {
  if (!output_lost_ && !write_all(out_fd_, "\a")) output_lost_ = true;
}

void TerminalPlatform::present(const Console& console) {
  console_ = &console;
  if (too_small_ || output_lost_) return;
  render_changes(renderer_, console);
  flush();
}

// Waits until input comes, a signal arrives, or the deadline passes (never
// with no deadline); reads what came. False when the deadline passed.
bool TerminalPlatform::wait_for_input(std::optional<Clock::time_point> deadline) {
  pollfd pfd{input_ended_ ? -1 : in_fd_, POLLIN, 0};
  timespec timeout{};
  if (deadline) timeout = to_timespec(*deadline - Clock::now());
  const int ready = ppoll(&pfd, 1, deadline ? &timeout : nullptr, signals_wait_mask());
  if (ready < 0 && errno != EINTR) end_input();  // cannot wait on this input: never spin on it
  if (ready > 0 && (pfd.revents & POLLIN)) {
    read_input();
  } else if (ready > 0) {
    end_input();  // hang-up or error without data
  }
  handle_signals();
  return ready != 0;
}

void TerminalPlatform::read_input() {
  std::array<std::uint8_t, 256> buffer;
  const ssize_t n = read(in_fd_, buffer.data(), buffer.size());
  if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
    end_input();
    return;
  }
  last_input_ = Clock::now();
  for (ssize_t i = 0; i < n; ++i) enqueue(decoder_feed(decoder_, buffer[i]));
}

void TerminalPlatform::end_input() {
  input_ended_ = true;
  enqueue(decoder_timeout(decoder_));
}

void TerminalPlatform::enqueue(const KeyEvents& events) {
  for (const KeyEvent& e : events) typeahead_.push_back(e);
}

// The break key acts at once, even among keys typed ahead for the next line.
bool TerminalPlatform::take_break_key() {
  const KeyEvent break_key{false, control_key(keys::break_key)};
  auto it = std::find(typeahead_.begin(), typeahead_.end(), break_key);
  if (it == typeahead_.end()) return false;
  typeahead_.erase(it);
  return true;
}

// Sleeps until the deadline, still reading keys. True when the break key was
// pressed.
bool TerminalPlatform::sleep_until(Clock::time_point deadline) {
  // Nobody can see the screen or type any more (the terminal hung up while
  // SIGHUP was ignored): end now rather than type out to nobody.
  if (input_ended_ && output_lost_) throw ProgramEnded{EndReason::input_ended};
  for (;;) {
    if (take_break_key()) return true;
    if (Clock::now() >= deadline) return false;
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
  if (decoder_pending(decoder_) && Clock::now() >= last_input_ + escape_timeout)
    enqueue(decoder_timeout(decoder_));
}

void TerminalPlatform::handle_signals() {
  if (int signo = signals_termination()) throw ProgramEnded{EndReason::signal, signo};
  if (signals_take_stop()) {
    terminal_restore();
    stop_self();
    resume();
  }
  if (signals_take_continue()) resume();
  if (signals_take_resize()) repaint();
}

// Back from the background, where the shell may have set its own modes.
void TerminalPlatform::resume() {
  tcsetattr(in_fd_, TCSAFLUSH, &raw_);
  terminal_arm_restore();
  repaint();
}

// Draws the model afresh if the terminal is large enough; otherwise keeps
// the model going and says what size is needed.
void TerminalPlatform::repaint() {
  winsize size{};
  if (ioctl(out_fd_, TIOCGWINSZ, &size) == 0 && (size.ws_col < screen_columns || size.ws_row < screen_rows)) {
    too_small_ = true;
    if (!output_lost_ && !write_all(out_fd_, too_small_notice(size))) output_lost_ = true;
    return;
  }
  too_small_ = false;
  if (console_)
    render_repaint(renderer_, *console_);
  else
    render_reset(renderer_);
  flush();
}

void TerminalPlatform::flush() {
  if (!output_lost_ && !write_all(out_fd_, renderer_.out)) output_lost_ = true;
  renderer_.out.clear();
}

}  // namespace rtconf
