// SPDX-License-Identifier: MIT
#include "commands/listing.h"

#include <algorithm>

#include "conference/posting.h"
#include "encoding/sjis_literal.h"

namespace rtconf {

namespace {

// JOB in columns 1-2, channel in 6, a masked ID in 9-16, the handle from 18.
constexpr std::string_view member_columns = "   1  ******** ";

void post_member(Conference& c, int job, const Text& handle) {
  // Taking the last two bytes keeps the columns aligned: 50 gives "50", and a single digit keeps
  // the blank before it. A JOB number of three digits would lose its first.
  post_text(c, byte_right(number_to_text(static_cast<float>(job)), 2) + Text(member_columns) + handle);
}

}  // namespace

void list_members(Conference& c) {
  end_line(c);
  post_text(c, "JOB CH  ID       HANDLE ");
  for (int i = 1; i <= participant_count; ++i) {
    if (is_present(c.roster, i)) post_member(c, i, c.roster.handles[i]);
  }
  // A player alone has no entry in room_members, so the line is made from user_handle; the loop
  // below then has nothing to add. In a live room it is the other way round.
  if (c.room_members.empty()) post_member(c, first_member_job, c.user_handle);
  for (const RoomMember& member : c.room_members) post_member(c, member.job, member.handle);
}

void post_channel_status(Conference& c, int people) {
  post_text(c, "リアルタイム会議ーステ－タスチャンネル (人数)"_sj);
  // Starting at byte 2 drops the sign position that number_to_text puts before the digits, so 13
  // people show as "1(13)".
  post_text(c, "1(" + byte_mid(number_to_text(static_cast<float>(people)), 2) + ")");
}

void show_status(Conference& c) {
  // Brings roster.head_count up to date; it has to run before the sum below reads it.
  count_present(c.roster);
  // The user is in the room too, or every member of a live room.
  const int members = std::max<int>(1, static_cast<int>(c.room_members.size()));
  // With 12 participants present and room_members empty, max(1, 0) adds one and 13 is shown; with
  // three members in a live room it is 15.
  post_channel_status(c, c.roster.head_count + members);
}

void show_help(Conference& c) {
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
  end_line(c);
  for (std::string_view line : help_lines) post_text(c, line);
  end_line(c);
}

void organizer_notice(Conference& c) {
  post_text(c, "- 主催者ぺんたからのメッセ－ジです  -"_sj);
  post_text(c, "フォ－ラム内でのスクランブルは、ご遠慮ください"_sj);
}

}  // namespace rtconf
