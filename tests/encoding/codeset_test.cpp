// SPDX-License-Identifier: MIT
#include "encoding/codeset.h"

#include <gtest/gtest.h>

namespace rtconf {
namespace {

// Maps the codeset names a locale may report to the three supported codesets: spellings with or
// without hyphens and in either case are accepted, and the C locale's ASCII name selects UTF-8.
TEST(Codeset, FromLocaleName) {
  EXPECT_EQ(codeset_from_name("UTF-8"), Codeset::utf8);
  EXPECT_EQ(codeset_from_name("ANSI_X3.4-1968"), Codeset::utf8);  // the C locale
  EXPECT_EQ(codeset_from_name(""), Codeset::utf8);
  EXPECT_EQ(codeset_from_name("SHIFT_JIS"), Codeset::cp932);
  EXPECT_EQ(codeset_from_name("sjis"), Codeset::cp932);
  EXPECT_EQ(codeset_from_name("CP932"), Codeset::cp932);
  EXPECT_EQ(codeset_from_name("EUC-JP"), Codeset::euc_jp);
  EXPECT_EQ(codeset_from_name("eucJP"), Codeset::euc_jp);
}

}  // namespace
}  // namespace rtconf
