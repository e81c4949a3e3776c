// SPDX-License-Identifier: MIT
#pragma once
// Unicode to code page 932 at run time: the one way from UTF-8 into the
// program's text. It goes through the same table that turns the fixed texts
// into Shift-JIS at compile time (sjis_literal.h), so a phrase pack can hold
// exactly the characters a fixed text can.

#include <optional>
#include <string>
#include <string_view>

namespace rtconf {

// Appends the code page 932 bytes of `u`; false when code page 932 has no
// character that converts back to `u`. Fixed texts and phrase sources hold
// only these.
bool cp932_append(char32_t u, std::string& out);

// As cp932_append, and also the few characters that code page 932 shows as
// another one but an input method or a translator may write for it (U+301C
// WAVE DASH for the full-width tilde, U+2212 MINUS SIGN for the full-width
// hyphen-minus, ...): text from outside the program, typed keys and
// messages, as glibc's converter takes it.
bool cp932_append_lenient(char32_t u, std::string& out);

// UTF-8 text from outside the program in code page 932, leniently; nothing
// when it is not well-formed UTF-8 or a character has no code page 932 form.
std::optional<std::string> cp932_from_utf8(std::string_view utf8);

}  // namespace rtconf
