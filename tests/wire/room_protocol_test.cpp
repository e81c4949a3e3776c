// SPDX-License-Identifier: MIT
#include "wire/room_protocol.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "encoding/sjis_literal.h"
#include "support/console_rows.h"
#include "support/showing_platform.h"
#include "support/test_names.h"

namespace rtconf {
namespace {

using testing::row_text;

// Tests the packets that pass between a room and its members, as bytes and as their effect on a
// screen. The round trips let a room's Console draw through a platform that turns each present
// into a packet, apply those packets to a second Console and compare the two. Other tests encode a
// message and parse it back, or check exact bytes and sizes. The last part builds packets by hand
// from small helpers, first valid ones and then broken ones, and expects the reader for that
// direction to refuse the broken ones.
std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

// The room's side of one member: every update the console shows becomes a
// packet, as the room sends it.
struct WirePlatform final : testing::ShowingPlatform {
  // Packets in the order they were presented, waiting for RoomAndMember::deliver to apply and drop
  // them.
  std::vector<std::string> packets;
  void present(const Console& console) override {
    packets.push_back(encode_screen_update(console, console.damage));
  }
};

// Uses EXPECT_ because ASSERT_ cannot stand in a function that returns a value. After a refusal
// the caller gets an empty message, which deliver recognises by its empty packet and skips.
ScreenUpdateMessage parsed_update(const std::string& packet) {
  std::optional<RoomMessage> message = parse_room_message(packet);
  EXPECT_TRUE(message && std::holds_alternative<ScreenUpdateMessage>(*message))
      << "refused: " << packet.size();
  return message ? std::get<ScreenUpdateMessage>(*message) : ScreenUpdateMessage{};
}

// A room screen and the member's copy, which applies every packet the room
// sends from the start.
struct RoomAndMember {
  // The room holds a pointer to this member, so a copied RoomAndMember would go on sending into
  // the wire of the first one. Make each pair in place.
  WirePlatform wire;
  Console room;
  Console member;

  RoomAndMember() {
    // Set before anything is drawn: the member starts as a fresh Console and can only catch up if
    // the clear, the frame and both lines reach the wire.
    room.platform = &wire;
    console_clear(room);
    draw_input_frame(room);
    console_write_line(room, "(1,ゆきんこ)こんばんは＞ＡＬＬ"_sj);
    console_write_line(room, "(1,ﾄｺﾛﾃﾝ)ﾊﾞﾝｻﾞｰｲ"_sj);
    console_locate(room, input_row, 1);
  }
  // Applies the packets in sending order, since a later one builds on the scrolls and cells of an
  // earlier one. They are dropped afterwards, because applying a scroll twice would move the rows
  // twice.
  void deliver() {
    for (const std::string& packet : wire.packets) {
      const ScreenUpdateMessage update = parsed_update(packet);
      if (!update.packet.empty()) apply_screen_update(update, member);
    }
    wire.packets.clear();
  }
  void expect_equal() const {
    // ASSERT_ leaves the function at the first cell that differs, so a shifted row gives one
    // message instead of one for each cell.
    for (int row = 1; row <= screen_rows; ++row)
      for (int column = 1; column <= screen_columns; ++column)
        ASSERT_EQ(member.cells.at(row, column), room.cells.at(row, column)) << row << "," << column;
    EXPECT_EQ(member.row, room.row);
    EXPECT_EQ(member.column, room.column);
    EXPECT_EQ(member.ruled_rows, room.ruled_rows);
  }
};

// One change to a room that the member already mirrors. The act must end in a present, by itself
// or through console_write, because only what is presented becomes a packet.
struct RoundTrip {
  const char* name;
  std::function<void(Console&)> act;
};
// GoogleTest finds this by its name and argument type; without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const RoundTrip& c, std::ostream* out) { *out << c.name; }

// Lines written at the bottom without a present between them: one update
// with many scrolls.
void scroll_lines(Console& room, int lines) {
  // Starts on the last scrolling row, so that every line advance below scrolls.
  console_locate(room, scroll_bottom, 1);
  for (int i = 0; i < lines; ++i) {
    // console_put_text only marks damage, where console_write would present at once and split the
    // scrolls over several packets.
    console_put_text(room, "(1,ぽん太)" + std::to_string(i));
    console_line_advance(room);
  }
  console_present(room);
}

// The cases cover what a packet has to carry (cells, scrolls, a clear, the cursor) and the places
// where a wide character or the right margin makes a span awkward.
const RoundTrip round_trips[] = {
    {"a typed character", [](Console& room) { console_write(room, "a"); }},
    {"a line that scrolls", [](Console& room) { scroll_lines(room, 1); }},
    {"three scrolls with spans", [](Console& room) { scroll_lines(room, 3); }},
    {"thirty scrolls in one update", [](Console& room) { scroll_lines(room, 30); }},
    {"a cleared screen",
     [](Console& room) {
       console_clear(room);
       console_write(room, "*** 会議室を閉じます ***"_sj);
     }},
    {"a wide character at columns 79 and 80",
     [](Console& room) {
       // The last two columns: the span has to end in the right half at column 80, the highest
       // column a span may name.
       console_locate(room, 5, 79);
       console_write(room, "字"_sj);
     }},
    {"the right half of a wide character overwritten",
     [](Console& room) {
       // Row 1 reads (1,ゆきんこ): the three ASCII characters take columns 1 to 3, ゆ takes 4 and 5, き
       // 6 and 7, ん 8 and 9. Column 9 is therefore the right half of ん, and its left half at
       // column 8 must change on the member's screen too.
       console_locate(room, 1, 9);
       console_write(room, "a");
     }},
    {"an unchanged wide character marked by its right half",
     [](Console& room) {
       // Only column 9 is marked, but a reader refuses a span that starts in a right half. The
       // packet has to take in column 8 as well.
       room.damage.mark(1, 9, 9);
       console_present(room);
     }},
    {"the cursor waiting at column 81",
     [](Console& room) {
       console_locate(room, 10, 1);
       // Eighty dashes from column 1 fill the row and leave the cursor past its end without
       // wrapping. Column 81 is valid for a cursor, though not for a span.
       console_write(room, std::string(screen_columns, '-'));
     }},
};

class ScreenUpdateRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(ScreenUpdateRoundTrip, MakesTheMemberScreenEqualTheRoom) {
  RoomAndMember pair;
  // Brings the member level with the room first, so that the second delivery holds nothing but the
  // act's changes.
  pair.deliver();
  GetParam().act(pair.room);
  pair.deliver();
  pair.expect_equal();
}

INSTANTIATE_TEST_SUITE_P(Updates, ScreenUpdateRoundTrip, ::testing::ValuesIn(round_trips),
                         testing::WordsName{});

// Nine bytes of header, three for the span's row and columns, three for its one cell: 15. The four
// rule bytes go lowest first with bit 0 for row 1, so 0x60 in the third sets bits 21 and 22, which
// are rows 22 and 23. A cell is lead byte, trail byte and kind.
TEST(ScreenUpdate, ATypedCharacterIsFifteenBytes) {
  Console room;
  draw_input_frame(room);
  room.damage.reset();  // the frame went in an earlier packet
  console_locate(room, input_row, 1);
  console_put_char(room, "a");
  // type, flags, scrolls, cursor 23,2, rules below rows 22 and 23, then row 23 columns 1..1: 'a'.
  EXPECT_EQ(encode_screen_update(room, room.damage),
            bytes({'S', 0, 0, 23, 2, 0, 0, 0x60, 0, 23, 1, 1, 'a', 0, 0}));
}

// A full row costs 3 bytes for its span and 80 times 3 for its cells, 243 in all, and a packet
// names a row at most once. Raising the screen size or the bytes per cell raises this total
// against room_packet_limit.
TEST(ScreenUpdate, AWholeScreenOfWideCharactersFitsInOnePacket) {
  Console room;
  // The cells are set directly, which marks no damage; the damage is therefore built by hand
  // below.
  for (auto& row : room.cells.rows)
    for (int column = 0; column < screen_columns; column += 2) {
      row[column] = Cell{0x8A, 0xBF, CellKind::lead_half};
      row[column + 1] = Cell{0, 0, CellKind::trail_half};
    }
  Damage all;
  all.cleared = true;
  for (int row = 1; row <= screen_rows; ++row) all.mark_row(row);
  EXPECT_LE(encode_screen_update(room, all).size(), room_packet_limit);
}

TEST(ScreenUpdate, ApplyingLeavesWhatChangedAsTheDamage) {
  RoomAndMember pair;
  pair.deliver();
  // Forgets the damage of the opening screen, so that the checks see only what the next delivery
  // leaves.
  pair.member.damage.reset();
  console_locate(pair.room, input_row, 5);
  console_write(pair.room, "x");
  // The typed x and the two scrolls travel in separate packets, so applying the second must add to
  // the damage of the first and move it, not replace it.
  scroll_lines(pair.room, 2);
  pair.deliver();
  EXPECT_FALSE(pair.member.damage.cleared);
  // The damage rows count from 0: row 23 is index 22, and two scrolls bring it to index 20.
  EXPECT_EQ(pair.member.damage.scrolls, 2);
  // Row 23 moved up twice with the scrolls; its change went with it.
  EXPECT_EQ(pair.member.damage.rows[20].first, 5);
  // Row 1 shows other text after the scrolls but is not marked, because the scroll count already
  // accounts for it.
  EXPECT_FALSE(pair.member.damage.rows[0].any());
}

// A room whose damage misses half of a wide character it overwrote: the
// member's row loses the other half too, and stays whole.
TEST(ScreenUpdate, ASpanThatCutsAnOldWideCharacterBlanksItsOtherHalf) {
  Console member;
  console_locate(member, 3, 10);
  console_put_text(member, "漢"_sj);  // columns 10 and 11
  console_locate(member, 4, 20);
  console_put_text(member, "字"_sj);  // columns 20 and 21
  member.damage.reset();
  // No flags, no scrolls, cursor at 1,1 and no rules: the spans added below are the whole change.
  const std::string header = bytes({'S', 0, 0, 1, 1, 0, 0, 0, 0});
  // The first span puts x on column 11, the right half of the character in row 3. The second puts
  // y on column 20, the left half of the one in row 4.
  apply_screen_update(parsed_update(header + bytes({3, 11, 11, 'x', 0, 0, 4, 20, 20, 'y', 0, 0})), member);
  // Ten spaces, so column 10 has been blanked although the packet names column 11 alone.
  EXPECT_EQ(row_text(member, 3), std::string(10, ' ') + "x");
  EXPECT_EQ(row_text(member, 4), std::string(19, ' ') + "y");
  // The damage reaches out to the blanked halves at columns 10 and 21. Without that, whatever
  // redraws from it would leave half a character standing.
  EXPECT_EQ(member.damage.rows[2].first, 10);
  EXPECT_EQ(member.damage.rows[3].last, 21);
}

// A room screen holding what no console operation makes still goes as a
// packet the member takes: what a terminal could not show goes as '?'.
TEST(ScreenUpdate, CellsNoTerminalCouldShowGoAsQuestionMarks) {
  Console room;
  auto& row = room.cells.rows[0];
  row[0] = Cell{0, 0, CellKind::trail_half};                // a right half alone
  row[1] = Cell{0x1B, 0, CellKind::single};                 // ESC
  row[2] = Cell{0x8A, 0x20, CellKind::lead_half};           // no character
  row[3] = Cell{0, 0, CellKind::trail_half};                //
  row[79] = Cell{0x8A, 0xBF, CellKind::lead_half};          // a left half in column 80
  room.cells.rows[1][0] = Cell{0x82, 0, CellKind::single};  // a lead byte alone
  // Cells written directly are not marked, so both rows are named here to get them into the
  // packet.
  Damage damage;
  damage.mark_row(1);
  damage.mark_row(2);
  Console member;
  apply_screen_update(parsed_update(encode_screen_update(room, damage)), member);
  // Columns 1 to 4 and column 80 become question marks, with 75 spaces between them: 4 + 75 + 1 =
  // 80. The bad pair in columns 3 and 4 gives one for each of its cells, so nothing after it
  // shifts.
  EXPECT_EQ(row_text(member, 1), "????" + std::string(75, ' ') + "?");
  EXPECT_EQ(row_text(member, 2), "?");
}

TEST(MemberMessages, ParseAsEncoded) {
  // The longest name a hello may carry; the refused packets try one that is too long.
  const std::string name(hello_room_name_limit, 'n');
  for (const MemberHello& sent :
       {MemberHello{}, hello_of_version(7),
        MemberHello{room_protocol_version, true, unused_minutes | unused_speed, "\x93\xfa\x97\x6a sunday"},
        MemberHello{room_protocol_version, true, unused_minutes | unused_seed | unused_phrases | unused_speed,
                    name}}) {
    const std::optional<MemberMessage> hello = parse_member_message(encode_member_hello(sent));
    ASSERT_TRUE(hello && std::holds_alternative<MemberHello>(*hello));
    EXPECT_EQ(std::get<MemberHello>(*hello), sent);
  }
  // Control codes, an ASCII letter, a half-width kana and two double-byte characters, one of them
  // with the high lead byte 0xFC. All have to come back as the same lead and trail.
  const std::vector<Key> keys = {
      control_key(keys::enter), control_key(0), control_key(keys::del), Key{'a', 0}, Key{0xB1, 0},
      Key{0x8A, 0xBF},          Key{0xFC, 0x4B}};
  // Exactly as many keys as a packet may hold; too_many_keys goes one over.
  std::vector<Key> paste(keys_per_packet, Key{'a', 0});
  for (const std::vector<Key>& sent : {keys, paste}) {
    const std::optional<MemberMessage> message = parse_member_message(encode_member_keys(sent));
    ASSERT_TRUE(message && std::holds_alternative<MemberKeys>(*message));
    EXPECT_EQ(std::get<MemberKeys>(*message).keys, sent);
  }
}

TEST(RoomMessages, BellAndEveryEndParseAsEncoded) {
  const std::optional<RoomMessage> bell = parse_room_message(encode_bell());
  EXPECT_TRUE(bell && std::holds_alternative<BellMessage>(*bell));
  // Lists the end reasons one by one, so a new one has to be added here. The refused packets use 6
  // as an unknown reason, which must change if a reason ever takes that value.
  for (RoomEnd why : {RoomEnd::normal, RoomEnd::break_key, RoomEnd::version, RoomEnd::dropped, RoomEnd::full,
                      RoomEnd::stopped}) {
    const std::optional<RoomMessage> end = parse_room_message(encode_room_end(why));
    ASSERT_TRUE(end && std::holds_alternative<RoomEndMessage>(*end));
    EXPECT_EQ(std::get<RoomEndMessage>(*end).why, why);
  }
}

// A program that only asks how a room stands, and the room's answer.
TEST(StatusMessages, AQueryAndAStatusParseAsEncoded) {
  // A query from version 7 is parsed and not refused, so the version reaches the caller, who can
  // still answer it.
  for (std::uint8_t version : {room_protocol_version, std::uint8_t{7}}) {
    const std::optional<MemberMessage> query = parse_member_message(encode_status_query(version));
    ASSERT_TRUE(query && std::holds_alternative<StatusQuery>(*query));
    EXPECT_EQ(std::get<StatusQuery>(*query).version, version);
  }
  // The upper limits are included: 50 members and 60 minutes parse here, while 51 and 61 are among
  // the refused packets.
  for (const RoomStatus& status :
       {RoomStatus{room_protocol_version, 0, false, 0}, RoomStatus{room_protocol_version, 50, true, 60},
        RoomStatus{room_protocol_version, 3, true, 0}}) {
    const std::optional<RoomMessage> message = parse_room_message(encode_room_status(status));
    ASSERT_TRUE(message && std::holds_alternative<RoomStatus>(*message));
    EXPECT_EQ(std::get<RoomStatus>(*message), status);
  }
  // Another version's status says which version, whatever follows it.
  const std::optional<RoomMessage> other = parse_room_message("Trtconf-room" + bytes({9, 200, 7, 7, 7}));
  ASSERT_TRUE(other && std::holds_alternative<RoomStatus>(*other));
  // The 200 after version 9 would be too many members in this version, but it is not read: the
  // other fields keep their defaults.
  EXPECT_EQ(std::get<RoomStatus>(*other), RoomStatus{9});
}

// ---- what the readers refuse ----

enum class Reader { member, room };

// One packet and the reader that must refuse it. The reader is part of the case, since the same
// bytes can be valid in the other direction.
struct Refused {
  const char* name;
  Reader reader;
  std::string packet;
};
void PrintTo(const Refused& c, std::ostream* out) { *out << c.name; }

// Type, flags, scrolls, cursor row and column, then four rule bytes. It must stay above the
// refused table: constants in one source file are initialised in the order they are written, and
// the table builds packets from this one.
const std::string update_header = bytes({'S', 0, 0, 23, 2, 0, 0, 0, 0});
// Adds span records to the valid header. A record is row, first column, last column, then three
// bytes for each cell: lead, trail and kind, where kind 0 is single, 1 a left half and 2 a right
// half.
std::string update(std::initializer_list<int> records) { return update_header + bytes(records); }
// The body is a key count in two bytes, low byte first, then a lead and a trail byte for each key.
std::string keys_packet(std::initializer_list<int> body) { return "K" + bytes(body); }
// A hello of this version: flags, unused options, name length, name.
std::string hello_packet(std::initializer_list<int> body) {
  return "Hrtconf-room" + bytes({room_protocol_version}) + bytes(body);
}

// The count is true and all the keys are there, so the limit is the only ground for refusing this
// packet.
std::string too_many_keys() {
  constexpr int count = keys_per_packet + 1;
  std::string packet = keys_packet({count & 0xFF, count >> 8});
  for (int i = 0; i < count; ++i) packet += "a" + bytes({0});
  return packet;
}

// The valid packets the refused ones are made from.
TEST(RefusedPackets, TheirValidBasesParse) {
  // Row 1 holds a single a in column 1; row 2 holds a wide character in columns 1 and 2, as a left
  // half with both bytes and a right half with none.
  EXPECT_TRUE(parse_room_message(update({1, 1, 1, 'a', 0, 0, 2, 1, 2, 0x8A, 0xBF, 1, 0, 0, 2})));
  // An update without spans is valid: it can move just the cursor.
  EXPECT_TRUE(parse_room_message(update_header));
  EXPECT_TRUE(parse_member_message(keys_packet({1, 0, 'a', 0})));
  // Flag 1, unused options 3, a name of 2 bytes, then the name nm.
  EXPECT_TRUE(parse_member_message(hello_packet({1, 3, 2, 'n', 'm'})));
  EXPECT_TRUE(parse_member_message("Qrtconf-room" + bytes({room_protocol_version})));
  // Three members, started, 12 minutes left. Sent to the room instead, the same bytes are one of
  // the refused cases.
  EXPECT_TRUE(parse_room_message("Trtconf-room" + bytes({room_protocol_version, 3, 1, 12})));
}

// The test sees that a packet is refused but not why. Keep each case a single step away from a
// packet that parses, or another fault may hide the one its name gives. The name of 33 bytes, for
// example, really has 33 bytes after its length, so it cannot be refused for being cut short.
const Refused refused[] = {
    {"an empty member packet", Reader::member, ""},
    {"an unknown member type", Reader::member, "X"},
    {"a screen update sent to the room", Reader::member, update_header},
    {"a hello of another magic", Reader::member, "Hrtconf-rooM" + bytes({2, 0, 0, 0})},
    {"a hello cut short", Reader::member, "Hrtconf-room"},
    {"a hello without its fields", Reader::member, hello_packet({})},
    {"a hello with a byte after it", Reader::member, hello_packet({0, 0, 0, 'x'})},
    {"a hello with an unknown flag", Reader::member, hello_packet({2, 0, 0})},
    {"a hello with an unknown option", Reader::member, hello_packet({1, 16, 0})},
    {"a name shorter than said", Reader::member, hello_packet({1, 0, 3, 'n', 'm'})},
    {"a name longer than a hello takes", Reader::member, hello_packet({1, 0, 33}) + std::string(33, 'n')},
    {"an escape in the name", Reader::member, hello_packet({1, 0, 2, 0x1B, '['})},
    {"a lead byte alone in the name", Reader::member, hello_packet({1, 0, 1, 0x93})},
    {"no keys", Reader::member, keys_packet({0, 0})},
    {"more keys than a packet takes", Reader::member, too_many_keys()},
    {"a key count cut short", Reader::member, keys_packet({1})},
    {"fewer keys than counted", Reader::member, keys_packet({2, 0, 'a', 0})},
    {"a byte after the keys", Reader::member, keys_packet({1, 0, 'a', 0, 0})},
    {"a control code with a trail byte", Reader::member, keys_packet({1, 0, 0x0D, 'a'})},
    {"a lead byte alone as a key", Reader::member, keys_packet({1, 0, 0x82, 0})},
    {"a single byte that is no character as a key", Reader::member, keys_packet({1, 0, 0x80, 0})},
    {"a key pair that is no character", Reader::member, keys_packet({1, 0, 0x82, 0x20})},
    {"an empty room packet", Reader::room, ""},
    {"an unknown room type", Reader::room, "X"},
    {"a hello sent to a member", Reader::room, encode_member_hello()},
    {"an update header cut short", Reader::room, bytes({'S', 0, 0, 23, 2, 0, 0, 0})},
    {"an unknown flag", Reader::room, bytes({'S', 2, 0, 23, 2, 0, 0, 0, 0})},
    {"more scrolls than rows", Reader::room, bytes({'S', 0, 25, 23, 2, 0, 0, 0, 0})},
    {"the cursor on row 0", Reader::room, bytes({'S', 0, 0, 0, 2, 0, 0, 0, 0})},
    {"the cursor on row 25", Reader::room, bytes({'S', 0, 0, 25, 2, 0, 0, 0, 0})},
    {"the cursor in column 0", Reader::room, bytes({'S', 0, 0, 23, 0, 0, 0, 0, 0})},
    {"the cursor in column 82", Reader::room, bytes({'S', 0, 0, 23, 82, 0, 0, 0, 0})},
    {"a rule below row 26", Reader::room, bytes({'S', 0, 0, 23, 2, 0, 0, 0, 2})},
    {"a span on row 0", Reader::room, update({0, 1, 1, 'a', 0, 0})},
    {"a span on row 26", Reader::room, update({26, 1, 1, 'a', 0, 0})},
    {"a span from column 0", Reader::room, update({1, 0, 0, 'a', 0, 0})},
    {"a span to column 81", Reader::room, update({1, 80, 81, 'a', 0, 0, 'b', 0, 0})},
    {"a span that ends before it starts", Reader::room, update({1, 5, 4})},
    {"spans out of row order", Reader::room, update({2, 1, 1, 'a', 0, 0, 1, 1, 1, 'b', 0, 0})},
    {"a row twice", Reader::room, update({1, 1, 1, 'a', 0, 0, 1, 3, 3, 'b', 0, 0})},
    {"span cells cut short", Reader::room, update({1, 1, 2, 'a', 0, 0})},
    {"a span record cut short", Reader::room, update({1, 1, 1, 'a', 0, 0, 2, 1})},
    {"an unknown cell kind", Reader::room, update({1, 1, 1, 'a', 0, 3})},
    {"an escape in a cell", Reader::room, update({1, 1, 1, 0x1B, 0, 0})},
    {"a delete in a cell", Reader::room, update({1, 1, 1, 0x7F, 0, 0})},
    {"a lead byte alone in a cell", Reader::room, update({1, 1, 1, 0x82, 0, 0})},
    {"a single cell with a trail byte", Reader::room, update({1, 1, 1, 'a', 'b', 0})},
    {"a pair that is no character", Reader::room, update({1, 1, 2, 0x82, 0x20, 1, 0, 0, 2})},
    {"a span that ends in a left half", Reader::room, update({1, 1, 1, 0x8A, 0xBF, 1})},
    {"a left half before a single cell", Reader::room, update({1, 1, 2, 0x8A, 0xBF, 1, 'a', 0, 0})},
    {"a span that starts in a right half", Reader::room, update({1, 2, 2, 0, 0, 2})},
    {"a right half holding bytes", Reader::room, update({1, 1, 2, 0x8A, 0xBF, 1, 'a', 0, 2})},
    {"a bell with a byte after it", Reader::room, bytes({'B', 0})},
    {"an end without its reason", Reader::room, "E"},
    {"an unknown end reason", Reader::room, bytes({'E', 6})},
    {"an end with a byte after it", Reader::room, bytes({'E', 0, 0})},
    {"a query with a byte after it", Reader::member, "Qrtconf-room" + bytes({room_protocol_version, 0})},
    {"a query of another magic", Reader::member, "Qrtconf-rooM" + bytes({1})},
    {"a status sent to the room", Reader::member, "Trtconf-room" + bytes({room_protocol_version, 3, 1, 12})},
    {"a query sent to a member", Reader::room, encode_status_query()},
    {"a transcript line longer than a packet", Reader::room, "L" + std::string(room_packet_limit, 'x')},
    {"a status cut short", Reader::room, "Trtconf-room" + bytes({room_protocol_version, 3, 1})},
    {"a status with a byte after it", Reader::room,
     "Trtconf-room" + bytes({room_protocol_version, 3, 1, 12, 0})},
    {"a status of 51 members", Reader::room, "Trtconf-room" + bytes({room_protocol_version, 51, 1, 12})},
    {"a status neither started nor not", Reader::room,
     "Trtconf-room" + bytes({room_protocol_version, 3, 2, 12})},
    {"a status of 61 minutes left", Reader::room, "Trtconf-room" + bytes({room_protocol_version, 3, 1, 61})},
    {"minutes left before the start", Reader::room,
     "Trtconf-room" + bytes({room_protocol_version, 3, 0, 12})},
};

class RefusedPacket : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedPacket, IsRefused) {
  const Refused& c = GetParam();
  // Each packet goes only to the reader its case names; the other one might accept it.
  if (c.reader == Reader::member)
    EXPECT_FALSE(parse_member_message(c.packet));
  else
    EXPECT_FALSE(parse_room_message(c.packet));
}

INSTANTIATE_TEST_SUITE_P(Packets, RefusedPacket, ::testing::ValuesIn(refused), testing::WordsName{});

}  // namespace
}  // namespace rtconf
