// SPDX-License-Identifier: MIT
#include "terminal/codeset_check.h"

#include "encoding/codec.h"
#include "encoding/codeset.h"
#include "messages/catalogue.h"

namespace rtconf {

namespace {

// The locale's name of its codeset, for the message: only printable ASCII
// reaches the terminal.
std::string shown(std::string_view name) {
  std::string out;
  for (char c : name) out += c >= 0x20 && c < 0x7F ? c : '?';
  return out;
}

std::string conversion_refusal(const char* terminal) {
  return "rtconf: " + formatted(tr("iconv on this system cannot convert code page 932 (CP932) for a %s "
                                   "terminal; without it no Japanese text can be shown or typed"),
                                terminal);
}

}  // namespace

bool iconv_converts(const char* to, const char* from) { return Codec(to, from).valid(); }

std::optional<std::string> codeset_refusal(std::string_view langinfo_codeset, ConversionProbe converts) {
  const std::optional<Codeset> codeset = codeset_from_name(langinfo_codeset);
  if (!codeset)
    return "rtconf: " +
           formatted(tr("the locale's character set %s cannot show Japanese text; use a UTF-8, "
                        "Shift_JIS or EUC-JP locale, such as C.UTF-8, ja_JP.UTF-8, ja_JP.SJIS or "
                        "ja_JP.eucJP"),
                     shown(langinfo_codeset).c_str());
  // Glyph widths come from UTF-8 whatever the terminal speaks. A code page
  // 932 terminal needs nothing more, nor does a UTF-8 one: its keys come in
  // through the program's own table.
  const char* terminal = iconv_name(*codeset);
  if (!converts("UTF-8", "CP932")) return conversion_refusal(terminal);
  if (*codeset != Codeset::euc_jp) return std::nullopt;
  if (!converts(terminal, "CP932") || !converts("CP932", terminal)) return conversion_refusal(terminal);
  return std::nullopt;
}

}  // namespace rtconf
