// SPDX-License-Identifier: MIT
#pragma once
#include <string_view>

#include "conference/conference.h"
#include "encoding/sjis_literal.h"

namespace rtconf {

// Blanks row 23; the console cursor ends at row 24, column 1.
void clear_input_row(Conference& c);

// Reads a line typed on the input row after `prompt`. A line long enough to
// run past row 24 scrolls the screen while it is typed; once it is entered,
// the screen above the input row is put back as it was, so that no part of
// it stays standing in the transcript.
Text read_input_row(Conference& c, std::string_view prompt);
// Its last step: `before` is the screen, and `scrolls_before` its scroll
// count, from before the input began.
void put_rows_back_after_input(Console& console, const ScreenCells& before, long scrolls_before);

inline constexpr std::string_view handle_prompt = "ハンドルネ－ムを入れて下さい ------>"_sj;
inline constexpr std::string_view channel_prompt = ":";

// The steps of signing on, for a live room, whose members sign on while the
// room goes on. The banner, then the channel status, after the handle:
void show_banner(Conference& c);
// The channel question; the answer is typed right after it, after channel_prompt.
void ask_channel(Conference& c);
bool is_channel_one(const Text& answer);
// The answer typed, as part of the transcript line as shown.
void note_channel_answer(Conference& c, const Text& answer);
// Any other answer: the reminder; the prompt comes again.
void refuse_channel(Conference& c);
// Channel 1: the conference begins for this user.
void open_channel(Conference& c);

// Asks for the handle, draws the starting room, shows the banner and the
// channel status, and asks for the channel until it is 1.
void sign_on(Conference& c);

}  // namespace rtconf
