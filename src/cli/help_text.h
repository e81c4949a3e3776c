// SPDX-License-Identifier: MIT
#pragma once
// What --help and --version print, in UTF-8 as written here.

#include <string>
#include <string_view>

namespace rtconf {

std::string_view help_text_english();
std::string_view help_text_japanese();
std::string version_text();

// Whether messages should be Japanese: the first of LC_ALL, LC_MESSAGES and
// LANG that is set and not empty decides, as the locale rules pick them.
// Null stands for unset.
bool japanese_messages(const char* lc_all, const char* lc_messages, const char* lang);

}  // namespace rtconf
