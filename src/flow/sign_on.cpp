// SPDX-License-Identifier: MIT
#include "flow/sign_on.h"

#include "commands/listing.h"
#include "conference/posting.h"
#include "flow/input_row.h"

namespace rtconf {

namespace {

// Takes a speaker from a blank screen into the channel, one entered line at a time. sign_on_begin
// asks for the handle, handle_entered accepts it and asks the channel question, and
// channel_entered lets the speaker in or asks again. Between these steps who.stage tells which
// answer is awaited and who.edit holds the line being typed. A step that asks something also
// begins the line edit for its answer.
constexpr std::string_view rule_of_dashes =
    "----------------------------------------------------------------------------";

void show_banner(Audience to) {
  post_text(to, rule_of_dashes);
  post_text(to, "/E  でリアルタイム会議から抜けられます"_sj);
  end_line(to);
  post_text(to, "/U  で会議室にいるメンバーの一覧を表示します"_sj);
  post_text(to, "/H   で操作の説明が出ます"_sj);
  post_text(to, rule_of_dashes);
  end_line(to);
}

void ask_handle(Speaker& who) {
  // Taken before the prompt is drawn, and again at each asking, so that put_rows_back_after_input
  // has the screen as it stood to compare with and restore.
  who.before_edit = who.screen.cells;
  who.scrolls_before_edit = who.screen.scroll_count;
  console_locate(who.screen, input_row, 1);
  line_edit_begin(who.edit, who.screen, handle_prompt, line_limit);
}

// The answer is typed inside the transcript, right after the question.
void ask_channel(Conference& c, Speaker& who) {
  write_on_line(only(c, who), "チャンネル (1から1まで)"_sj);
  line_edit_begin(who.edit, who.screen, channel_prompt, line_limit);
}

void open_channel(Conference& c, Speaker& who) {
  const Audience to = only(c, who);
  end_line(to);
  end_line(to);
  post_text(to, "－リアルタイム会議開始(終了:/E)－"_sj);
  who.place.column = console_column(who.screen);
  who.place.row = console_row(who.screen);
}

}  // namespace

bool is_channel_one(const Text& answer) { return answer == "1" || answer == "１"_sj; }

void clear_input_row(Speaker& who) {
  console_locate(who.screen, input_row, 1);
  console_write_line(who.screen, blank_text(screen_columns));
}

void put_rows_back_after_input(Speaker& who) {
  Console& screen = who.screen;
  const ScreenCells& before = who.before_edit;
  // The scroll count alone would miss a line that ran onto the last scrolling row without
  // scrolling. When neither has changed, the rows are left alone.
  const bool reached_row_24 = screen.cells.rows[scroll_bottom - 1] != before.rows[scroll_bottom - 1];
  if (screen.scroll_count != who.scrolls_before_edit || reached_row_24) console_restore_rows(screen, before);
}

void sign_on_begin(Speaker& who) {
  console_clear(who.screen);
  draw_input_frame(who.screen);
  who.stage = SpeakerStage::handle;
  ask_handle(who);
}

void handle_entered(Conference& c, Speaker& who) {
  put_rows_back_after_input(who);
  if (who.edit.line.empty()) {
    ask_handle(who);
    return;
  }
  who.handle = who.edit.line;
  clear_input_row(who);
  // Drawn once per conference: a later speaker's handle must not replace a roster already in use.
  if (!c.roster_drawn) {
    init_roster(c.roster, c.random);
    c.roster_drawn = true;
  }
  who.place = Transcript{};
  show_banner(only(c, who));
  for (const Text& note : who.sign_on_notes) post_text(only(c, who), note);
  post_channel_status(only(c, who), people_in_channel(c));
  who.stage = SpeakerStage::channel;
  ask_channel(c, who);
}

bool channel_entered(Conference& c, Speaker& who) {
  const Text answer = who.edit.line;
  // The prompt goes in with the answer, so 1 is noted as ":1".
  who.answers->note(Text(channel_prompt) + answer);
  if (!is_channel_one(answer)) {
    const Audience to = only(c, who);
    end_line(to);
    post_text(to, "◆ 正しい番号を入力してください ◆"_sj);
    // The stage stays at channel, so the next entered line comes back to this function.
    line_edit_begin(who.edit, who.screen, channel_prompt, line_limit);
    return false;
  }
  open_channel(c, who);
  member_comes_in(c, who);
  who.stage = SpeakerStage::talking;
  // Without a live row, input_cycle begins the row itself before each line.
  if (who.input_row_live) begin_input_row(who);
  return true;
}

}  // namespace rtconf
