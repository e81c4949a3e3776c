// SPDX-License-Identifier: MIT
#pragma once
// The phrase-pack options: --print-phrases, --check-phrases, --list-phrases
// and the pack that --phrases names, all answered before the terminal is
// touched.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "encoding/codeset.h"

namespace rtconf {

// Where packs are looked for by name: the player's own folder, then beside
// the program's own installation, then where the build was configured to
// install them.
std::vector<std::string> installed_pack_dirs();

// --print-phrases [NAME]: the pack's file byte for byte, or the built-in
// source when no pack is named. The exit status.
int print_phrases(const std::optional<std::string>& name_or_path, std::FILE* out, std::FILE* err);

// --check-phrases FILE|NAME: one line of summary on `out` (the title and forum
// in `codeset`, as --list-phrases shows them) and 0, or every
// fault on `err` and 2.
int check_phrases(std::string_view name_or_path, Codeset codeset, std::FILE* out, std::FILE* err);

// --list-phrases: under each folder, one line per pack, its name and its
// title in the locale's encoding. The exit status.
int list_installed_phrases(Codeset codeset, std::FILE* out, std::FILE* err);

// --phrases NAME_OR_FILE: the compiled records in `store`, or false with
// every fault written on `err`.
bool load_requested_phrases(std::string_view name_or_path, std::string& store, std::FILE* err);

}  // namespace rtconf
