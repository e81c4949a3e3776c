// SPDX-License-Identifier: MIT
#include "web/web_tab.h"

#include <algorithm>
#include <charconv>
#include <variant>

#include "terminal/screen_modes.h"
#include "terminal/terminal_session.h"

namespace rtconf {

namespace {

// Ctrl+Z stops a program in a terminal; a page has nothing to stop.
constexpr std::uint8_t suspend_code = 0x1A;

// Splits at the first 'x', so "80x24" gives 80 and 24, and "80x24x" fails because its second part
// is not all digits. Columns may already be written when rows fail, so use neither unless this
// returns true.
bool parse_size(std::string_view text, int& columns, int& rows) {
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  const auto whole = [](std::string_view digits, int& value) {
    const char* end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, value);
    // from_chars accepts a minus sign and stops quietly at the first non-digit, so the range and
    // the end pointer are both checked.
    return !digits.empty() && ec == std::errc() && ptr == end && value >= 0 && value <= 10000;
  };
  return whole(text.substr(0, x), columns) && whole(text.substr(x + 1), rows);
}

// As a terminal that shrank shows it: one part of the advice to a row.
std::string size_notice(int columns, int rows) {
  std::string notice = "\x1b[0m\x1b[H\x1b[2Jrtconf: ";
  const std::array<std::string, 4> parts = size_advice(columns, rows);
  for (std::size_t i = 0; i < parts.size(); ++i) notice += (i == 0 ? "" : "\r\n") + parts[i];
  return notice;
}

// Switches the page between the advice and the room's screen. A change from one sufficient size to
// another produces no output.
void take_size(WebTab& tab, int columns, int rows) {
  const bool small = columns < needed_columns || rows < needed_rows;
  if (small) {
    tab.too_small = true;
    // Assigned, not appended: drawing bytes not yet taken belong to a screen the advice replaces.
    tab.renderer.out = size_notice(columns, rows);
    tab.renderer.pending.reset();
    return;
  }
  if (!tab.too_small) return;
  tab.too_small = false;
  // The advice cleared the page's terminal, so it is set up again and the whole mirror redrawn,
  // not just the latest changes.
  tab.renderer.out = std::string(terminal_setup);
  render_redraw(tab.renderer, tab.mirror);
}

// Tops up the allowance by the time passed, up to the burst: from 0, half a second gives back 256
// keys and two seconds the full 1024. The first call only notes the time, as the tab starts with a
// full allowance.
void refill(WebTab& tab, std::chrono::steady_clock::time_point now) {
  if (tab.allowance_at) {
    const std::chrono::duration<double> since = now - *tab.allowance_at;
    tab.allowance =
        std::min(tab_key_burst, tab.allowance + std::max(0.0, since.count()) * tab_keys_per_second);
  }
  tab.allowance_at = now;
}

// Refused keys and Ctrl+Z are turned away before the allowance is touched, so they cost nothing.
void take_key(WebTab& tab, const KeyEvent& event, FromPage& from) {
  if (event.refused || (event.key.trail == 0 && event.key.lead == suspend_code)) {
    ++from.refused;
    return;
  }
  if (tab.allowance < 1) {
    ++from.refused;
    return;
  }
  tab.allowance -= 1;
  from.keys.push_back(event.key);
}

}  // namespace

std::string tab_start(WebTab& tab) {
  render_forget(tab.renderer);
  return std::string(terminal_setup);
}

FromPage tab_from_page(WebTab& tab, std::string_view message, std::chrono::steady_clock::time_point now) {
  FromPage from;
  // The limit counts the kind byte too, leaving 4095 bytes for keys.
  if (message.empty() || message.size() > tab_message_limit) {
    from.unreadable = true;
    return from;
  }
  const char kind = message.front();
  message.remove_prefix(1);
  if (kind == 's') {
    int columns = 0, rows = 0;
    if (!parse_size(message, columns, rows))
      from.unreadable = true;
    else
      take_size(tab, columns, rows);
    return from;
  }
  if (kind != 'k') {
    from.unreadable = true;
    return from;
  }
  // Refilled once per message, so all its keys draw on the same allowance.
  refill(tab, now);
  // A message is whole: a sequence it leaves unfinished (a lone Escape)
  // ends with it.
  for (const char byte : message)
    for (const KeyEvent& event : decoder_feed(tab.decoder, static_cast<std::uint8_t>(byte)))
      take_key(tab, event, from);
  if (decoder_pending(tab.decoder))
    for (const KeyEvent& event : decoder_timeout(tab.decoder)) take_key(tab, event, from);
  if (from.refused > 0) tab.bell_owed = true;
  return from;
}

FromRoom tab_from_room(WebTab& tab, std::string_view packet) {
  FromRoom from;
  const std::optional<RoomMessage> message = parse_room_message(packet);
  if (!message) {
    from.unreadable = true;
  } else if (const auto* update = std::get_if<ScreenUpdateMessage>(&*message)) {
    // The mirror is kept current even while the advice shows, because take_size redraws from it
    // when the window grows.
    apply_screen_update(*update, tab.mirror);
    if (!tab.too_small) render_note(tab.renderer, tab.mirror);
    // Cleared only after render_note has had the mirror with its damage; a tab that is too small
    // needs none of it, as its return redraws everything.
    tab.mirror.damage.reset();
  } else if (std::holds_alternative<BellMessage>(*message)) {
    tab.bell_owed = true;
  } else if (std::holds_alternative<TranscriptLineMessage>(*message)) {
    // A line for the member's log: a page keeps none.
  } else if (const auto* end = std::get_if<RoomEndMessage>(&*message)) {
    from.end = end->why;
  } else {
    from.unreadable = true;  // a status answer: only a lister asks for one
  }
  return from;
}

// Draws into the renderer's buffer and empties it. While the tab is too small, only what take_size
// left there goes out, once.
std::string tab_take_output(WebTab& tab) {
  if (!tab.too_small) render_cells(tab.renderer, tab.mirror);
  std::string out = std::move(tab.renderer.out);
  // A moved-from string has unspecified contents, so it is cleared explicitly.
  tab.renderer.out.clear();
  if (tab.bell_owed) out.insert(0, 1, '\a');
  tab.bell_owed = false;
  return out;
}

}  // namespace rtconf
