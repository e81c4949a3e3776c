// SPDX-License-Identifier: MIT
#pragma once
// Every message the program writes comes from the message catalogue (GNU
// gettext, domain "rtconf"), in UTF-8; the English text is the source text
// and the message when there is no translation. Messages are put into the
// locale's encoding only where they are written out.

#include <span>
#include <string>
#include <string_view>

namespace rtconf {

inline constexpr const char* message_domain = "rtconf";

// The translation of `english`, in UTF-8. (xgettext: --keyword=tr)
const char* tr(const char* english) __attribute__((format_arg(1)));

// Marks a text for the catalogue where it is defined; tr() translates it
// where it is used.
constexpr const char* N_(const char* english) { return english; }

// printf into a string; a translation may reorder the arguments with %1$s.
std::string formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Loads the user's locale for the character type and the messages, or the C
// locale when it cannot be loaded (its messages are then English and
// ASCII), and finds the catalogue in the first of `dirs` that exists.
// Messages stay English in a locale whose encoding cannot show Japanese.
void messages_set_up(std::span<const std::string> dirs);

// A UTF-8 message in the locale's encoding: as it is in a UTF-8 locale,
// converted into Shift_JIS or EUC-JP, and in any other (the C locale) with
// every byte outside ASCII written as \xNN.
std::string in_locale_encoding(std::string_view utf8);

}  // namespace rtconf
