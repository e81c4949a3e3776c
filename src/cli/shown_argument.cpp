// SPDX-License-Identifier: MIT
#include "cli/shown_argument.h"

#include "encoding/escaped.h"

namespace rtconf {

// Escaping covers only the argument; the quotes are added around the result.
std::string shown_argument(std::string_view argument) { return "'" + escaped_for_message(argument) + "'"; }

}  // namespace rtconf
