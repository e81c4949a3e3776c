// SPDX-License-Identifier: MIT
#pragma once
// Turns the bytes a terminal sends into the Shift-JIS keys of the line input.
// A pure state machine: fed one byte at a time, plus a timeout that settles a
// sequence the terminal left unfinished (a lone Escape key).

#include <array>
#include <cstdint>
#include <memory>

#include "encoding/codec.h"
#include "encoding/codeset.h"
#include "screen/platform.h"

namespace rtconf {

// One decoded key, or a refusal: something we cannot turn into a key (an
// unknown escape sequence, a character code page 932 cannot hold, a broken
// byte sequence). The caller beeps for a refusal.
struct KeyEvent {
  bool refused = false;
  Key key{};
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// What one byte produced: nothing, one event, or a refusal of the sequence it
// broke followed by the event of the byte itself (and, when an ESC cut a
// control string off, the refusal of the string before them).
struct KeyEvents {
  std::array<KeyEvent, 3> items{};
  int count = 0;

  void add(KeyEvent event) { items[count++] = event; }
  const KeyEvent* begin() const { return items.data(); }
  const KeyEvent* end() const { return items.data() + count; }
};

enum class DecodeState : std::uint8_t {
  ground,
  escape,
  csi,
  linux_function_key,
  ss3,
  multibyte,
  control_string,         // OSC, DCS, SOS, PM or APC: payload until its terminator
  control_string_escape,  // ESC inside a control string: ST if a backslash follows
  mouse_report,           // X10 mouse report: three raw bytes after ESC [ M
};

struct KeyDecoder {
  Codeset codeset = Codeset::utf8;
  std::uint8_t erase_byte = 0x7F;  // termios VERASE: what this terminal's Backspace key sends
  DecodeState state = DecodeState::ground;
  std::array<std::uint8_t, 16> pending{};  // the sequence so far: after ESC, or a multibyte character
  int pending_size = 0;
  bool overflow = false;             // an escape sequence too long for `pending`: refused when it ends
  int bytes_needed = 0;              // bytes still to come: of the multibyte character or mouse report
  bool bel_ends_string = false;      // the control string is an OSC, which BEL may end as well as ST
  bool utf8_c1_lead = false;         // a C2 came inside a control string: C2 9C is ST
  std::unique_ptr<Codec> converter;  // CP932 or EUC-JP: opened on the first multibyte character, then kept
  bool up_and_down = false;          // Up and Down decode as keys::up and keys::down, not refused
};

KeyDecoder make_key_decoder(Codeset codeset, std::uint8_t erase_byte, bool up_and_down = false);

KeyEvents decoder_feed(KeyDecoder& decoder, std::uint8_t byte);
// No further byte came in time: an unfinished sequence is refused.
KeyEvents decoder_timeout(KeyDecoder& decoder);
// True while a sequence is unfinished (the caller then waits with a timeout).
bool decoder_pending(const KeyDecoder& decoder);
// Forgets an unfinished sequence (type-ahead discarded).
void decoder_reset(KeyDecoder& decoder);

}  // namespace rtconf
