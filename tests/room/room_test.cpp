// SPDX-License-Identifier: MIT
#include "room/room.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "encoding/sjis_literal.h"
#include "flow/conference_loop.h"
#include "flow/input_row.h"
#include "room/seat_screen.h"
#include "wire/room_protocol.h"

namespace rtconf {
namespace {

// A member's program as a test sees it: the screen the room's packets
// draw, the bells and the end.
struct Member {
  // Points to a seat that room.seats owns; settle() sets it to null once the room has let the seat
  // go.
  Seat* seat = nullptr;
  Console screen;
  int bells = 0;
  std::optional<RoomEnd> end;
  std::vector<std::string> log;  // the transcript lines as the screen showed them
  bool reading = true;           // false: a program whose terminal takes nothing

  // Empties the seat's outbox as a member's program would, packet by packet in the order queued. A
  // packet that does not parse fails the test and leaves the outbox as it is.
  void read_packets() {
    if (!reading || seat == nullptr) return;
    for (const std::string& packet : seat->outbox) {
      const std::optional<RoomMessage> message = parse_room_message(packet);
      ASSERT_TRUE(message.has_value()) << "the room sends only what a member can read";
      if (const auto* update = std::get_if<ScreenUpdateMessage>(&*message))
        apply_screen_update(*update, screen);
      if (std::holds_alternative<BellMessage>(*message)) ++bells;
      if (const auto* e = std::get_if<RoomEndMessage>(&*message)) end = e->why;
      if (const auto* line = std::get_if<TranscriptLineMessage>(&*message)) log.push_back(line->line);
    }
    // outbox_bytes counts what the outbox holds, so the two are emptied together.
    seat->outbox.clear();
    seat->outbox_bytes = 0;
  }

  // Read from the screen the packets drew, not from the room's own copy, so that a lost or wrong
  // update shows up.
  std::string row(int r) const { return row_text(screen.cells, r); }
  // Looks at one row at a time: text that wraps onto the next row is not found.
  bool shows(std::string_view text) const {
    for (int r = 1; r <= screen_rows; ++r)
      if (row(r).find(text) != std::string::npos) return true;
    return false;
  }
};

ClockReading evening() {
  ClockReading reading;
  reading.year = 1996;
  reading.month = 11;
  reading.day = 8;
  // Hundredths of a second since midnight: 360000 make an hour, so this is 21:00.
  reading.hundredths = 21 * 360000;
  return reading;
}

RoomChoices seeded(double seed) {
  RoomChoices choices;
  choices.conference.seed = seed;
  return choices;
}

// Runs a whole room without sockets or waiting. Packets go in through room_take_packet and come
// out of each seat's outbox. Two clocks stand still until moved: `now`, which run_until steps to
// the room's next due time, and `time_of_day`, which a test sets by hand.
struct RoomTest : ::testing::Test {
  // Declared before `room`, whose clock function reads it, so that it has its value before the
  // room can ask for the time.
  ClockReading time_of_day = evening();
  Room room{seeded(7), [this] { return time_of_day; }};
  RoomTime now{};
  // Held by pointer, so that the Member& given out by connect() stays valid when a later one makes
  // the vector grow.
  std::vector<std::unique_ptr<Member>> members;

  Member& connect(const MemberHello& hello = {}) {
    members.push_back(std::make_unique<Member>());
    Member& m = *members.back();
    m.seat = &room_add_seat(room, -1, now);
    room_take_packet(room, *m.seat, encode_member_hello(hello), now);
    settle();
    return m;
  }

  // Turns Shift-JIS text into keys and sends them in one packet. A byte of 0x81 to 0x9F or from
  // 0xE0 up takes the next byte with it: 82 A0 becomes one Key{0x82, 0xA0}, while "a" becomes
  // Key{0x61, 0}. A lead byte at the very end goes alone. The member's seat must still be set, so
  // nothing can be typed in a later call once the room has dropped it.
  void type(Member& m, std::string_view keys) {
    std::vector<Key> ks;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const auto b = static_cast<std::uint8_t>(keys[i]);
      if (b >= 0x81 && i + 1 < keys.size() && (b <= 0x9F || b >= 0xE0)) {
        ks.push_back(Key{b, static_cast<std::uint8_t>(keys[++i])});
      } else {
        ks.push_back(Key{b, 0});
      }
    }
    room_take_packet(room, *m.seat, encode_member_keys(ks), now);
    settle();
  }

  Member& sign_on(std::string_view handle) {
    Member& m = connect();
    // The first line answers the handle prompt and the second the channel prompt, which takes 1
    // and refuses 2.
    type(m, std::string(handle) + "\r1\r");
    return m;
  }

  // Does what is due without letting time pass.
  // Does what is due without letting time pass, then closes what has gone
  // as the room's loop does.
  void settle() {
    room_advance(room, now);
    room_flush(room);
    // The members read before the sweep, which may free a seat together with an end packet still
    // in its outbox.
    for (auto& m : members) m->read_packets();
    room_sweep(room);
    for (auto& m : members) {
      // Compares addresses only, since a swept seat no longer exists to be looked into.
      const bool kept = std::any_of(room.seats.begin(), room.seats.end(),
                                    [&](const auto& seat) { return seat.get() == m->seat; });
      if (!kept) m->seat = nullptr;
    }
  }

  // Lets time pass until `done` holds or the room has nothing left to do
  // (a bounded number of its own steps).
  template <typename Done>
  bool run_until(Done done) {
    // Time jumps straight to the next due moment, so minutes of crowd talk take no waiting. The
    // bound stops a room that keeps having something due from looping forever.
    for (int i = 0; i < 200000; ++i) {
      settle();
      if (done()) return true;
      const std::optional<RoomTime> due = room_advance(room, now);
      if (!due) return done();
      now = *due;
    }
    return done();
  }
  // The condition never holds, so this stops when nothing is due, or at the bound; its result is
  // false either way.
  bool run_until_quiet() {
    return run_until([] { return false; });
  }

  // The crowd is typing a line on the member's screen, past `column`.
  bool crowd_typing(const Member& m, int column) const {
    // A cursor past `column` means that much of the line is already out. The member's seat must
    // still be set.
    return room.mid_line && !room.playing.empty() && m.seat->speaker.place.column > column &&
           m.seat->speaker.place.row <= last_transcript_row;
  }
  // What is being typed to everyone from here to the end of the act in
  // flight, as text, a "\n" for each line end.
  std::string still_to_type() const {
    std::string text;
    for (const PrintStep& step : room.playing) {
      if (step.kind == PrintStep::Kind::line_end) text += '\n';
      if (step.kind != PrintStep::Kind::character) continue;
      char bytes[2];
      text += step_character(step, bytes);
    }
    return text;
  }
};

TEST_F(RoomTest, AMembersLineIsOnEveryScreenAndOpensTheConference) {
  Member& a = sign_on("aki");
  Member& b = sign_on("bun");
  EXPECT_TRUE(b.shows("－リアルタイム会議開始(終了:/E)－"_sj));
  type(a, "hello\r");
  EXPECT_TRUE(a.shows("(1,aki)hello"));
  EXPECT_TRUE(b.shows("(1,aki)hello")) << "shown at once, the crowd being quiet";
  run_until_quiet();
  EXPECT_TRUE(room.conference->conference_started);
  for (Member* m : {&a, &b}) {
    EXPECT_TRUE(m->shows(Text("はよ～ん☆(代表挨拶中です)＞"_sj) + "aki"));
  }
}

TEST_F(RoomTest, AnAnswerForOneMemberIsOnTheirScreenAlone) {
  Member& a = sign_on("aki");
  Member& b = sign_on("bun");
  type(a, "/U\r");
  EXPECT_TRUE(a.shows("JOB CH  ID       HANDLE"));
  EXPECT_TRUE(a.shows("50   1  ******** aki"));
  EXPECT_TRUE(a.shows("51   1  ******** bun"));
  EXPECT_FALSE(b.shows("JOB CH  ID       HANDLE"));
  for (int r = 1; r <= last_transcript_row; ++r) EXPECT_NE(b.row(r), "/U") << "the echo is the typist's too";
}

// Every answer for the typist alone: the other member's screen never shows it.
TEST_F(RoomTest, EveryAnswerForOneMemberStaysOnTheirScreen) {
  Member& a = sign_on("aki");
  Member& b = sign_on("bun");
  count_present(room.conference->roster);
  // head_count covers the roster, counted just before; aki and bun come on top of it. With 12 of
  // the roster present the answer would be 1(14).
  const std::string status = "1(" + std::to_string(room.conference->roster.head_count + 2) + ")";
  const std::pair<std::string_view, std::string_view> answers[] = {
      {"/?", "◆ リアルタイム会議で使用できるコマンド ◆"_sj},
      {"/SC ward", "- 主催者ぺんたからのメッセ－ジです  -"_sj},
      {"/STAT", status},
      {"/CALL 99", "- 該当利用者はいません -"_sj},
      {"/RECALL 1", "- 司会者はリコ－ルできません -"_sj},
      {"/nothing", "◆ そのようなコマンドはありません ◆"_sj},
  };
  for (const auto& [typed, answer] : answers) {
    now += std::chrono::seconds(1);  // at a person's pace
    type(a, Text(typed) + "\r");
    EXPECT_TRUE(a.shows(answer)) << typed;
    EXPECT_FALSE(b.shows(answer)) << typed;
  }
}

TEST_F(RoomTest, ANewHandleAndACalledParticipantAreEveryonesNews) {
  Member& a = sign_on("aki");
  Member& b = sign_on("bun");
  type(a, "hello\r");
  run_until_quiet();
  type(a, "/HA akira\r");
  type(a, "it is me\r");
  EXPECT_TRUE(b.shows("(1,akira)it is me"));
  // Takes the lowest-numbered participant who is not there. The loop has no end of its own and
  // relies on at least one being absent.
  int absent = 1;
  while (is_present(room.conference->roster, absent)) ++absent;
  type(b, "/CALL " + std::to_string(absent) + "\r");
  const Text call = "(1,bun) (" + room.conference->roster.handles[absent] + Text("、こないかなぁ)"_sj);
  run_until([&] { return a.shows(call); });
  EXPECT_TRUE(a.shows(call));
  EXPECT_TRUE(is_present(room.conference->roster, absent));
}

TEST_F(RoomTest, TheInputRowStaysWhileTheCrowdTypesAbove) {
  Member& a = sign_on("aki");
  Member& b = sign_on("bun");
  type(a, "hello\r");
  type(a, "again\r");
  type(b, "half a li");
  const long scrolls = b.seat->speaker.screen.scroll_count;
  // Four more scrolls are enough to carry the typed text away if it moved with the transcript.
  run_until([&] { return b.seat->speaker.screen.scroll_count > scrolls + 3; });
  ASSERT_GT(b.seat->speaker.screen.scroll_count, scrolls + 3) << "the crowd talked long enough to scroll";
  EXPECT_EQ(b.row(input_row), "half a li");
  EXPECT_EQ(b.screen.row, input_row);
  // Nine characters are typed and columns count from 1, hence 10.
  EXPECT_EQ(b.screen.column, 10) << "the cursor waits after what is typed";
  type(b, "ne\r");
  EXPECT_EQ(b.row(input_row), "");
  run_until([&] { return b.screen.row != input_row; });
  EXPECT_LE(b.screen.row, last_transcript_row) << "an empty row leaves the cursor with the printer";
  run_until([&] { return a.shows("(1,bun)half a line"); });
  EXPECT_TRUE(a.shows("(1,bun)half a line"));
}

// A member's line is on every screen at once, even in the middle of a crowd
// line: it is set above that line, which goes on whole below it.
TEST_F(RoomTest, LinesThatComeWhileTheCrowdTypesAreSetAboveTheLineInProgress) {
  Member& a = sign_on("aki");
  Member& b = sign_on("bun");
  type(a, "first\r");
  run_until([&] { return crowd_typing(b, 10); });
  ASSERT_TRUE(crowd_typing(b, 10)) << "the crowd is in the middle of a line";
  const int row = b.seat->speaker.place.row;
  // What the row holds at this instant. The checks below want it pushed down unchanged by the two
  // new rows, and want the finished line still to start with it.
  const std::string typed_so_far = b.row(row);
  type(b, "one\r");
  type(a, "two\r");
  for (Member* m : {&a, &b}) EXPECT_TRUE(m->shows("(1,bun)one") && m->shows("(1,aki)two"));
  int row_one = 0, row_two = 0;
  for (int r = 1; r <= last_transcript_row; ++r) {
    if (b.row(r) == "(1,bun)one") row_one = r;
    if (b.row(r) == "(1,aki)two") row_two = r;
  }
  ASSERT_GT(row_one, 0);
  EXPECT_EQ(row_two, row_one + 1) << "one after the other, on bun's screen";
  EXPECT_EQ(b.row(row_two + 1), typed_so_far) << "the crowd's line goes on below them";
  const std::size_t logged = b.log.size();
  // The two members' lines are already in the log, so the next entry is the crowd's line that they
  // interrupted.
  run_until([&] { return b.log.size() > logged; });
  ASSERT_GT(b.log.size(), logged);
  EXPECT_EQ(b.log[logged].substr(0, typed_so_far.size()), typed_so_far) << "and ends whole";
  EXPECT_EQ(room.conference->turns_left, turns_per_chat_line) << "the turns count from the latest line";
}

TEST_F(RoomTest, AFloodOfLinesIsRefusedWithABell) {
  Member& a = sign_on("aki");
  std::string flood;
  for (int i = 0; i < 10; ++i) flood += "/STAT\r";
  // All ten lines arrive in one packet with no time passing between them, so they count as one
  // burst.
  type(a, flood);
  EXPECT_EQ(a.bells, 1) << "one bell for the burst";
  int answers = 0;
  for (int r = 1; r <= last_transcript_row; ++r)
    if (a.row(r) == "/STAT") ++answers;
  EXPECT_EQ(answers, static_cast<int>(member_line_burst));
  EXPECT_EQ(a.row(input_row).substr(0, 5), "/STAT") << "the refused line stays to be sent again";
}

TEST_F(RoomTest, AMemberWhoLeavesIsSeenOffAndTheRoomGoesOn) {
  Member& a = sign_on("aki");
  Member& b = sign_on("bun");
  Member& c = sign_on("chi");
  type(a, "hello\r");
  run_until_quiet();
  // Both lines go in one packet, so the room already has the second when it acts on /E.
  type(b, "/E\rstill talking\r");
  EXPECT_EQ(b.end, RoomEnd::normal);
  EXPECT_TRUE(b.shows("－リアルタイム会議終了－"_sj));
  // This connection breaks without an /E; the host sees the member off all the same.
  room_seat_lost(room, *c.seat);
  run_until_quiet();
  EXPECT_TRUE(a.shows(Text("またねぇ☆(代表挨拶中です)＞"_sj) + "bun"));
  EXPECT_TRUE(a.shows(Text("またねぇ☆(代表挨拶中です)＞"_sj) + "chi"));
  EXPECT_FALSE(a.end.has_value());
  EXPECT_FALSE(a.shows("(1,bun)still talking")) << "nothing after /E";
  EXPECT_EQ(room.conference->members.size(), 1u);
}

TEST_F(RoomTest, BreakClosesTheRoomForEveryone) {
  Member& a = sign_on("aki");
  Member& b = sign_on("bun");
  Member& late = connect();
  type(a, "hello\r");
  run_until_quiet();
  type(b, "/BREAK\r");
  run_until_quiet();
  for (Member* m : {&a, &b}) {
    EXPECT_TRUE(m->shows("－リアルタイム会議終了－"_sj));
    EXPECT_EQ(m->end, RoomEnd::normal);
  }
  EXPECT_EQ(late.end, RoomEnd::normal) << "one still signing on is let go too";
  EXPECT_TRUE(room.over);
}

// As alone, the key after the break notice ends its line, so that the
// shell's prompt comes below it rather than over it.
TEST_F(RoomTest, TheBreakKeyAndAKeyEndTheMemberBelowTheNotice) {
  Member& a = sign_on("aki");
  type(a, "\x03");
  run_until_quiet();
  ASSERT_TRUE(a.shows("何かキーを押してください"_sj));
  EXPECT_FALSE(a.end.has_value());
  type(a, "x");
  EXPECT_EQ(a.end, RoomEnd::break_key);
  int notice_row = 0;
  for (int r = 1; r <= screen_rows; ++r)
    if (a.row(r) == "何かキーを押してください"_sj) notice_row = r;
  EXPECT_EQ(a.row(notice_row - 1), "*Break*");
  EXPECT_EQ(a.screen.row, notice_row + 1);
  EXPECT_EQ(a.screen.column, 1);
}

TEST_F(RoomTest, TimeRunningOutClosesTheRoomForEveryone) {
  Member& a = sign_on("aki");
  Member& b = sign_on("bun");
  type(a, "hello\r");
  run_until_quiet();
  // 16 minutes are 96000 hundredths of a second, one minute more than the 15 that the status
  // query's test finds left in a new conference. `now` is not moved here, so it is the time of day
  // that ends the conference.
  time_of_day = clock_advanced(time_of_day, 16 * 60 * 100);
  type(b, "late\r");
  run_until_quiet();
  for (Member* m : {&a, &b}) {
    EXPECT_TRUE(m->shows("－リアルタイム会議終了－"_sj));
    EXPECT_EQ(m->end, RoomEnd::normal);
  }
  EXPECT_TRUE(room.over);
}

TEST_F(RoomTest, AForeignPeerIsLetGoAndNobodyElseNotices) {
  Member& a = sign_on("aki");
  // This seat is not in `members`, so settle() does not read its packets, and the sweep may free
  // it: it has to be checked before the next type().
  Seat& stranger = room_add_seat(room, -1, now);
  room_take_packet(room, stranger, "GET / HTTP/1.0\r\n", now);
  EXPECT_EQ(stranger.stage, SeatStage::gone);
  Seat& old = room_add_seat(room, -1, now);
  room_take_packet(room, old, encode_member_hello(hello_of_version(room_protocol_version + 1)), now);
  ASSERT_FALSE(old.outbox.empty());
  EXPECT_EQ(parse_room_message(old.outbox.back()).value().index(), 2u);
  type(a, "still here\r");
  EXPECT_TRUE(a.shows("(1,aki)still here"));
}

// A member who found the room running is told once, on the sign-on screen,
// which room it is and which of their options it does not use; the one
// who started it is told nothing.
TEST_F(RoomTest, AMemberWhoJoinsARunningRoomIsToldWhichAndWhatIsNotUsed) {
  Member& starter = sign_on("aki");
  // The two flags are combined in one value, and the notice names both options; the starter's
  // default hello brings no notice.
  Member& late = connect(MemberHello{room_protocol_version, true, unused_minutes | unused_seed, "sunday"});
  type(late, "beni\r");
  const auto rows_with = [](const Member& m, std::string_view text) {
    int n = 0;
    for (int r = 1; r <= screen_rows; ++r) n += m.row(r).find(text) != std::string::npos;
    return n;
  };
  EXPECT_EQ(rows_with(late, "◆ 会議室 sunday は開催中です。途中から入ります ◆"_sj), 1);
  EXPECT_EQ(rows_with(late, "◆ --minutes --seed は使いません(会議は開いた人の設定です) ◆"_sj), 1);
  type(late, "2\r1\r");  // a refused channel asks again without the notice
  EXPECT_EQ(rows_with(late, "開催中です"_sj), 1);
  EXPECT_EQ(rows_with(starter, "開催中です"_sj), 0);
  Member& quiet = connect(MemberHello{room_protocol_version, true, 0, "sunday"});
  type(quiet, "chiyo\r");
  EXPECT_EQ(rows_with(quiet, "開催中です"_sj), 1);
  EXPECT_EQ(rows_with(quiet, "は使いません"_sj), 0) << "no options given, none to speak of";
}

// Up and Down bring back the member's own lines on their input row, never
// another member's; the line being typed comes back after the latest.
TEST_F(RoomTest, UpAndDownRecallTheMembersOwnLinesOnly) {
  Member& a = sign_on("aki");
  Member& b = sign_on("beni");
  type(a, "first of aki\r");
  run_until_quiet();
  type(b, "line of beni\r");
  run_until_quiet();
  type(a, "second of aki\r");
  run_until_quiet();
  // Each key is one byte in the typed text, which works as long as type() does not take it for the
  // first half of a double-byte character.
  const std::string up(1, static_cast<char>(keys::up)), down(1, static_cast<char>(keys::down));
  // The unfinished "half" is put by as the draft when Up is pressed; the two Downs further on walk
  // from the first line over the second and back to it.
  type(a, "half" + up);
  EXPECT_EQ(a.row(input_row), "second of aki");
  type(a, up);
  EXPECT_EQ(a.row(input_row), "first of aki");
  const int bells = a.bells;
  type(a, up);
  EXPECT_EQ(a.bells, bells + 1) << "nothing older: a beep";
  EXPECT_EQ(a.row(input_row), "first of aki");
  type(a, down + down);
  EXPECT_EQ(a.row(input_row), "half");
  type(b, up);
  EXPECT_EQ(b.row(input_row), "line of beni");
  type(b, up);
  EXPECT_EQ(b.row(input_row), "line of beni") << "aki's lines are not beni's";
  type(a, up + " again\r");  // a recalled line is edited and sent as typed
  EXPECT_TRUE(run_until([&] { return b.shows("(1,aki)second of aki again"); }));
}

// --list-rooms asks; the room answers and hangs up, and nobody in it
// sees anyone come or go.
TEST_F(RoomTest, AStatusQueryIsAnsweredAndTheAskerIsNoMember) {
  // The asker is not in `members`, so its one packet is taken by hand before settle() can free the
  // seat. An answer of another kind gives a RoomStatus of version 0, which matches none of the
  // expected ones.
  const auto ask = [&] {
    Seat& asker = room_add_seat(room, -1, now);
    room_take_packet(room, asker, encode_status_query(), now);
    EXPECT_EQ(asker.stage, SeatStage::gone);
    EXPECT_EQ(asker.outbox.size(), 1u);
    const std::optional<RoomMessage> answer = parse_room_message(asker.outbox.front());
    asker.outbox.clear();
    asker.outbox_bytes = 0;
    settle();
    return answer && std::holds_alternative<RoomStatus>(*answer) ? std::get<RoomStatus>(*answer)
                                                                 : RoomStatus{0};
  };
  EXPECT_EQ(ask(), (RoomStatus{room_protocol_version, 0, false, 0}));
  EXPECT_FALSE(room.anyone_joined) << "a room asked before anyone came still waits for its first member";
  Member& a = sign_on("aki");
  sign_on("beni");
  // Two members have signed on, but the minutes left stay 0 until a first line opens the
  // conference.
  EXPECT_EQ(ask(), (RoomStatus{room_protocol_version, 2, false, 0}));
  type(a, "hello\r");
  run_until_quiet();
  EXPECT_EQ(ask(), (RoomStatus{room_protocol_version, 2, true, 15}));
  time_of_day.hundredths += 270 * 100;  // four and a half minutes: the host would say 11
  const ScreenCells before = a.screen.cells;
  // 15 minutes less 4.5 leave 10.5, which the room reports rounded up.
  EXPECT_EQ(ask(), (RoomStatus{room_protocol_version, 2, true, 11}));
  run_until_quiet();
  EXPECT_EQ(a.screen.cells.rows, before.rows) << "asking shows nothing to the members";
}

TEST_F(RoomTest, AStalledMemberIsSentNothingUntilItTakesPacketsAgainThenOneUpdate) {
  Member& a = sign_on("aki");
  Member& b = sign_on("bun");
  // Two things are set: `reading` stops this test's program from emptying the outbox, and
  // stalled_since tells the room to stop filling it.
  b.reading = false;
  b.seat->stalled_since = now;  // its connection said it takes nothing
  for (int i = 0; i < 3; ++i) {
    type(a, "line\r");
    run_until_quiet();
  }
  EXPECT_TRUE(b.seat->outbox.empty());
  b.seat->stalled_since.reset();
  b.reading = true;
  settle();
  // Each row is compared with the room's own copy of the screen, so everything missed must have
  // arrived in that one settle().
  for (int r = 1; r <= screen_rows; ++r) EXPECT_EQ(b.row(r), row_text(b.seat->speaker.screen.cells, r)) << r;
}

TEST_F(RoomTest, AMemberTooSlowForTheRoomCostsABoundedBacklogAndGetsTheWholeScreen) {
  Member& a = sign_on("aki");
  Member& b = sign_on("bun");
  // Here stalled_since is left alone, so the room goes on queueing for a program that reads
  // nothing.
  b.reading = false;
  std::size_t most = 0;
  for (int i = 0; i < 16; ++i) {
    type(a, "line\r");
    // The condition is there to note the peak after each step; it returns false, so the run goes
    // on until the room is quiet.
    run_until([&] {
      most = std::max(most, b.seat->outbox_bytes);
      return false;
    });
  }
  EXPECT_GT(most, seat_outbox_limit) << "the crowd said enough to fill it";
  // The limit may be overrun by the packet that crosses it, but by no more than that one.
  EXPECT_LE(most, seat_outbox_limit + room_packet_limit);
  b.reading = true;
  settle();
  for (int r = 1; r <= screen_rows; ++r) EXPECT_EQ(b.row(r), row_text(b.seat->speaker.screen.cells, r)) << r;
  EXPECT_FALSE(a.end.has_value());
}

// Fixed parts of lines, in Shift-JIS as the transcript carries them. The handle goes after the
// goodbye and before the other two.
constexpr std::string_view host_goodbye = "またねぇ☆(代表挨拶中です)＞"_sj;
constexpr std::string_view wrap_up_call = ")みんな、そろそろだよ＞おおる"_sj;
constexpr std::string_view recall_wish = "、いなくならないかなぁ)"_sj;

// The participant whose line the crowd is typing on the member's screen,
// from its "(1,handle)" start, or 0.
int speaker_typed(const Room& room, const Member& m) {
  const std::string row = m.row(m.seat->speaker.place.row);
  const Conference& c = *room.conference;
  // The closing bracket is part of the match, so a speaker counts once the whole handle is typed,
  // and a handle that begins another is not mistaken for it.
  for (int i = 1; i <= participant_count; ++i)
    if (row.rfind("(1," + c.roster.handles[i] + ")", 0) == 0) return i;
  return 0;
}

// Chats until `found` holds while the crowd is in the middle of a line.
template <typename Found>
bool chat_until(RoomTest& t, Member& m, Found found) {
  for (int i = 0; i < 300; ++i) {
    // Two seconds go by between lines, so that they are not refused as a flood.
    t.now += std::chrono::seconds(2);
    t.type(m, "more\r");
    if (t.run_until([&] { return t.crowd_typing(m, 6) && found(); })) return true;
  }
  return false;
}

// A participant sent out in the middle of the crowd's act is seen off after
// the act, and never heard again.
TEST_F(RoomTest, ARecalledParticipantSaysNothingAfterTheHostSawHimOff) {
  Member& a = sign_on("aki");
  Member& b = sign_on("bun");
  type(a, "hello\r");
  run_until_quiet();
  int recalled = 0;
  ASSERT_TRUE(chat_until(*this, a, [&] {
    const int x = speaker_typed(room, b);
    // The host cannot be recalled, so a line of his is no use here.
    if (x == 0 || x == host) return false;
    recalled = x;
    // He has more to say in this act.
    return still_to_type().find("\n(1," + room.conference->roster.handles[x] + ")") != std::string::npos;
  }));
  type(a, "/RECALL " + std::to_string(recalled) + "\r");
  run_until_quiet();
  const Conference& c = *room.conference;
  const Text& handle = c.roster.handles[recalled];
  EXPECT_FALSE(is_present(c.roster, recalled));
  const Text farewell = "(1," + c.roster.handles[host] + ")" + Text(host_goodbye) + handle;
  const auto seen_off = std::find(b.log.begin(), b.log.end(), farewell);
  ASSERT_NE(seen_off, b.log.end());
  for (auto line = seen_off; line != b.log.end(); ++line)
    EXPECT_NE(line->rfind("(1," + handle + ")", 0), 0u) << *line;
}

// /BREAK while the crowd is in the middle of its act: the act ends first,
// and nothing comes after the end notice.
TEST_F(RoomTest, BreakInTheMiddleOfAnActClosesAfterIt) {
  Member& a = sign_on("aki");
  Member& b = sign_on("bun");
  type(a, "hello\r");
  run_until_quiet();
  std::string rest;
  ASSERT_TRUE(chat_until(*this, a, [&] {
    rest = still_to_type();
    return std::count(rest.begin(), rest.end(), '\n') >= 2;  // more lines after this one
  }));
  // Cuts the last line out of the rest. The search starts before the final line end: in "lo\nAB\n"
  // it finds the first one and leaves "AB\n", whose line end is dropped for the comparison with
  // the log.
  const std::string last_of_act = rest.substr(rest.rfind('\n', rest.size() - 2) + 1, std::string::npos);
  type(b, "/BREAK\r");
  run_until_quiet();
  const auto wrap_up = std::find(b.log.begin(), b.log.end(),
                                 "(1," + room.conference->roster.handles[host] + Text(wrap_up_call));
  const auto act_end = std::find(b.log.begin(), b.log.end(), last_of_act.substr(0, last_of_act.size() - 1));
  ASSERT_NE(wrap_up, b.log.end());
  ASSERT_NE(act_end, b.log.end());
  EXPECT_LT(act_end, wrap_up);
  EXPECT_EQ(b.log.back(), "－リアルタイム会議終了－"_sj);
  EXPECT_EQ(b.end, RoomEnd::normal);
}

// Someone who comes in while a line is being typed sees the next line
// whole, never the tail of this one.
TEST_F(RoomTest, AMemberWhoComesInMidLineSeesTheNextLineWhole) {
  Member& a = sign_on("aki");
  type(a, "hello\r");
  run_until_quiet();
  // Any moment in the middle of a line will do, and sign_on lets no time pass, so the line is
  // still unfinished when the new member comes in.
  ASSERT_TRUE(chat_until(*this, a, [] { return true; }));
  Member& late = sign_on("late");
  int notice_row = 0;
  for (int r = 1; r <= last_transcript_row; ++r)
    if (late.row(r) == "－リアルタイム会議開始(終了:/E)－"_sj) notice_row = r;
  ASSERT_GT(notice_row, 0);
  // Four bytes are enough to tell a line's "(1," start from the tail of another.
  run_until([&] { return late.row(notice_row + 1).size() > 3; });
  EXPECT_EQ(late.row(notice_row + 1).substr(0, 3), "(1,");
}

TEST_F(RoomTest, TheBreakKeyTakesOneMemberOutAfterAKey) {
  Member& a = sign_on("aki");
  Member& b = sign_on("bun");
  type(a, "hello\r");
  run_until_quiet();
  type(b, "\x03");
  EXPECT_TRUE(b.shows("*Break*"));
  EXPECT_FALSE(b.end.has_value()) << "the break prompt waits for a key";
  type(b, "x");
  EXPECT_EQ(b.end, RoomEnd::break_key);
  run_until_quiet();
  EXPECT_TRUE(a.shows(Text(host_goodbye) + "bun"));
  EXPECT_EQ(room.conference->members.size(), 1u);
}

TEST_F(RoomTest, TheLowestFreeJobIsGivenAgain) {
  sign_on("aki");
  Member& b = sign_on("bun");
  sign_on("chi");
  type(b, "/E\r");
  // bun's /E freed job 51, which dan gets although chi still holds the higher 52.
  Member& d = sign_on("dan");
  now += std::chrono::seconds(1);
  type(d, "/U\r");
  EXPECT_TRUE(d.shows("51   1  ******** dan"));
  EXPECT_TRUE(d.shows("52   1  ******** chi"));
}

TEST_F(RoomTest, EchoAndHandleAreEachMembersOwn) {
  Member& a = sign_on("aki");
  Member& b = sign_on("bun");
  type(a, "/EC OFF\r");
  type(a, "/HA akira\r");
  type(a, "quiet\r");
  type(b, "loud\r");
  for (Member* m : {&a, &b}) EXPECT_TRUE(m->shows("(1,akira)quiet") && m->shows("(1,bun)loud"));
  auto rows_reading = [](const Member& m, std::string_view text) {
    int n = 0;
    // Compares whole rows, so the spoken "(1,akira)quiet" does not count, just the bare echo.
    for (int r = 1; r <= last_transcript_row; ++r) n += m.row(r) == text;
    return n;
  };
  EXPECT_EQ(rows_reading(a, "quiet"), 0) << "aki's echo is off";
  EXPECT_EQ(rows_reading(b, "loud"), 1) << "bun's is still on";
  EXPECT_EQ(rows_reading(a, "loud"), 0) << "an echo is the typist's alone";
}

TEST_F(RoomTest, ARecallSendsTheParticipantOutForEveryone) {
  Member& a = sign_on("aki");
  Member& b = sign_on("bun");
  type(a, "hello\r");
  run_until_quiet();
  const Conference& c = *room.conference;
  // Looks from 2 up for someone present who is not the host, since the host cannot be recalled;
  // the loop relies on there being one.
  int present = 2;
  while (present == host || !is_present(c.roster, present)) ++present;
  type(b, "/RECALL " + std::to_string(present) + "\r");
  run_until_quiet();
  EXPECT_FALSE(is_present(c.roster, present));
  const Text ask = "(1,bun) (" + c.roster.handles[present] + Text(recall_wish);
  const Text seen_off = Text(host_goodbye) + c.roster.handles[present];
  for (Member* m : {&a, &b}) {
    const auto asked = std::find(m->log.begin(), m->log.end(), ask);
    ASSERT_NE(asked, m->log.end());
    // The wish and two more lines must be there before asked[1] and asked[2] can be read.
    ASSERT_GE(m->log.end() - asked, 3);
    EXPECT_EQ(asked[1].rfind("(1," + c.roster.handles[present] + ")", 0), 0u) << "his farewell";
    EXPECT_NE(asked[2].find(seen_off), std::string::npos) << "the host's";
  }
}

TEST_F(RoomTest, ALiveLineHoldsAtMost158Bytes) {
  Member& a = sign_on("aki");
  // 158 of the 200 letters fit, 80 on the input row and 78 on the next. The other 42 come in the
  // same packet and cost one bell between them.
  type(a, std::string(200, 'x'));
  EXPECT_EQ(a.seat->speaker.edit.line, std::string(live_line_limit, 'x'));
  EXPECT_EQ(live_line_limit, 158u);
  EXPECT_EQ(a.bells, 1);
  EXPECT_EQ(a.row(input_row), std::string(80, 'x'));
  EXPECT_EQ(a.row(input_row + 1), std::string(78, 'x'));
}

TEST_F(RoomTest, AnEmptyHandleAndAWrongChannelAreAskedAgain) {
  Member& a = connect();
  type(a, "\r");
  EXPECT_EQ(a.row(input_row), "ハンドルネ－ムを入れて下さい ------>"_sj);
  type(a, "aki\r2\r");
  EXPECT_TRUE(a.shows("◆ 正しい番号を入力してください ◆"_sj));
  // The handle alone does not make a member; that happens when the channel is accepted.
  EXPECT_TRUE(room.conference->members.empty());
  type(a, "1\r");
  EXPECT_TRUE(a.shows("－リアルタイム会議開始(終了:/E)－"_sj));
  ASSERT_EQ(room.conference->members.size(), 1u);
  EXPECT_EQ(room.conference->members[0]->handle, "aki");
}

}  // namespace
}  // namespace rtconf
