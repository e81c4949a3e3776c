// SPDX-License-Identifier: MIT
#pragma once
// The page's files, read once when the door opens and served from memory:
// what is served is fixed before the first browser comes.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rtconf {

struct PageFile {
  std::string_view name;
  std::string_view content_type;
  std::string body;
};

// Reads every one of page_file_names from the first of `dirs` that holds
// index.html. False, with error, when none does or a file cannot be read.
bool load_page_files(std::span<const std::string> dirs, std::vector<PageFile>& files, std::string& error);

const PageFile* find_page_file(const std::vector<PageFile>& files, std::string_view name);

}  // namespace rtconf
