// SPDX-License-Identifier: MIT
// A browser tab's traffic both ways, in any order: the input is cut into
// messages, each a kind byte (odd: a packet from the room, even: a message
// from the page), a two-byte length and its bytes. Whatever comes, the
// bytes for the page's terminal are only text, the bell, BS (back over a
// wide character drawn narrow), CR, LF and the CSI sequences the renderer
// writes: nothing either side sent reaches the page as a control sequence
// of its own. Keys for the room are whole Shift-JIS characters or single
// bytes.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "encoding/sjis.h"
#include "web/web_tab.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

bool csi_final(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '@'; }

// The page's bytes: UTF-8 text, BEL, CR, LF, and ESC [ params final.
void check_page_bytes(std::string_view out) {
  for (std::size_t i = 0; i < out.size();) {
    const auto c = static_cast<unsigned char>(out[i]);
    if (c == 0x1B) {
      check(i + 1 < out.size() && out[i + 1] == '[');
      i += 2;
      while (i < out.size() && ((out[i] >= '0' && out[i] <= '9') || out[i] == ';' || out[i] == '?')) ++i;
      check(i < out.size() && csi_final(static_cast<unsigned char>(out[i])));
      ++i;
      continue;
    }
    if (c == '\a' || c == '\b' || c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    check(c >= 0x20 && c != 0x7F);
    const std::size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    check(c < 0x80 || (c >= 0xC2 && c <= 0xF4));
    check(i + length <= out.size());
    for (std::size_t k = 1; k < length; ++k) check((static_cast<unsigned char>(out[i + k]) & 0xC0) == 0x80);
    // No C1 control as a character.
    check(!(c == 0xC2 && static_cast<unsigned char>(out[i + 1]) < 0xA0));
    i += length;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  rtconf::WebTab tab;
  check_page_bytes(rtconf::tab_start(tab));
  auto now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
  std::size_t at = 0;
  while (at + 3 <= size) {
    const bool from_room = data[at] & 1;
    const std::size_t length = std::min<std::size_t>(data[at + 1] << 8 | data[at + 2], size - at - 3);
    const std::string_view message(reinterpret_cast<const char*>(data + at + 3), length);
    at += 3 + length;
    if (from_room) {
      const rtconf::FromRoom from = rtconf::tab_from_room(tab, message);
      check_page_bytes(rtconf::tab_take_output(tab));
      if (from.unreadable || from.end) break;  // the door lets the tab go
    } else {
      const rtconf::FromPage from = rtconf::tab_from_page(tab, message, now);
      now += std::chrono::milliseconds(data[at - length - 3] >> 1);
      for (const rtconf::Key& key : from.keys)
        check(key.trail == 0 || rtconf::is_sjis_character(key.lead, key.trail));
      check_page_bytes(rtconf::tab_take_output(tab));
      if (from.unreadable) break;
    }
  }
  return 0;
}
