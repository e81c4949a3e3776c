// SPDX-License-Identifier: MIT
#pragma once
// Answers on standard output (the help, the version, the built-in phrases,
// the list of packs) that must really arrive.

#include <cstdio>
#include <string>
#include <string_view>

#include "encoding/codeset.h"

namespace rtconf {

// Writes all of `text` to `out`: 0, or 1 with a message on `err` naming
// `what` when it could not be written (a full disk or a closed pipe must not
// pass for success).
int write_answer(std::string_view text, const char* what, std::FILE* out, std::FILE* err);

// `text`, in the encoding `from` names, in the locale's encoding; `fallback`
// when it does not convert.
std::string for_terminal(std::string_view text, const char* from, Codeset codeset, std::string_view fallback);

}  // namespace rtconf
