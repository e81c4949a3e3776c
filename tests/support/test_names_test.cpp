// SPDX-License-Identifier: MIT
#include "support/test_names.h"

#include <gtest/gtest.h>

#include "encoding/sjis_literal.h"

namespace rtconf {
namespace {

TEST(TestNames, WordsAreJoinedCapitalised) {
  EXPECT_EQ(testing::words_name("moderator absent: no remark"), "ModeratorAbsentNoRemark");
  EXPECT_EQ(testing::words_name("8-bit CSI as UTF-8"), "8BitCSIAsUTF8");
}

TEST(TestNames, ATypedLineKeepsItsCaseBlanksAndPunctuation) {
  EXPECT_EQ(testing::typed_name("/CALL 0.6"), "SlashCALL_0Dot6");
  EXPECT_EQ(testing::typed_name("/call  -3"), "Slashcall__Minus3");
  EXPECT_EQ(testing::typed_name("/?"), "SlashQuestion");
  EXPECT_EQ(testing::typed_name(""), "Empty");
  EXPECT_EQ(testing::typed_name("／U"_sj), "x815EU");
  EXPECT_EQ(testing::typed_name("a!b"), "ax21b");
  // The second byte of a double-byte character may be an ASCII letter.
  EXPECT_EQ(testing::typed_name("/CALL ７"_sj), "SlashCALL_x8256");
}

}  // namespace
}  // namespace rtconf
