// SPDX-License-Identifier: MIT
#include "terminal/codeset_check.h"

#include <gtest/gtest.h>

#include <string>

namespace rtconf {
namespace {

// An empty optional means the codeset is accepted. A refusal must name the codeset found and a
// locale that would work, so the user can act on it.
TEST(CodesetCheck, RefusesEightBitCodesetsThatAreNotJapanese) {
  for (const char* name : {"ISO-8859-1", "KOI8-R", "GB18030", "BIG5", "EUC-KR", "CP1252"}) {
    const std::optional<std::string> refusal = codeset_refusal(name);
    ASSERT_TRUE(refusal) << name;
    EXPECT_NE(refusal->find(name), std::string::npos) << *refusal;
    EXPECT_NE(refusal->find("ja_JP.UTF-8"), std::string::npos) << *refusal;
  }
  // ANSI_X3.4-1968 is glibc's name for ASCII, the codeset of the plain C locale.
  for (const char* name : {"UTF-8", "ANSI_X3.4-1968", "SHIFT_JIS", "EUC-JP"})
    EXPECT_FALSE(codeset_refusal(name)) << name;
}

TEST(CodesetCheck, ShowsOnlyPrintableBytesOfTheName) {
  const std::optional<std::string> refusal = codeset_refusal("X\x1b]0;t\a\x9b");
  ASSERT_TRUE(refusal);
  // A byte from 0x80 up fails either way: as a signed char it is below 0x20, as an unsigned one it
  // is not below 0x7F.
  for (char c : *refusal) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << *refusal;
}

bool no_cp932(const char* to, const char* from) {
  return std::string(to) != "CP932" && std::string(from) != "CP932";
}

// Differs from no_cp932 in allowing one direction of one pair, so a changed answer between the two
// comes from that pair alone.
bool cp932_only_to_utf8(const char* to, const char* from) {
  return std::string(to) == "UTF-8" && std::string(from) == "CP932";
}

TEST(CodesetCheck, RefusesAnIconvWithoutCodePage932) {
  for (const char* name : {"UTF-8", "SHIFT_JIS", "EUC-JP"}) {
    const std::optional<std::string> refusal = codeset_refusal(name, no_cp932);
    ASSERT_TRUE(refusal) << name;
    EXPECT_NE(refusal->find("CP932"), std::string::npos) << *refusal;
  }
  EXPECT_TRUE(codeset_refusal("EUC-JP", cp932_only_to_utf8));  // neither shown nor typed keys could pass
  // SHIFT_JIS was refused above when this conversion was denied as well, so CP932 to UTF-8 is the
  // one conversion with code page 932 that it needs.
  EXPECT_FALSE(codeset_refusal("SHIFT_JIS", cp932_only_to_utf8));
  EXPECT_FALSE(codeset_refusal("UTF-8", cp932_only_to_utf8));  // typed keys take the program's own table
}

}  // namespace
}  // namespace rtconf
