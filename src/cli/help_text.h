// SPDX-License-Identifier: MIT
#pragma once
// What --help and --version print, from the message catalogue, in UTF-8.

#include <string>

namespace rtconf {

std::string help_text();
std::string version_text();

}  // namespace rtconf
