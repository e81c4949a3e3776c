// SPDX-License-Identifier: MIT
#pragma once
// Names of parameterised test cases made from what the case says, so that a
// name stays the same from build to build and `ctest -R` or --gtest_filter
// can pick it: never the bytes of the parameter.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace rtconf::testing {

// Words as one name, each capitalised, everything but letters and digits
// dropped: "moderator absent: no remark" gives "ModeratorAbsentNoRemark".
std::string words_name(std::string_view words);

// A typed line as a name: letters and digits as they are, a blank as "_",
// ASCII punctuation by its name and any other byte as its hex code:
// "/CALL 0.6" gives "SlashCALL_0Dot6", "／U" in Shift-JIS "x815EU", and the
// empty line "Empty".
std::string typed_name(std::string_view typed);

// The generator for cases whose `typed` field is the line they type.
struct TypedName {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return typed_name(info.param.typed);
  }
};

// The generator for cases with a `name` field of words.
struct WordsName {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return words_name(info.param.name);
  }
};

}  // namespace rtconf::testing
