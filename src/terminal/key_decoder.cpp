#include "terminal/key_decoder.h"

#include <optional>
#include <string>
#include <string_view>

#include "screen/text.h"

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
  }
}

void refuse(KeyDecoder& d, KeyEvents& out) {
  out.add(refusal());
  enter_state(d, DecodeState::ground);
}

KeyEvent lookup_escape(const KeyDecoder& d) {
  if (d.overflow) return refusal();
  for (const EscapeKey& e : escape_keys)
    if (e.sequence == pending_text(d)) return key_event(control_key(e.code));
  return refusal();
}

const Codec& converter(KeyDecoder& d) {
  if (!d.converter) {
    // CP932 input only needs checking that the code is assigned, which a
    // conversion to UTF-8 tells.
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
  if (!is_sjis_character(key)) return std::nullopt;
  return key;
}

KeyEvent finish_multibyte(KeyDecoder& d) {
  std::optional<std::string> converted = converter(d).convert(pending_text(d));
  if (!converted) return refusal();
  std::optional<Key> key = key_from_sjis(d.codeset == Codeset::cp932 ? pending_text(d) : *converted);
  return key ? key_event(*key) : refusal();
}

// Bytes that follow a lead byte: 0 when the lead byte starts no character.
int utf8_bytes_after(std::uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 1;
  if (lead >= 0xE0 && lead <= 0xEF) return 2;
  if (lead >= 0xF0 && lead <= 0xF4) return 3;
  return 0;
}

int bytes_after(Codeset codeset, std::uint8_t lead) {
  switch (codeset) {
    case Codeset::utf8:
      return utf8_bytes_after(lead);
    case Codeset::cp932:
      return is_lead_byte(lead) ? 1 : 0;
    case Codeset::euc_jp:
      if (lead == 0x8F) return 2;  // JIS X 0212 (the IBM rows in EUC-JP-MS)
      return lead == 0x8E || (lead >= 0xA1 && lead <= 0xFE) ? 1 : 0;
  }
  return 0;
}

// Rejects overlong forms, surrogates and code points past U+10FFFF as early as
// their second byte, so that the byte is read again as a new start.
bool utf8_continues(const KeyDecoder& d, std::uint8_t byte) {
  if (byte < 0x80 || byte > 0xBF) return false;
  if (d.pending_size != 1) return true;
  switch (d.pending[0]) {
    case 0xE0:
      return byte >= 0xA0;
    case 0xED:
      return byte <= 0x9F;
    case 0xF0:
      return byte >= 0x90;
    case 0xF4:
      return byte <= 0x8F;
  }
  return true;
}

bool continues(const KeyDecoder& d, std::uint8_t byte) {
  switch (d.codeset) {
    case Codeset::utf8:
      return utf8_continues(d, byte);
    case Codeset::cp932:
      return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
    case Codeset::euc_jp:
      if (d.pending[0] == 0x8E) return byte >= 0xA1 && byte <= 0xDF;
      return byte >= 0xA1 && byte <= 0xFE;
  }
  return false;
}

void start_multibyte(KeyDecoder& d, std::uint8_t byte, KeyEvents& out) {
  // Half-width katakana is a whole character in one CP932 byte.
  if (d.codeset == Codeset::cp932 && byte >= 0xA1 && byte <= 0xDF) {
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

void ground_byte(KeyDecoder& d, std::uint8_t byte, KeyEvents& out) {
  if (byte == escape) {
    enter_state(d, DecodeState::escape);
  } else if (byte == d.erase_byte || byte == keys::backspace) {
    // Backspace comes from VERASE (usually DEL); Ctrl+H is Backspace as well.
    out.add(key_event(control_key(keys::backspace)));
  } else if (byte < 0x80) {
    // Other control bytes pass as themselves: the line input decides.
    out.add(key_event(Key{byte, 0}));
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

void escape_byte(KeyDecoder& d, std::uint8_t byte, KeyEvents& out) {
  if (byte == '[' || byte == 'O') {
    append_pending(d, byte);
    enter_state(d, byte == '[' ? DecodeState::csi : DecodeState::ss3);
  } else if (byte >= 0x20 && byte <= 0x7E) {
    refuse(d, out);  // Alt with a key
  } else {
    refuse_and_reread(d, byte, out);  // the ESC was a key of its own
  }
}

// CSI: parameter and intermediate bytes, then one final byte.
void csi_byte(KeyDecoder& d, std::uint8_t byte, KeyEvents& out) {
  if (byte == '[' && d.pending_size == 1) {
    append_pending(d, byte);  // the Linux console's F1..F5: ESC [ [ A..E
    enter_state(d, DecodeState::linux_function_key);
  } else if (byte >= 0x20 && byte <= 0x3F) {
    append_pending(d, byte);
  } else if (byte >= 0x40 && byte <= 0x7E) {
    append_pending(d, byte);
    out.add(lookup_escape(d));
    enter_state(d, DecodeState::ground);
  } else {
    refuse_and_reread(d, byte, out);
  }
}

// SS3 (ESC O) and the Linux console's function keys: one final byte, perhaps
// after parameters.
void ss3_or_function_key_byte(KeyDecoder& d, std::uint8_t byte, KeyEvents& out) {
  if (byte >= 0x30 && byte <= 0x3F && d.state == DecodeState::ss3) {
    append_pending(d, byte);
  } else if (byte >= 0x40 && byte <= 0x7E) {
    append_pending(d, byte);
    out.add(lookup_escape(d));
    enter_state(d, DecodeState::ground);
  } else {
    refuse_and_reread(d, byte, out);
  }
}

void multibyte_byte(KeyDecoder& d, std::uint8_t byte, KeyEvents& out) {
  if (!continues(d, byte)) {
    refuse_and_reread(d, byte, out);
    return;
  }
  append_pending(d, byte);
  if (--d.bytes_needed > 0) return;
  out.add(finish_multibyte(d));
  enter_state(d, DecodeState::ground);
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
  }
}

}  // namespace

KeyDecoder make_key_decoder(Codeset codeset, std::uint8_t erase_byte) {
  KeyDecoder d;
  d.codeset = codeset;
  d.erase_byte = erase_byte;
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

bool is_sjis_character(Key key) {
  if (!key.is_double())
    return (key.lead >= 0x20 && key.lead <= 0x7E) || (key.lead >= 0xA1 && key.lead <= 0xDF);
  return is_lead_byte(key.lead) &&
         ((key.trail >= 0x40 && key.trail <= 0x7E) || (key.trail >= 0x80 && key.trail <= 0xFC));
}

}  // namespace rtconf
