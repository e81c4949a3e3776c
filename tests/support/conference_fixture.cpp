// SPDX-License-Identifier: MIT
#include "support/conference_fixture.h"

#include <gtest/gtest.h>

#include "encoding/sjis_literal.h"

namespace rtconf::testing {

namespace {

// One record, the stock retort, and the end record.
constexpr char retort_store[] = "\x9C\x34 RET\0\xFF\xFF \0";
// The record begins with the bytes 9C 34, which is 349C with the low byte first. The literal has
// to change together with this constant.
static_assert(records::retort_line == 0x349C);

template <std::size_t N>
void fill(std::array<Text, N>& list, std::string_view tag, std::string_view ending = {}) {
  // Slot 0 is left as it was, so the number in an item equals its index: greetings[3] is "H3".
  for (std::size_t i = 1; i < N; ++i) list[i] = fixture_item(tag, static_cast<int>(i), ending);
}

}  // namespace

Text fixture_item(std::string_view tag, int i, std::string_view ending) {
  return Text(tag) + std::to_string(i) + Text(ending);
}

// No two lists share a tag, so a posted line shows both which list it was drawn from and at which
// index.
PhraseLists fixture_lists() {
  const std::string_view to = "＞"_sj;
  PhraseLists l;
  fill(l.greetings, "H");
  fill(l.penalty_calls, "P");
  fill(l.risque_lines, "X");
  fill(l.skit_setups, "K");
  fill(l.skit_twists, "T");
  fill(l.farewells, "F", "＞ＡＬＬ"_sj);
  fill(l.episode_questions, "Q", to);
  fill(l.replies, "R", to);
  fill(l.shouts, "S");
  fill(l.murmurs, "M");
  fill(l.grumbles, "G");
  fill(l.closing_shouts, "C");
  fill(l.after_show_lines, "A");
  fill(l.goblin_adjectives, "J");
  fill(l.gadget_names, "D");
  fill(l.staff_names, "N");
  fill(l.song_picks, "W");
  fill(l.other_rt_banners, "B");
  l.forum_name = "FORUM";
  return l;
}

Text fixture_handle(int i) { return "h" + std::to_string(i); }

ConferenceFixture::ConferenceFixture() {
  seat_player(c, player);
  console_clear(me.screen);
  // The explicit length keeps the NULs written inside the literal and drops just the terminator
  // that the language adds.
  c.store = PhraseStore{std::string_view(retort_store, sizeof retort_store - 1)};
  c.lists = fixture_lists();
  for (int i = 1; i <= participant_count; ++i) c.roster.handles[i] = fixture_handle(i);
  set_room({host, skit_teller, moderator});
  c.roster_drawn = true;
  me.handle = "me";
  me.stage = SpeakerStage::talking;
  member_comes_in(c, me);
}

void ConferenceFixture::set_room(std::initializer_list<int> present) {
  c.roster.present.fill(0);
  for (int i : present) c.roster.present[i] = 1;
}

void ConferenceFixture::set_all_present() {
  c.roster.present.fill(1);
  // Participants are numbered from 1, so slot 0 stays absent.
  c.roster.present[0] = 0;
}

std::vector<std::string> ConferenceFixture::take_lines() {
  std::vector<std::string> lines = split_lines(log);
  // This also discards a line still open; text that completes it later comes back without its
  // beginning.
  log.clear();
  return lines;
}

EndReason ConferenceFixture::enter(std::string_view line) {
  platform.type_line(line);
  try {
    input_cycle(c, me);
  } catch (const ProgramEnded& end) {
    return end.reason;
  }
  // The same value is returned when a caught end carries input_ended itself.
  return EndReason::input_ended;
}

std::vector<std::string> as_lines(std::initializer_list<std::string_view> lines) {
  return std::vector<std::string>(lines.begin(), lines.end());
}

std::vector<std::string> split_lines(std::string_view log) {
  std::vector<std::string> lines;
  // The view is a copy, so trimming it leaves the caller's log alone. "a\n\nb" gives "a" and an
  // empty line, and "b" is dropped.
  for (std::size_t end; (end = log.find('\n')) != std::string_view::npos; log.remove_prefix(end + 1))
    lines.emplace_back(log.substr(0, end));
  return lines;
}

int draws_between(Random before, const Random& after, int limit) {
  // The state is compared before each step, so equal states give 0 and exactly `limit` draws still
  // count.
  for (int k = 0; k <= limit; ++k) {
    if (before.x == after.x) return k;
    random_next(before);
  }
  return -1;
}

}  // namespace rtconf::testing
