// SPDX-License-Identifier: MIT
#include "commands/own_settings.h"

#include <gtest/gtest.h>

#include "encoding/sjis_literal.h"
#include "support/conference_fixture.h"
#include "support/test_names.h"

namespace rtconf {
namespace {

using testing::ConferenceFixture;

// Changes the handle by typing a command, then speaks a line to see that the new handle is used in
// front of it. Each case pairs a typed line with the handle expected.
struct HandleCase {
  std::string_view typed;
  std::string_view handle;
};

class HandleChange : public ::testing::TestWithParam<HandleCase> {};

TEST_P(HandleChange, TakesTheLineAfterTheWordAndOneCharacter) {
  ConferenceFixture f;
  f.enter(GetParam().typed);
  EXPECT_EQ(f.me.handle, GetParam().handle);
  f.take_lines();
  f.enter("hi");
  EXPECT_EQ(f.take_lines().at(1), "(1," + std::string(GetParam().handle) + ")hi");
}

// One character after "/HA" is dropped, whatever it is: "/HAPPY" loses its first P and leaves
// "PY", and of two blanks the second stays. With nothing left, the handle becomes empty.
INSTANTIATE_TEST_SUITE_P(Table, HandleChange,
                         ::testing::Values(HandleCase{"/HA new", "new"},
                                           HandleCase{"/ha  two  blanks", " two  blanks"},
                                           HandleCase{"/HAPPY", "PY"}, HandleCase{"/HA", ""},
                                           HandleCase{"/HA ", ""}, HandleCase{"/HA:名前"_sj, "名前"_sj},
                                           // The separator is one whole character, never half of one.
                                           HandleCase{"/HA　ぼく"_sj, "ぼく"_sj}, HandleCase{"/HAン"_sj, ""},
                                           HandleCase{"/HAンぼく"_sj, "ぼく"_sj}),
                         testing::TypedName{});

}  // namespace
}  // namespace rtconf
