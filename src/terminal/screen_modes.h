// SPDX-License-Identifier: MIT
#pragma once
// The modes the program sets on the screen and how each is put back: one
// table, read forwards for the set-up and backwards for the restore, so that
// nothing set is ever forgotten on the way out.

#include <array>
#include <cstddef>
#include <string_view>

namespace rtconf {

struct ScreenMode {
  std::string_view set;    // sent at the start, in table order
  std::string_view reset;  // sent on every way out, in reverse order
};

inline constexpr ScreenMode screen_modes[] = {
    // The shell goes on below everything we drew: row 25, or the last row
    // of a 24-row terminal (the move stops at the bottom). It comes last on
    // the way out, since resetting the scrolling region homes the cursor.
    {"", "\x1b[25;1H"},
    // We never hide the cursor, but whatever ran before us may have.
    {"", "\x1b[?25h"},
    // Lines scroll in rows 1..24 only.
    {"\x1b[1;24r", "\x1b[r"},
    // No autowrap: our model decides every wrap.
    {"\x1b[?7l", "\x1b[?7h"},
    {"\x1b[0m", "\x1b[0m"},
    // The last screen stays on the way out, for the shell to scroll away.
    {"\x1b[H\x1b[2J", ""},
};

namespace screen_modes_detail {

template <bool Reset>
constexpr std::size_t joined_size() {
  std::size_t n = 0;
  for (const ScreenMode& m : screen_modes) n += (Reset ? m.reset : m.set).size();
  return n;
}

template <bool Reset>
constexpr std::array<char, joined_size<Reset>()> joined() {
  std::array<char, joined_size<Reset>()> out{};
  std::size_t at = 0;
  constexpr std::size_t count = std::size(screen_modes);
  for (std::size_t i = 0; i < count; ++i) {
    const ScreenMode& m = screen_modes[Reset ? count - 1 - i : i];
    for (char c : Reset ? m.reset : m.set) out[at++] = c;
  }
  return out;
}

// Built at compile time: the restore runs in signal handlers, which may not
// allocate.
inline constexpr auto setup_bytes = joined<false>();
inline constexpr auto restore_bytes = joined<true>();

}  // namespace screen_modes_detail

// Attributes off, no autowrap, scrolling region rows 1..24, screen cleared.
inline constexpr std::string_view terminal_setup{screen_modes_detail::setup_bytes.data(),
                                                 screen_modes_detail::setup_bytes.size()};
// Attributes off, autowrap on, the whole screen scrolls, cursor visible and
// below the text.
inline constexpr std::string_view terminal_restore_sequence{screen_modes_detail::restore_bytes.data(),
                                                            screen_modes_detail::restore_bytes.size()};

}  // namespace rtconf
