// SPDX-License-Identifier: MIT
#include "terminal/key_decoder.h"

#include <optional>
#include <string>
#include <string_view>

#include "encoding/cp932_encode.h"
#include "encoding/sjis.h"
#include "encoding/utf8.h"

namespace rtconf {

namespace {

constexpr std::uint8_t escape = 0x1B;

// The escape sequences we map, written without their ESC. Terminals differ in
// how they send Home and End (CSI H, CSI 1~, CSI 7~, SS3 H, ...), so all the
// common forms are here. Anything not listed is refused.
struct EscapeKey {
  std::string_view sequence;
  std::uint8_t code;
};

constexpr EscapeKey escape_keys[] = {
    {"[D", keys::left}, {"OD", keys::left}, {"[C", keys::right}, {"OC", keys::right},   {"[3~", keys::del},
    {"[H", keys::home}, {"OH", keys::home}, {"[1~", keys::home}, {"[7~", keys::home},   {"[F", keys::end},
    {"OF", keys::end},  {"[4~", keys::end}, {"[8~", keys::end},  {"[2~", keys::insert},
};

// Sequences that are no key and no mistake either: the markers around a
// bracketed paste, whose text between them is typed as it stands.
// Only where something takes them (a live room's line history).
constexpr EscapeKey up_and_down_keys[] = {
    {"[A", keys::up}, {"OA", keys::up}, {"[B", keys::down}, {"OB", keys::down}};

constexpr std::string_view silent_sequences[] = {"[200~", "[201~"};

// What follows ESC to open a control string (OSC, DCS, SOS, PM, APC). A
// terminal's replies come this way (a colour, its name); the whole string up
// to its terminator is one unknown key, so no payload is typed as text.
struct StringIntroducer {
  std::uint8_t byte;
  bool bel_ends;  // an OSC may end with BEL as well as ST
};

constexpr StringIntroducer control_strings[] = {
    {']', true}, {'P', false}, {'X', false}, {'^', false}, {'_', false},
};

constexpr std::uint8_t bel = 0x07, cancel = 0x18, substitute = 0x1A, c1_string_terminator = 0x9C;

KeyEvent refusal() { return KeyEvent{true, {}}; }
KeyEvent key_event(Key key) { return KeyEvent{false, key}; }

std::string_view pending_text(const KeyDecoder& d) {
  return {reinterpret_cast<const char*>(d.pending.data()), static_cast<std::size_t>(d.pending_size)};
}

void append_pending(KeyDecoder& d, std::uint8_t byte) {
  if (d.pending_size == static_cast<int>(d.pending.size())) {
    d.overflow = true;
    return;
  }
  d.pending[d.pending_size++] = byte;
}

void enter_state(KeyDecoder& d, DecodeState state) {
  d.state = state;
  if (state == DecodeState::ground) {
    d.pending_size = 0;
    d.overflow = false;
    d.bytes_needed = 0;
    d.bel_ends_string = false;
    d.utf8_c1_lead = false;
  }
}

void refuse(KeyDecoder& d, KeyEvents& out) {
  out.add(refusal());
  enter_state(d, DecodeState::ground);
}

void finish_escape(KeyDecoder& d, KeyEvents& out) {
  const std::string_view sequence = pending_text(d);
  const bool overflow = d.overflow;
  enter_state(d, DecodeState::ground);
  if (overflow) return out.add(refusal());
  for (std::string_view silent : silent_sequences)
    if (silent == sequence) return;
  for (const EscapeKey& e : escape_keys)
    if (e.sequence == sequence) return out.add(key_event(control_key(e.code)));
  if (d.up_and_down)
    for (const EscapeKey& e : up_and_down_keys)
      if (e.sequence == sequence) return out.add(key_event(control_key(e.code)));
  out.add(refusal());
}

// CP932 input only needs checking that the code is assigned, which a
// conversion to UTF-8 tells; EUC-JP goes through iconv. UTF-8 takes the
// program's own way into code page 932 (cp932_encode.h).
const Codec& converter(KeyDecoder& d) {
  if (!d.converter) {
    if (d.codeset == Codeset::cp932)
      d.converter = std::make_unique<Codec>("UTF-8", "CP932");
    else
      d.converter = std::make_unique<Codec>("CP932", iconv_name(d.codeset));
  }
  return *d.converter;
}

std::optional<Key> key_from_sjis(std::string_view sjis) {
  Key key{};
  if (sjis.size() == 1) key = Key{static_cast<std::uint8_t>(sjis[0]), 0};
  if (sjis.size() == 2) key = Key{static_cast<std::uint8_t>(sjis[0]), static_cast<std::uint8_t>(sjis[1])};
  if (!is_sjis_character(key.lead, key.trail)) return std::nullopt;
  return key;
}

KeyEvent finish_multibyte(KeyDecoder& d) {
  std::optional<std::string> converted =
      d.codeset == Codeset::utf8 ? cp932_from_utf8(pending_text(d)) : converter(d).convert(pending_text(d));
  if (!converted) return refusal();
  std::optional<Key> key = key_from_sjis(d.codeset == Codeset::cp932 ? pending_text(d) : *converted);
  return key ? key_event(*key) : refusal();
}

int bytes_after(Codeset codeset, std::uint8_t lead) {
  switch (codeset) {
    case Codeset::utf8: {
      const auto length = static_cast<int>(utf8_sequence_length(lead));
      return length > 1 ? length - 1 : 0;
    }
    case Codeset::cp932:
      return is_lead_byte(lead) ? 1 : 0;
    case Codeset::euc_jp:
      if (lead == 0x8F) return 2;  // JIS X 0212 (the IBM rows in EUC-JP-MS)
      return lead == 0x8E || (lead >= 0xA1 && lead <= 0xFE) ? 1 : 0;
  }
  return 0;
}

// Overlong forms, surrogates and code points past U+10FFFF are refused as
// early as their second byte, so that the byte is read again as a new start.
bool utf8_continues(const KeyDecoder& d, std::uint8_t byte) {
  return d.pending_size == 1 ? utf8_second_byte_fits(d.pending[0], byte) : is_utf8_continuation(byte);
}

bool continues(const KeyDecoder& d, std::uint8_t byte) {
  switch (d.codeset) {
    case Codeset::utf8:
      return utf8_continues(d, byte);
    case Codeset::cp932:
      return is_trail_byte(byte);
    case Codeset::euc_jp:
      if (d.pending[0] == 0x8E) return byte >= 0xA1 && byte <= 0xDF;
      return byte >= 0xA1 && byte <= 0xFE;
  }
  return false;
}

void start_multibyte(KeyDecoder& d, std::uint8_t byte, KeyEvents& out) {
  // Half-width katakana is a whole character in one CP932 byte.
  if (d.codeset == Codeset::cp932 && is_halfwidth_katakana(byte)) {
    out.add(key_event(Key{byte, 0}));
    return;
  }
  int after = bytes_after(d.codeset, byte);
  if (after == 0) {
    out.add(refusal());
    return;
  }
  enter_state(d, DecodeState::multibyte);
  append_pending(d, byte);
  d.bytes_needed = after;
}

// EUC-JP is an ISO 2022 code: 0x80..0x9F are its C1 controls, but for SS2 and
// SS3, which shift to its other character sets. UTF-8 sends C1 as C2 80..9F;
// in code page 932 these bytes lead double-byte characters and are never C1.
bool euc_c1_control(std::uint8_t byte) {
  return byte >= 0x80 && byte <= 0x9F && byte != 0x8E && byte != 0x8F;
}

void escape_byte(KeyDecoder& d, std::uint8_t byte, KeyEvents& out);

// An 8-bit C1 control means what ESC and the byte less 0x40 mean (0x9B is
// ESC [, 0x9D is ESC ]).
void c1_control(KeyDecoder& d, std::uint8_t byte, KeyEvents& out) {
  enter_state(d, DecodeState::ground);
  enter_state(d, DecodeState::escape);
  escape_byte(d, static_cast<std::uint8_t>(byte - 0x40), out);
}

void ground_byte(KeyDecoder& d, std::uint8_t byte, KeyEvents& out) {
  if (byte == escape) {
    enter_state(d, DecodeState::escape);
  } else if (byte == d.erase_byte || byte == keys::backspace) {
    // Backspace comes from VERASE (usually DEL); Ctrl+H is Backspace as well.
    out.add(key_event(control_key(keys::backspace)));
  } else if (byte < 0x80) {
    // Other control bytes pass as themselves: the line input decides.
    out.add(key_event(Key{byte, 0}));
  } else if (d.codeset == Codeset::euc_jp && euc_c1_control(byte)) {
    c1_control(d, byte, out);
  } else {
    start_multibyte(d, byte, out);
  }
}

void step(KeyDecoder& d, std::uint8_t byte, KeyEvents& out);

// The byte does not belong to the sequence in progress: refuse the sequence
// and read the byte afresh.
void refuse_and_reread(KeyDecoder& d, std::uint8_t byte, KeyEvents& out) {
  refuse(d, out);
  step(d, byte, out);
}

const StringIntroducer* control_string_introducer(std::uint8_t byte) {
  for (const StringIntroducer& s : control_strings)
    if (s.byte == byte) return &s;
  return nullptr;
}

void escape_byte(KeyDecoder& d, std::uint8_t byte, KeyEvents& out) {
  if (byte == '[' || byte == 'O') {
    append_pending(d, byte);
    enter_state(d, byte == '[' ? DecodeState::csi : DecodeState::ss3);
  } else if (const StringIntroducer* introducer = control_string_introducer(byte)) {
    enter_state(d, DecodeState::control_string);
    d.bel_ends_string = introducer->bel_ends;
  } else if (byte >= 0x20 && byte <= 0x7E) {
    refuse(d, out);  // Alt with a key
  } else {
    refuse_and_reread(d, byte, out);  // the ESC was a key of its own
  }
}

// A final byte ends the escape sequence; any other byte breaks it off.
void final_or_refuse(KeyDecoder& d, std::uint8_t byte, KeyEvents& out) {
  if (byte >= 0x40 && byte <= 0x7E) {
    append_pending(d, byte);
    finish_escape(d, out);
  } else {
    refuse_and_reread(d, byte, out);
  }
}

// CSI: parameter and intermediate bytes, then one final byte.
void csi_byte(KeyDecoder& d, std::uint8_t byte, KeyEvents& out) {
  if (byte == '[' && d.pending_size == 1) {
    append_pending(d, byte);  // the Linux console's F1..F5: ESC [ [ A..E
    enter_state(d, DecodeState::linux_function_key);
  } else if (byte == 'M' && d.pending_size == 1) {
    enter_state(d, DecodeState::mouse_report);  // X10 mouse: ESC [ M, then button, column, row
    d.bytes_needed = 3;
  } else if (byte >= 0x20 && byte <= 0x3F) {
    append_pending(d, byte);
  } else {
    final_or_refuse(d, byte, out);
  }
}

// SS3 (ESC O) and the Linux console's function keys: one final byte, perhaps
// after parameters.
void ss3_or_function_key_byte(KeyDecoder& d, std::uint8_t byte, KeyEvents& out) {
  if (byte >= 0x30 && byte <= 0x3F && d.state == DecodeState::ss3) {
    append_pending(d, byte);
  } else {
    final_or_refuse(d, byte, out);
  }
}

void multibyte_byte(KeyDecoder& d, std::uint8_t byte, KeyEvents& out) {
  if (!continues(d, byte)) {
    refuse_and_reread(d, byte, out);
    return;
  }
  if (d.codeset == Codeset::utf8 && d.pending_size == 1 && d.pending[0] == 0xC2 && byte <= 0x9F) {
    c1_control(d, byte, out);
    return;
  }
  append_pending(d, byte);
  if (--d.bytes_needed > 0) return;
  out.add(finish_multibyte(d));
  enter_state(d, DecodeState::ground);
}

bool ends_control_string(const KeyDecoder& d, std::uint8_t byte) {
  if (byte == bel) return d.bel_ends_string;
  if (byte == cancel || byte == substitute) return true;  // these abort any sequence
  if (byte != c1_string_terminator) return false;
  return d.codeset == Codeset::euc_jp || d.utf8_c1_lead;
}

// The payload is dropped as it comes, however long it is.
void control_string_byte(KeyDecoder& d, std::uint8_t byte, KeyEvents& out) {
  if (ends_control_string(d, byte)) return refuse(d, out);
  if (byte == escape) return enter_state(d, DecodeState::control_string_escape);
  d.utf8_c1_lead = d.codeset == Codeset::utf8 && byte == 0xC2;
}

// ESC backslash is the string terminator; any other ESC cuts the string off
// and starts a sequence of its own.
void control_string_escape_byte(KeyDecoder& d, std::uint8_t byte, KeyEvents& out) {
  refuse(d, out);
  if (byte == '\\') return;
  enter_state(d, DecodeState::escape);
  escape_byte(d, byte, out);
}

void mouse_report_byte(KeyDecoder& d, KeyEvents& out) {
  if (--d.bytes_needed == 0) refuse(d, out);
}

void step(KeyDecoder& d, std::uint8_t byte, KeyEvents& out) {
  switch (d.state) {
    case DecodeState::ground:
      return ground_byte(d, byte, out);
    case DecodeState::escape:
      return escape_byte(d, byte, out);
    case DecodeState::csi:
      return csi_byte(d, byte, out);
    case DecodeState::linux_function_key:
    case DecodeState::ss3:
      return ss3_or_function_key_byte(d, byte, out);
    case DecodeState::multibyte:
      return multibyte_byte(d, byte, out);
    case DecodeState::control_string:
      return control_string_byte(d, byte, out);
    case DecodeState::control_string_escape:
      return control_string_escape_byte(d, byte, out);
    case DecodeState::mouse_report:
      return mouse_report_byte(d, out);
  }
}

}  // namespace

KeyDecoder make_key_decoder(Codeset codeset, std::uint8_t erase_byte, bool up_and_down) {
  KeyDecoder d;
  d.codeset = codeset;
  d.erase_byte = erase_byte;
  d.up_and_down = up_and_down;
  return d;
}

KeyEvents decoder_feed(KeyDecoder& decoder, std::uint8_t byte) {
  KeyEvents out;
  step(decoder, byte, out);
  return out;
}

KeyEvents decoder_timeout(KeyDecoder& decoder) {
  KeyEvents out;
  if (decoder_pending(decoder)) refuse(decoder, out);
  return out;
}

bool decoder_pending(const KeyDecoder& decoder) { return decoder.state != DecodeState::ground; }

void decoder_reset(KeyDecoder& decoder) { enter_state(decoder, DecodeState::ground); }

}  // namespace rtconf
