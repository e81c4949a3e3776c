// SPDX-License-Identifier: MIT
#pragma once
// One browser tab as a member of the room, without its sockets: what the
// page sends becomes the member's keys, and what the room sends becomes
// the bytes of the page's terminal. The page's terminal is a UTF-8 one of
// 80 x 24, drawn by the same renderer and read by the same key decoder as a
// member's terminal, so the page shows and refuses exactly what a UTF-8
// terminal would.
//
// The page speaks in WebSocket text messages, each one kind byte and its
// text: 'k' and the bytes its terminal sent for keys (UTF-8, escape
// sequences for the editing keys), or 's' and "COLUMNSxROWS", the most its
// window holds. The door answers in binary messages of terminal bytes.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/console.h"
#include "terminal/key_decoder.h"
#include "terminal/renderer.h"
#include "wire/room_protocol.h"

namespace rtconf {

// Keys a tab may have in flight at once, as many as a terminal holds typed
// ahead; the allowance comes back at one packet's worth a second, faster
// than anyone types, slower than a script would flood the room.
inline constexpr double tab_key_burst = 1024;
inline constexpr double tab_keys_per_second = 512;
// The largest message a page sends: a paste beyond it is cut by the page.
inline constexpr std::size_t tab_message_limit = 4096;

struct WebTab {
  KeyDecoder decoder = make_key_decoder(Codeset::utf8, 0x7F);
  Renderer renderer = make_renderer(Codeset::utf8);
  Console mirror;          // the member's screen as the room last sent it
  bool too_small = false;  // the page's window holds less than 80 x 24: it shows the advice instead
  bool bell_owed = false;  // rung with the next bytes for the page
  double allowance = tab_key_burst;
  std::optional<std::chrono::steady_clock::time_point> allowance_at;
};

// What the page's message asks of the room and says back to the page.
struct FromPage {
  std::vector<Key> keys;    // for the room, in order
  int refused = 0;          // keys refused or dropped (one bell for them all)
  bool unreadable = false;  // not a message a page sends: the tab is closed
};

// The bytes that start the page's terminal: attributes off, no autowrap,
// the scrolling region, a clear. The screen is drawn as the room sends it.
std::string tab_start(WebTab& tab);

FromPage tab_from_page(WebTab& tab, std::string_view message, std::chrono::steady_clock::time_point now);

// What a packet of the room did to the tab.
struct FromRoom {
  std::optional<RoomEnd> end;  // the room lets the member go
  bool unreadable = false;     // not a packet this version reads: the tab is closed
};
FromRoom tab_from_room(WebTab& tab, std::string_view packet);

// The bytes the page's terminal needs now: what changed on the screen
// since the last call, the size advice, or the whole screen again once the
// window is large enough, with the bell first when one is owed. Empty when
// nothing is.
std::string tab_take_output(WebTab& tab);

}  // namespace rtconf
