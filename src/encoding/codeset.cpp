// SPDX-License-Identifier: MIT
#include "encoding/codeset.h"

#include <langinfo.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace rtconf {

namespace {

// Turns a locale's codeset name into one of three supported encodings, and that into the name
// iconv expects. Names are compared without hyphens or underscores and in upper case, so "utf-8"
// and "UTF8" match. Entries in the lists below must be written in that form or they never match.
std::string normalised(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (c == '-' || c == '_') continue;
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return out;
}

bool one_of(const std::string& name, std::initializer_list<const char*> names) {
  return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
}

}  // namespace

std::optional<Codeset> codeset_from_name(std::string_view langinfo_codeset) {
  std::string name = normalised(langinfo_codeset);
  if (one_of(name, {"SHIFTJIS", "SJIS", "CP932", "WINDOWS31J", "MSKANJI", "CSSHIFTJIS", "IBM943"}))
    return Codeset::cp932;
  if (one_of(name, {"EUCJP", "EUCJPMS", "EUCJPWIN", "EUCJPOPEN", "UJIS"})) return Codeset::euc_jp;
  // "ANSI_X3.4-1968", the name glibc gives the C locale's codeset, arrives here as "ANSIX3.41968".
  // An empty name also counts as UTF-8.
  if (one_of(name, {"UTF8", "ANSIX3.41968", "ASCII", "USASCII", "646", ""})) return Codeset::utf8;
  return std::nullopt;
}

std::string locale_codeset_name() { return nl_langinfo(CODESET); }

const char* iconv_name(Codeset codeset) {
  switch (codeset) {
    case Codeset::cp932:
      return "CP932";
    case Codeset::euc_jp:
      return "EUC-JP-MS";
    case Codeset::utf8:
      break;
  }
  return "UTF-8";
}

}  // namespace rtconf
