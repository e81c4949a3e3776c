// SPDX-License-Identifier: MIT
#pragma once
// Members' text as the room's log shows it.

#include <string>

#include "services/text.h"

namespace rtconf {

// A handle (Shift-JIS) in UTF-8 between 「」, as a person reads it; any
// byte that is not a printable character is written as \xNN, so nothing a
// member typed reaches the log as a control sequence.
std::string log_handle(const Text& handle);

}  // namespace rtconf
