// SPDX-License-Identifier: MIT
#include "cli/written_answer.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include "encoding/codec.h"
#include "messages/catalogue.h"

namespace rtconf {

int write_answer(std::string_view text, const char* what, std::FILE* out, std::FILE* err) {
  // Cleared first, so that a failure which sets no errno is not reported with an older error's
  // text.
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  // fwrite may only have filled the buffer; the flush makes a full disk show up here, while there
  // is still a status to return.
  if (written && std::fflush(out) == 0 && std::ferror(out) == 0) return 0;
  // Kept at once, because the calls that build the message may change errno.
  const int error = errno;
  const std::string message = formatted(tr("rtconf: cannot write %s: %s"), what,
                                        error != 0 ? std::strerror(error) : tr("write error"));
  std::fputs(in_locale_encoding(message + "\n").c_str(), err);
  return 1;
}

std::string for_terminal(std::string_view text, const char* from, Codeset codeset,
                         std::string_view fallback) {
  const char* to = iconv_name(codeset);
  // Equal names return the bytes unchanged and unchecked, so the fallback plays no part.
  if (std::strcmp(to, from) == 0) return std::string(text);
  const std::optional<std::string> converted = Codec(to, from).convert(text);
  return converted ? *converted : std::string(fallback);
}

}  // namespace rtconf
