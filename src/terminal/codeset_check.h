// SPDX-License-Identifier: MIT
#pragma once
// The start-up checks on the locale's codeset, made before the terminal is
// touched: the program must be able to show its Shift-JIS text there.

#include <optional>
#include <string>
#include <string_view>

namespace rtconf {

// Whether iconv converts from `from` to `to`; the real one opens them.
using ConversionProbe = bool (*)(const char* to, const char* from);
bool iconv_converts(const char* to, const char* from);

// Why the program cannot run in the codeset the locale names, as one line
// for standard error, or nothing when it can: a codeset that is neither
// UTF-8, ASCII (C and POSIX, taken as UTF-8) nor a Japanese one, where our
// output would be read as other characters or as C1 controls; or an iconv
// that cannot convert code page 932 to UTF-8 (the glyphs and their widths),
// or to and from EUC-JP for an EUC-JP terminal, where every Japanese
// character would be lost.
std::optional<std::string> codeset_refusal(std::string_view langinfo_codeset,
                                           ConversionProbe converts = iconv_converts);

}  // namespace rtconf
