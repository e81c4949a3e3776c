// SPDX-License-Identifier: MIT
#include "commands/listing.h"

#include "conference/posting.h"
#include "encoding/sjis_literal.h"

namespace rtconf {

namespace {

// JOB in columns 1-2, channel in 6, a masked ID in 9-16, the handle from 18.
constexpr std::string_view member_columns = "   1  ******** ";

void post_member(Audience to, int job, const Text& handle) {
  // Keeping the last two bytes lines up the columns: job 5 becomes " 5" with the number's leading
  // sign blank, job 50 becomes "50". A three-digit job would lose its first digit.
  post_text(to, byte_right(number_to_text(static_cast<float>(job)), 2) + Text(member_columns) + handle);
}

}  // namespace

void post_member_list(Conference& c, Audience to) {
  end_line(to);
  post_text(to, "JOB CH  ID       HANDLE ");
  for (int i = 1; i <= participant_count; ++i) {
    if (is_present(c.roster, i)) post_member(to, i, c.roster.handles[i]);
  }
  // Speakers' numbers start at first_member_job, above the participants', and the members are kept
  // in JOB order, so the whole list comes out ascending.
  for (const Speaker* member : c.members) post_member(to, member->job, member->handle);
}

Outcome list_members(Conference& c, Speaker& who) {
  post_member_list(c, only(c, who));
  return answered;
}

void post_channel_status(Audience to, int people) {
  post_text(to, "リアルタイム会議ーステ－タスチャンネル (人数)"_sj);
  // A positive number's text starts with a sign blank; reading from byte 2 drops it, so 12 people
  // print as "1(12)".
  post_text(to, "1(" + byte_mid(number_to_text(static_cast<float>(people)), 2) + ")");
}

int people_in_channel(Conference& c) {
  // head_count is a snapshot that only this call refreshes; without it the total could miss
  // participants who came or went since the last count. Speakers are not in the roster, so they
  // are added separately.
  count_present(c.roster);
  return c.roster.head_count + static_cast<int>(c.members.size());
}

Outcome show_status(Conference& c, Speaker& who) {
  post_channel_status(only(c, who), people_in_channel(c));
  return answered;
}

Outcome show_help(Conference& c, Speaker& who) {
  static constexpr std::string_view help_lines[] = {
      "◆ リアルタイム会議で使用できるコマンド ◆"_sj,
      "/U   リアルタイム会議に参加中のメンバ－の一覧"_sj,
      "/E   リアルタイム会議から抜ける"_sj,
      "/HA (ハンドル)ハンドルを変更する"_sj,
      "/EC ON   センタ－エコ－をＯＮにする"_sj,
      "/EC OFF  センタ－エコ－をＯＦＦにする"_sj,
      "/?   このヘルプメッセ－ジを出す"_sj,
      "/SC キ－ワ－ド 特定のキ－ワ－ドを入力した相手のメッセ－ジのみ表示する"_sj,
      "/STAT 現在参加している人数を表示する"_sj,
  };
  const Audience to = only(c, who);
  end_line(to);
  for (std::string_view line : help_lines) post_text(to, line);
  end_line(to);
  return answered;
}

Outcome organizer_notice(Conference& c, Speaker& who) {
  const Audience to = only(c, who);
  post_text(to, "- 主催者ぺんたからのメッセ－ジです  -"_sj);
  post_text(to, "フォ－ラム内でのスクランブルは、ご遠慮ください"_sj);
  return answered;
}

}  // namespace rtconf
