// SPDX-License-Identifier: MIT
#include "web/web_token.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "messages/catalogue.h"

namespace rtconf {

std::string make_web_token() {
  std::array<unsigned char, web_token_bytes> bytes{};
  std::size_t got = 0;
  while (got < bytes.size()) {
    // A call may give fewer bytes than asked, so each asks only for those still needed, placed
    // after the first got.
    const ssize_t n = getrandom(bytes.data() + got, bytes.size() - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0)
      throw std::runtime_error(formatted(tr("cannot make the door's token: %s"), std::strerror(errno)));
    got += static_cast<std::size_t>(n);
  }
  static constexpr char digits[] = "0123456789abcdef";
  std::string token;
  for (const unsigned char byte : bytes) {
    // The high half goes first: 0x3A adds '3', then 'a', so 16 bytes make 32 characters.
    token += digits[byte >> 4];
    token += digits[byte & 0x0F];
  }
  return token;
}

bool web_token_matches(std::string_view given, std::string_view token) {
  // The length is no secret: every token has the same.
  if (given.size() != token.size()) return false;
  unsigned char difference = 0;
  // A differing bit stays set whatever follows: 'a' ^ 'c' leaves 0x02, which later equal
  // characters cannot clear, so no early exit is needed.
  for (std::size_t i = 0; i < token.size(); ++i)
    difference |= static_cast<unsigned char>(given[i] ^ token[i]);
  return difference == 0;
}

}  // namespace rtconf
