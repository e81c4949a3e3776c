// SPDX-License-Identifier: MIT
#pragma once
// The encoding of a pack file: UTF-8 as written, or code page 932 as many
// Japanese editors save it, read as such; anything else is named, with the
// command that converts it, before its lines are checked.

#include <string>
#include <string_view>

namespace rtconf {

// `broken_utf8`: UTF-8 but for a few bad bytes, whose lines the faults name;
// `other`: another encoding altogether, where every line would be a fault.
enum class PackEncoding { utf8, cp932, broken_utf8, other };

struct PackText {
  std::string utf8;  // the text to compile: converted when it was code page 932
  PackEncoding read_as = PackEncoding::utf8;
};

// A file that is not UTF-8 but converts whole from code page 932 is taken
// as code page 932, unless it is mostly UTF-8 with a few broken bytes or it
// is EUC-JP.
PackText pack_text_as_utf8(std::string raw);

// The one line said of a file that is neither (no line end): that it is not
// UTF-8, and the iconv command that makes a UTF-8 copy of it, with `path`
// shown safely.
std::string not_utf8_advice(std::string_view raw, std::string_view path);

}  // namespace rtconf
