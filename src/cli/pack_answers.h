// SPDX-License-Identifier: MIT
#pragma once
// The phrase-pack options: --print-phrases, --list-phrases and the pack that
// --phrases names, all answered before the terminal is touched.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "encoding/codeset.h"

namespace rtconf {

// Where installed packs are looked for: beside the program's own
// installation first, then where the build was configured to install them.
std::vector<std::string> installed_pack_dirs();

// --print-phrases: the built-in source, byte for byte. The exit status.
int print_built_in_phrases(std::FILE* out, std::FILE* err);

// --list-phrases: one line per installed pack, its name and its title in the
// locale's encoding. The exit status.
int list_installed_phrases(Codeset codeset, std::FILE* out, std::FILE* err);

// --phrases NAME_OR_FILE: the compiled records in `store`, or false with
// every fault written on `err`.
bool load_requested_phrases(std::string_view name_or_path, Codeset codeset, std::string& store,
                            std::FILE* err);

}  // namespace rtconf
