// SPDX-License-Identifier: MIT
#include "room/room_log_text.h"

#include <gtest/gtest.h>

#include "encoding/sjis_literal.h"

namespace rtconf {
namespace {

// What a member may have typed as a handle, as the log shows it: readable,
// and never a control sequence.
TEST(RoomLogText, AHandleIsReadableAndHoldsNoControlByte) {
  const std::string_view kana = "ぽんた"_sj;
  struct Case {
    std::string handle, shown;
  };
  for (const Case& c : {Case{"ami", "「ami」"}, Case{std::string(kana), "「ぽんた」"},
                        Case{"\x1b]0;x\x07", "「\\x1B]0;x\\x07」"}, Case{"a\\b", "「a\\x5Cb」"},
                        Case{"\x7f", "「\\x7F」"}, Case{"\x81", "「\\x81」"}}) {
    EXPECT_EQ(log_handle(c.handle), c.shown) << c.shown;
  }
}

}  // namespace
}  // namespace rtconf
