// SPDX-License-Identifier: MIT
#pragma once
// The messages between a room and its members. Each travels as one packet of
// a SOCK_SEQPACKET Unix socket, so the kernel keeps them whole and apart:
// there is no framing of our own. Every reader here takes any bytes at all
// and refuses what is not a well-formed message of this version.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "screen/console.h"

namespace rtconf {

// A packet never exceeds this: a whole screen of cells fits with room to spare.
inline constexpr std::size_t room_packet_limit = 16384;
inline constexpr std::uint8_t room_protocol_version = 2;
// Keys in one packet, at most: a paste comes in several.
inline constexpr std::size_t keys_per_packet = 512;

// ---- member to room ----

// The longest room name a hello carries, in bytes: what a sign-on line
// has room for.
inline constexpr std::size_t hello_room_name_limit = 32;

// The options of a member's own command line that choose a conference:
// a member who joins a room already running plays the room's instead.
enum UnusedOption : std::uint8_t {
  unused_minutes = 1 << 0,
  unused_seed = 1 << 1,
  unused_phrases = 1 << 2,
  unused_speed = 1 << 3,
};

// The first packet of a member: who speaks, and which version. A member
// who found the room already running says so, with the room's name as it
// asked for it (printable Shift-JIS) and which of its options (UnusedOption
// bits) the room's conference does not use: the sign-on tells it once.
struct MemberHello {
  std::uint8_t version = room_protocol_version;
  bool joined_running = false;
  std::uint8_t unused_options = 0;
  std::string room_name;
  bool operator==(const MemberHello&) const = default;
};
// Keys as the member's terminal decoded them into Shift-JIS (Key::lead,
// Key::trail), in the order typed.
struct MemberKeys {
  std::vector<Key> keys;
};
// Instead of a hello: a program that only asks how the room stands
// (--list-rooms). It never becomes a member; the room answers with its
// RoomStatus and hangs up.
struct StatusQuery {
  std::uint8_t version = room_protocol_version;
};
using MemberMessage = std::variant<MemberHello, MemberKeys, StatusQuery>;

std::string encode_member_hello(const MemberHello& hello = {});
// The hello of another version: only its version.
MemberHello hello_of_version(std::uint8_t version);
std::string encode_status_query(std::uint8_t version = room_protocol_version);
std::string encode_member_keys(std::span<const Key> keys);  // 1 to keys_per_packet keys
// Nothing when the bytes are not one whole, valid message. A hello of
// another version parses (so that the room can say why it refuses it).
std::optional<MemberMessage> parse_member_message(std::string_view packet);

// ---- room to member ----

// What changed on the member's screen: the damage (scrolls first, then the
// changed spans with their cells), where the cursor stands and which rows
// are ruled. Applied to the member's copy of the screen, it makes it equal
// to the room's. Spans are widened to whole characters, and a cell no
// terminal could show as it is goes as '?'. More than 24 scrolls go as 24:
// every row is then in the spans anyway.
std::string encode_screen_update(const Console& screen, const Damage& damage);
// The bell.
std::string encode_bell();
// One transcript line as the member's screen showed it, once it ended: the
// member keeps it in its log. The bytes are the line's as they are; the
// log's writer shows any control byte as '?'.
std::string encode_transcript_line(std::string_view line);
inline bool is_transcript_line(std::string_view packet) { return !packet.empty() && packet[0] == 'L'; }

// Why the room lets a member go.
enum class RoomEnd : std::uint8_t {
  normal = 0,     // /E, or the room closed at the end of the conference
  break_key = 1,  // the member's break key
  version = 2,    // the member speaks another protocol version
  dropped = 3,    // the member's screen took nothing for too long
  full = 4,       // the room has as many members as it takes
  stopped = 5,    // the room's process was told to stop (a signal), before the conference ended
};
std::string encode_room_end(RoomEnd why);

struct ScreenUpdateMessage {
  std::string packet;  // kept whole: applied by apply_screen_update
};
struct BellMessage {};
struct TranscriptLineMessage {
  std::string line;  // Shift-JIS
};
struct RoomEndMessage {
  RoomEnd why = RoomEnd::normal;
};
// The answer to a StatusQuery. A status of another version parses with
// its version alone, the rest being that version's own.
struct RoomStatus {
  std::uint8_t version = room_protocol_version;
  int members = 0;       // signed on or signing on, 0 to 50
  bool started = false;  // the first chat line has opened the conference
  int minutes_left = 0;  // once started: as the host counts them, 0 to 60
  bool operator==(const RoomStatus&) const = default;
};
std::string encode_room_status(const RoomStatus& status);
using RoomMessage =
    std::variant<ScreenUpdateMessage, BellMessage, RoomEndMessage, TranscriptLineMessage, RoomStatus>;

// Nothing when the bytes are not one whole, valid message: a screen update
// is checked cell by cell (rows, spans, cursor, cell kinds, and only
// printable Shift-JIS in the cells), so nothing a packet holds can reach
// the terminal as a control sequence.
std::optional<RoomMessage> parse_room_message(std::string_view packet);

// Applies a screen update parsed above to `screen`: its cells, cursor and
// ruled rows, and adds what changed to screen.damage, for the renderer (a
// cleared screen starts it afresh). A wide character of `screen` that a span
// cuts loses its other half, so the rows stay whole. It shows nothing: the
// caller presents.
void apply_screen_update(const ScreenUpdateMessage& update, Console& screen);

}  // namespace rtconf
