// SPDX-License-Identifier: MIT
#pragma once
// Phrase packs on disk: reading a source file safely, finding an installed
// pack by name, listing the installed ones.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rtconf {

// Reads the phrase source at `path`: a regular file no larger than any
// source can be. False with a one-line reason (no line end) in `error`.
bool phrase_file_read(const std::string& path, std::string& text, std::string& error);

// `name_or_path` itself when it names an existing file, else the installed
// pack NAME.txt in the first of `dirs` that holds it; empty when neither. A
// NAME is a plain file name: one with a '/' or a leading '.' is never looked
// for in `dirs`.
std::string phrase_pack_path(std::string_view name_or_path, std::span<const std::string> dirs);

// Where installed packs are: each of `relative_to_program` (from the folder
// of the running program, so that an installed tree can move, and a build
// tree finds its own copies) and then `configured`, the folder the build was
// configured for.
std::vector<std::string> pack_directories(std::span<const std::string_view> relative_to_program,
                                          std::string_view configured);

// The player's own folder of packs: $XDG_DATA_HOME/rtconf/phrases, or
// ~/.local/share/rtconf/phrases when that is unset or not an absolute path;
// empty when neither is known.
std::string user_pack_directory(const char* xdg_data_home, const char* home);

struct InstalledPack {
  std::string name;   // the file name without .txt
  std::string title;  // its `# title:` in Shift-JIS, empty when none or unreadable
  std::string dir;    // the folder it was found in
};

// The packs in `dirs`, by name; a name found twice counts once, the first time.
std::vector<InstalledPack> installed_packs(std::span<const std::string> dirs);

// Resolves and reads a pack, as its file holds it. False with the message
// (UTF-8, its line ended) in `report`.
bool phrase_pack_file(std::string_view name_or_path, std::span<const std::string> dirs, std::string& text,
                      std::string& report);

struct PackCheck {
  std::string path;   // the file the name or path led to
  std::string store;  // the compiled records, when sound
  std::string title;  // Shift-JIS
  std::string forum;  // Shift-JIS
  int records = 0;    // the phrase records it holds
  bool read_as_cp932 = false;
  std::string report;    // the messages, each line ended, when not sound
  std::string warnings;  // where its lines break badly on the screen, each line ended, when sound
};

// Resolves, reads and compiles a pack: UTF-8, or code page 932 when that is
// what it is; a file in neither gets one line saying so before its faults.
// With `lay_out_lines`, also the warnings of a sound pack.
bool phrase_pack_check(std::string_view name_or_path, std::span<const std::string> dirs, PackCheck& check,
                       bool lay_out_lines = false);

// Resolves, reads and compiles a pack. True with the compiled records in
// `store`; false with the messages to show (UTF-8, each line ended) in
// `report`.
bool phrase_pack_load(std::string_view name_or_path, std::span<const std::string> dirs, std::string& store,
                      std::string& report);

}  // namespace rtconf
