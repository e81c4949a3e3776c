// SPDX-License-Identifier: MIT
#pragma once
// Signing on, as steps: the sign-on screen and the handle prompt, then what
// an entered handle and an entered channel answer do.

#include <string_view>

#include "conference/conference.h"
#include "encoding/sjis_literal.h"

namespace rtconf {

inline constexpr std::string_view handle_prompt = "ハンドルネ－ムを入れて下さい ------>"_sj;
inline constexpr std::string_view channel_prompt = ":";

// Blanks row 23 of the speaker's screen; its cursor ends at row 24, column 1.
void clear_input_row(Speaker& who);
// After a line typed on the input row: the screen above it is put back as
// it was when the line began (the screen and its scroll count in
// who.before_edit), so that no part of a long line that scrolled it stays
// standing in the transcript.
void put_rows_back_after_input(Speaker& who);

// The speaker's screen comes up blank, with the input row's frame and the
// handle prompt.
void sign_on_begin(Speaker& who);
// The handle was entered (who.edit.line): an empty one is asked for again;
// otherwise the banner, the channel status and the channel question. The
// first handle of the conference draws its starting room.
void handle_entered(Conference& c, Speaker& who);
// The channel answer was entered: 1 (half or full width) opens the
// channel, and true is returned; any other answer is refused and asked again.
bool channel_entered(Conference& c, Speaker& who);

bool is_channel_one(const Text& answer);

}  // namespace rtconf
