// SPDX-License-Identifier: MIT
#pragma once
// How the program says a phrase item: the line it joins, who says it, what
// stands before and after it, and whose handle follows. The crowd and the
// ceremonies compose their lines with these forms, and the pack check lays
// every line out with the same forms, so both see the lines the screen shows.

#include <array>
#include <string>
#include <string_view>

#include "encoding/sjis_literal.h"
#include "phrases/participants.h"

namespace rtconf {

// A conference line: "(1," + speaker + ")" + body; the 1 is the channel.
inline constexpr std::string_view line_opening = "(1,";
inline constexpr std::string_view line_speaker_end = ")";
std::string conference_line(std::string_view speaker, std::string_view body);

// Who says a form, or whose handle follows it, besides a participant number.
inline constexpr int anyone = 0;
inline constexpr int anyone_else = -1;  // as an addressee: anyone but the speaker
inline constexpr int nobody = -2;       // as an addressee: no handle follows
inline constexpr int the_item = -3;     // as a speaker: the item itself is the name said under

struct LineForm {
  std::string_view list{};  // the list of the layout the item comes from
  int speaker = anyone;
  // Who never says it, though the speaker is anyone: the participants with
  // a line of their own there (crowd/arrivals.cpp, flow/ceremonies.cpp).
  std::array<int, 5> never{};
  int quoted = 0;            // the participant whose line the item is dressed as, "(1," + handle + ")"
  std::string_view after{};  // joined after the item
  int addressee = nobody;
  int first_item = 1;   // the items drawn for it, 1-based
  int last_item = 0;    // 0: to the end of the list
  int record_item = 0;  // of records of several items, only this one (1-based); 0: every one
};

// The body of the line: the item as `form` joins it, with `addressee`'s
// handle after it when the form has one, and `quoted`'s handle when the
// form dresses it as a quote. A form said under the item (`the_item`)
// has its `after` alone as body.
std::string line_body(const LineForm& form, std::string_view item, std::string_view addressee = {},
                      std::string_view quoted = {});

namespace forms {
inline constexpr LineForm question{.list = "episode_questions", .addressee = anyone_else};
inline constexpr LineForm reply{.list = "replies", .addressee = anyone_else};
inline constexpr LineForm shout{.list = "shouts"};
inline constexpr LineForm murmur{.list = "murmurs", .after = "＞"_sj, .addressee = anyone_else};
inline constexpr LineForm grumble{.list = "grumbles"};
inline constexpr LineForm risque_line{.list = "risque_lines"};
// The offender may be the moderator himself.
inline constexpr LineForm penalty_call{
    .list = "penalty_calls", .speaker = moderator, .after = "＞"_sj, .addressee = anyone};
// The host shows the poster of another room's banner the first yellow card.
inline constexpr LineForm banner_card{.list = "penalty_calls",
                                      .speaker = host,
                                      .after = "＞"_sj,
                                      .addressee = banner_poster,
                                      .first_item = 4,
                                      .last_item = 4};
inline constexpr LineForm skit_setup{.list = "skit_pairs", .speaker = skit_teller, .record_item = 1};
inline constexpr LineForm skit_twist{
    .list = "skit_pairs", .never = {skit_teller}, .quoted = skit_teller, .record_item = 2};
// The moderator throws " やめい " at the teller instead.
inline constexpr LineForm retort{
    .list = "retort_line", .never = {skit_teller, moderator}, .after = "＞"_sj, .addressee = skit_teller};
// An arrival draws items 1 to 5 only; the host never arrives.
inline constexpr LineForm greeting{.list = "greetings",
                                   .never = {host, goblin, impostor, song_lover},
                                   .after = "＞ＡＬＬ"_sj,
                                   .last_item = 5};
inline constexpr LineForm song_pick{
    .list = "song_picks", .speaker = song_lover, .after = "でもどうぞ＞ＡＬＬ"_sj};
inline constexpr LineForm staff_hello{
    .list = "staff_names", .speaker = the_item, .after = "こんばんは＞ＡＬＬ"_sj};
inline constexpr LineForm farewell{.list = "farewells",
                                   .never = {host, poet, script_user, goblin, song_lover}};
inline constexpr LineForm gadget_warning{
    .list = "gadget_names", .speaker = song_lover, .after = "にきをつけてね(ｫｨｫｨ)＞ＡＬＬ"_sj};
inline constexpr LineForm foreign_banner{.list = "other_rt_banners", .speaker = banner_poster};
inline constexpr LineForm closing_shout{.list = "closing_shouts"};
inline constexpr LineForm after_show{.list = "after_show_lines", .never = {poet, goblin, song_lover}};
inline constexpr LineForm after_show_gadget{
    .list = "gadget_names", .speaker = song_lover, .after = "にきをつけてね～＞ＡＬＬ"_sj};

// Every form a phrase item is said in.
inline constexpr LineForm every_form[] = {
    question,    reply,          shout,          murmur,        grumble,    risque_line,      penalty_call,
    banner_card, skit_setup,     skit_twist,     retort,        greeting,   song_pick,        staff_hello,
    farewell,    gadget_warning, foreign_banner, closing_shout, after_show, after_show_gadget};
}  // namespace forms

// The host's banners: the forum's name, the word, the date and the time.
inline constexpr std::string_view start_word = " ＳＴＡＲＴ "_sj;
inline constexpr std::string_view end_word = " 　ＥＮＤ "_sj;
std::string banner_body(std::string_view forum, std::string_view word, std::string_view stamp);

// A skit as told in a conference of `minutes`: it is written for fifteen
// (１５分, and １５時間 in a twisted retelling).
std::string skit_for_minutes(std::string_view skit, int minutes);

}  // namespace rtconf
