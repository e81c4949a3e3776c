// SPDX-License-Identifier: MIT
#include "cli/written_answer.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include "encoding/codec.h"

namespace rtconf {

int write_answer(std::string_view text, const char* what, std::FILE* out, std::FILE* err) {
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  if (written && std::fflush(out) == 0 && std::ferror(out) == 0) return 0;
  const int error = errno;
  std::fprintf(err, "rtconf: cannot write the %s: %s\n", what,
               error != 0 ? std::strerror(error) : "write error");
  return 1;
}

std::string for_terminal(std::string_view text, const char* from, Codeset codeset,
                         std::string_view fallback) {
  const char* to = iconv_name(codeset);
  if (std::strcmp(to, from) == 0) return std::string(text);
  const std::optional<std::string> converted = Codec(to, from).convert(text);
  return converted ? *converted : std::string(fallback);
}

}  // namespace rtconf
