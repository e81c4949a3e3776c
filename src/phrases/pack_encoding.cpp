// SPDX-License-Identifier: MIT
#include "phrases/pack_encoding.h"

#include <optional>

#include "encoding/codec.h"
#include "encoding/escaped.h"
#include "encoding/utf8.h"
#include "messages/catalogue.h"

namespace rtconf {

namespace {

// Whether the text is UTF-8 with a few bad bytes rather than another
// encoding: more well-formed multi-byte characters than broken bytes.
bool mostly_utf8(std::string_view text) {
  int good = 0, bad = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const Utf8Char ch = utf8_decode_at(text, pos);
    if (!ch.valid) ++bad;
    if (ch.valid && ch.length > 1) ++good;
    pos += ch.length;
  }
  return good > bad;
}

// EUC-JP is the other encoding Japanese text is often saved in. Its text
// hardly ever passes for code page 932 the other way round (the kana of
// code page 932 start with 0x82 and 0x83, which EUC-JP never has), but EUC-JP
// text can pass for code page 932: half-width katakana and user-defined rows.
constexpr const char* euc_jp = "EUC-JP-MS";

bool is_euc_jp(std::string_view text) { return Codec("UTF-8", euc_jp).convert(text).has_value(); }

}  // namespace

PackText pack_text_as_utf8(std::string raw) {
  if (first_invalid_utf8(raw) == std::string_view::npos) return {std::move(raw), PackEncoding::utf8};
  if (mostly_utf8(raw)) return {std::move(raw), PackEncoding::broken_utf8};
  if (!is_euc_jp(raw)) {
    if (std::optional<std::string> converted = utf8_from_cp932(raw))
      return {std::move(*converted), PackEncoding::cp932};
  }
  return {std::move(raw), PackEncoding::other};
}

std::string not_utf8_advice(std::string_view raw, std::string_view path) {
  const std::string shown = escaped_for_message(path);
  std::string copy(path);
  if (copy.ends_with(".txt")) copy.resize(copy.size() - 4);
  copy += "-utf8.txt";
  if (mostly_utf8(raw))
    return formatted(tr("%s: not UTF-8 text: some bytes are broken (the faults below say where); "
                        "save it again as UTF-8"),
                     shown.c_str());
  const char* encoding = is_euc_jp(raw) ? euc_jp : tr("ENCODING");
  return formatted(tr("%s: not UTF-8 text, nor code page 932; convert it with: iconv -f %s -t UTF-8 %s > %s"),
                   shown.c_str(), encoding, shell_word(path).c_str(), shell_word(copy).c_str());
}

}  // namespace rtconf
