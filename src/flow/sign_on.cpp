// SPDX-License-Identifier: MIT
#include "flow/sign_on.h"

#include "commands/listing.h"
#include "conference/posting.h"
#include "encoding/sjis_literal.h"
#include "screen/line_input.h"

namespace rtconf {

namespace {

constexpr std::string_view rule_of_dashes =
    "----------------------------------------------------------------------------";

}  // namespace

void show_banner(Conference& c) {
  post_text(c, rule_of_dashes);
  post_text(c, "/E  でリアルタイム会議から抜けられます"_sj);
  end_line(c);
  post_text(c, "/U  で会議室にいるメンバーの一覧を表示します"_sj);
  post_text(c, "/H   で操作の説明が出ます"_sj);
  post_text(c, rule_of_dashes);
  end_line(c);
}

// The whole answer must be the digit, in its ASCII or its full-width form; "01" or "1 " is
// refused.
bool is_channel_one(const Text& answer) { return answer == "1" || answer == "１"_sj; }

void ask_channel(Conference& c) { write_on_line(c, "チャンネル (1から1まで)"_sj); }

void note_channel_answer(Conference& c, const Text& answer) {
  transcript_note(c.transcript, Text(channel_prompt) + answer);
}

void refuse_channel(Conference& c) {
  end_line(c);
  post_text(c, "◆ 正しい番号を入力してください ◆"_sj);
}

void open_channel(Conference& c) {
  end_line(c);
  end_line(c);
  post_text(c, "－リアルタイム会議開始(終了:/E)－"_sj);
  // The channel answer was typed straight on the console, so the transcript takes over the
  // console's cursor position once the opening text is out. Later posts then go on from there.
  c.transcript.column = console_column(c.console);
  c.transcript.row = console_row(c.console);
}

namespace {

// The answer is typed inside the transcript, right after the prompt.
void choose_channel(Conference& c) {
  ask_channel(c);
  Text answer = console_read_line(c.console, channel_prompt);
  note_channel_answer(c, answer);
  // There is no limit on tries. A refusal brings back only the ":" prompt, not the channel
  // question, and refused answers are noted in the transcript as well.
  while (!is_channel_one(answer)) {
    refuse_channel(c);
    answer = console_read_line(c.console, channel_prompt);
    note_channel_answer(c, answer);
  }
  open_channel(c);
}

}  // namespace

void clear_input_row(Conference& c) {
  console_locate(c.console, input_row, 1);
  console_write_line(c.console, blank_text(screen_columns));
}

Text read_input_row(Conference& c, std::string_view prompt) {
  // A full copy of the cells, taken with the scroll count before the first key, since the typing
  // itself may change both.
  const ScreenCells before = c.console.cells;
  const long scrolls_before = c.console.scroll_count;
  console_locate(c.console, input_row, 1);
  Text line = console_read_line(c.console, prompt);
  put_rows_back_after_input(c.console, before, scrolls_before);
  return line;
}

void put_rows_back_after_input(Console& console, const ScreenCells& before, long scrolls_before) {
  // Rows count from zero, hence the - 1. A line may spill into this row without scrolling, which
  // the scroll count alone would miss. When neither has happened, nothing is put back and the
  // typed line stays until the caller clears it.
  const bool reached_row_24 = console.cells.rows[scroll_bottom - 1] != before.rows[scroll_bottom - 1];
  if (console.scroll_count != scrolls_before || reached_row_24) console_restore_rows(console, before);
}

void sign_on(Conference& c) {
  do {
    c.user_handle = read_input_row(c, handle_prompt);
  } while (c.user_handle.empty());
  clear_input_row(c);
  // The roster has to be drawn before the channel status below, which reports its head count.
  init_roster(c.roster, c.random);
  c.transcript.row = 3;
  c.transcript.column = 1;
  show_banner(c);
  post_channel_status(c, c.roster.head_count);
  choose_channel(c);
}

}  // namespace rtconf
