// SPDX-License-Identifier: MIT
#include "wire/room_protocol.h"

// The packets, byte by byte. Integers take one byte where they fit and are
// little-endian otherwise. The first byte says what the packet is:
//
//   'H' hello      "rtconf-room", version, then in this version:
//                  flags (bit 0: the room was already running; the
//                  other bits 0), unused options (UnusedOption bits),
//                  name length (0..32), then the room's name as
//                  printable Shift-JIS                        16 + name
//   'K' keys       count (u16, 1..keys_per_packet), then count pairs of
//                  lead, trail (Key)                              3 + 2n bytes
//   'S' screen     flags (bit 0: the screen was cleared first; the other bits
//                  0), scrolls (0..24: past 24 every row is in the spans
//                  anyway), cursor row (1..24), cursor column (1..81: 81
//                  waits after column 80), ruled rows (u32, bit r-1 for row
//                  r, rows 1..25), then one record for each changed row in
//                  increasing order: row (1..25), first and last column
//                  (1 <= first <= last <= 80), then last - first + 1 cells of
//                  lead, trail, kind (CellKind)                  9 + spans
//   'B' bell                                                      1 byte
//   'E' end        reason (RoomEnd)                               2 bytes
//   'L' line       a transcript line as the member's screen showed
//                  it, Shift-JIS (for the member's log)         1 + length
//   'Q' query      "rtconf-room", version                        13 bytes
//   'T' status     "rtconf-room", version, then in this version:
//                  members (0..50), started (0, 1), minutes left
//                  (0..60, 0 when not started)                   16 bytes
//
// A span starts and ends on whole characters, and its cells are what a
// terminal shows: printable single bytes, a valid Shift-JIS pair in a lead
// half with an empty trail half right after it. A typed character costs 15
// bytes, a whole screen about 6 KB.

#include <algorithm>
#include <cassert>

#include "encoding/sjis.h"

namespace rtconf {

namespace {

constexpr char hello_type = 'H', keys_type = 'K', screen_type = 'S', bell_type = 'B', end_type = 'E',
               query_type = 'Q', status_type = 'T', line_type = 'L';
constexpr std::string_view hello_magic = "rtconf-room";
constexpr std::size_t hello_size = 1 + hello_magic.size() + 1;
constexpr std::size_t keys_header_size = 3;
constexpr std::size_t update_header_size = 9;
constexpr std::size_t span_header_size = 3;
constexpr std::size_t cell_size = 3;
constexpr std::uint8_t cleared_flag = 0x01;
constexpr int max_scrolls = scroll_bottom;  // more move nothing the spans do not repaint
constexpr std::uint8_t last_end_reason = static_cast<std::uint8_t>(RoomEnd::stopped);
constexpr Cell blank_cell{};
constexpr Cell unshowable_cell{'?', 0, CellKind::single};

std::uint8_t byte_at(std::string_view bytes, std::size_t pos) {
  return static_cast<std::uint8_t>(bytes[pos]);
}

void put_byte(std::string& out, int value) {
  out.push_back(static_cast<char>(static_cast<std::uint8_t>(value)));
}

std::uint16_t u16_at(std::string_view bytes, std::size_t pos) {
  return static_cast<std::uint16_t>(byte_at(bytes, pos) | byte_at(bytes, pos + 1) << 8);
}

std::uint32_t u32_at(std::string_view bytes, std::size_t pos) {
  return static_cast<std::uint32_t>(u16_at(bytes, pos)) | static_cast<std::uint32_t>(u16_at(bytes, pos + 2))
                                                              << 16;
}

void put_u16(std::string& out, unsigned value) {
  put_byte(out, static_cast<int>(value & 0xFF));
  put_byte(out, static_cast<int>(value >> 8 & 0xFF));
}

void put_u32(std::string& out, unsigned long value) {
  put_u16(out, static_cast<unsigned>(value & 0xFFFF));
  put_u16(out, static_cast<unsigned>(value >> 16 & 0xFFFF));
}

bool is_control(std::uint8_t b) { return b < 0x20 || b == 0x7F; }

// A key the line input can take: a control code, or a character that prints.
bool is_valid_key(Key key) {
  return (key.trail == 0 && is_control(key.lead)) || is_sjis_character(key.lead, key.trail);
}

bool is_pair(std::uint8_t lead, std::uint8_t trail) { return trail != 0 && is_sjis_character(lead, trail); }

constexpr std::size_t status_size = hello_size + 3;
constexpr int most_status_members = 50;
constexpr int most_status_minutes = 60;

// The hello, the query and the status begin alike: the type, the magic,
// the version. Nothing when the packet does not.
std::optional<std::uint8_t> greeting_version(std::string_view packet) {
  if (packet.size() < hello_size || packet.substr(1, hello_magic.size()) != hello_magic) return std::nullopt;
  return byte_at(packet, hello_size - 1);
}

std::string greeting(char type, std::uint8_t version) {
  std::string out(1, type);
  out += hello_magic;
  put_byte(out, version);
  return out;
}

constexpr std::uint8_t running_flag = 0x01;
constexpr std::uint8_t all_unused_options = unused_minutes | unused_seed | unused_phrases | unused_speed;

// Printable Shift-JIS: single bytes that print, and whole pairs.
bool is_printable_sjis(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(text[i]);
    if (is_lead_byte(b)) {
      if (i + 1 == text.size() || !is_sjis_character(b, static_cast<std::uint8_t>(text[i + 1]))) return false;
      ++i;
    } else if (is_control(b) || !is_sjis_character(b, 0)) {
      return false;
    }
  }
  return true;
}

std::optional<MemberMessage> parse_hello(std::string_view packet) {
  const std::optional<std::uint8_t> version = greeting_version(packet);
  if (!version) return std::nullopt;
  if (packet[0] == query_type) {
    if (packet.size() != hello_size) return std::nullopt;
    return StatusQuery{*version};
  }
  // Another version's hello is its version alone, for the room to refuse.
  if (*version != room_protocol_version) return hello_of_version(*version);
  if (packet.size() < hello_size + 3) return std::nullopt;
  const std::uint8_t flags = byte_at(packet, hello_size);
  const std::uint8_t unused = byte_at(packet, hello_size + 1);
  const std::size_t name_size = byte_at(packet, hello_size + 2);
  const std::string_view name = packet.substr(hello_size + 3);
  if ((flags & ~running_flag) != 0 || (unused & ~all_unused_options) != 0 ||
      name_size > hello_room_name_limit || name.size() != name_size || !is_printable_sjis(name))
    return std::nullopt;
  return MemberHello{*version, (flags & running_flag) != 0, unused, std::string(name)};
}

std::optional<RoomMessage> parse_status(std::string_view packet) {
  const std::optional<std::uint8_t> version = greeting_version(packet);
  if (!version) return std::nullopt;
  if (*version != room_protocol_version) return RoomStatus{*version};
  if (packet.size() != status_size) return std::nullopt;
  RoomStatus status{*version, byte_at(packet, hello_size), byte_at(packet, hello_size + 1) == 1,
                    byte_at(packet, hello_size + 2)};
  if (status.members > most_status_members || byte_at(packet, hello_size + 1) > 1 ||
      status.minutes_left > most_status_minutes || (!status.started && status.minutes_left != 0))
    return std::nullopt;
  return status;
}

std::optional<MemberMessage> parse_keys(std::string_view packet) {
  if (packet.size() < keys_header_size) return std::nullopt;
  const std::size_t count = u16_at(packet, 1);
  if (count == 0 || count > keys_per_packet || packet.size() != keys_header_size + 2 * count)
    return std::nullopt;
  MemberKeys message;
  message.keys.reserve(count);
  for (std::size_t pos = keys_header_size; pos < packet.size(); pos += 2) {
    const Key key{byte_at(packet, pos), byte_at(packet, pos + 1)};
    if (!is_valid_key(key)) return std::nullopt;
    message.keys.push_back(key);
  }
  return message;
}

// ---- screen updates ----

struct UpdateHeader {
  bool cleared = false;
  int scrolls = 0;
  int row = 1;
  int column = 1;
  std::uint32_t ruled_rows = 0;
};

UpdateHeader read_header(std::string_view packet) {
  return UpdateHeader{(byte_at(packet, 1) & cleared_flag) != 0, byte_at(packet, 2), byte_at(packet, 3),
                      byte_at(packet, 4), u32_at(packet, 5)};
}

bool valid_header(std::string_view packet) {
  if (packet.size() < update_header_size || (byte_at(packet, 1) & ~cleared_flag) != 0) return false;
  const UpdateHeader h = read_header(packet);
  return h.scrolls <= max_scrolls && h.row >= 1 && h.row <= scroll_bottom && h.column >= 1 &&
         h.column <= screen_columns + 1 && h.ruled_rows >> screen_rows == 0;
}

struct Span {
  int row = 0, first = 0, last = 0;
  std::string_view cells;  // cell_size bytes for each column

  int width() const { return last - first + 1; }
  std::uint8_t kind_byte(int i) const { return byte_at(cells, static_cast<std::size_t>(i) * cell_size + 2); }
  bool is(int i, CellKind kind) const { return kind_byte(i) == static_cast<std::uint8_t>(kind); }
  Cell cell(int i) const {
    const auto pos = static_cast<std::size_t>(i) * cell_size;
    return Cell{byte_at(cells, pos), byte_at(cells, pos + 1), static_cast<CellKind>(byte_at(cells, pos + 2))};
  }
};

// Takes the next span record off `rest`. False when the record is cut short
// or its columns are out of order or out of the screen.
bool next_span(std::string_view& rest, Span& span) {
  if (rest.size() < span_header_size) return false;
  span.row = byte_at(rest, 0);
  span.first = byte_at(rest, 1);
  span.last = byte_at(rest, 2);
  if (span.first < 1 || span.first > span.last || span.last > screen_columns) return false;
  const std::size_t size = static_cast<std::size_t>(span.width()) * cell_size;
  if (rest.size() - span_header_size < size) return false;
  span.cells = rest.substr(span_header_size, size);
  rest.remove_prefix(span_header_size + size);
  return true;
}

// Every cell prints, and every two-byte character is whole inside the span.
bool valid_cells(const Span& span) {
  for (int i = 0; i < span.width(); ++i) {
    if (span.kind_byte(i) > static_cast<std::uint8_t>(CellKind::trail_half)) return false;
    const Cell cell = span.cell(i);
    switch (cell.kind) {
      case CellKind::single:
        if (cell.trail != 0 || !is_sjis_character(cell.lead, 0)) return false;
        break;
      case CellKind::lead_half:
        if (!is_pair(cell.lead, cell.trail) || i + 1 == span.width() || !span.is(i + 1, CellKind::trail_half))
          return false;
        break;
      case CellKind::trail_half:
        if (cell.lead != 0 || cell.trail != 0 || i == 0 || !span.is(i - 1, CellKind::lead_half)) return false;
        break;
    }
  }
  return true;
}

bool valid_screen_update(std::string_view packet) {
  if (!valid_header(packet)) return false;
  std::string_view rest = packet.substr(update_header_size);
  int last_row = 0;
  for (Span span; !rest.empty();) {
    if (!next_span(rest, span) || span.row <= last_row || span.row > screen_rows || !valid_cells(span))
      return false;
    last_row = span.row;
  }
  return true;
}

// The cell as a terminal shows it, which is what goes on the wire: a cell no
// terminal could show as it is (an unprintable byte, a half without its
// other half, a pair that is no character) goes as '?'.
bool whole_lead(const ScreenCells& cells, int row, int column) {
  const Cell& cell = cells.at(row, column);
  return cell.kind == CellKind::lead_half && is_pair(cell.lead, cell.trail) && column < screen_columns &&
         cells.at(row, column + 1).kind == CellKind::trail_half;
}

Cell wire_cell(const ScreenCells& cells, int row, int column) {
  const Cell& cell = cells.at(row, column);
  switch (cell.kind) {
    case CellKind::single:
      return is_sjis_character(cell.lead, 0) ? Cell{cell.lead, 0, CellKind::single} : unshowable_cell;
    case CellKind::lead_half:
      return whole_lead(cells, row, column) ? cell : unshowable_cell;
    case CellKind::trail_half:
      break;
  }
  return column > 1 && whole_lead(cells, row, column - 1) ? Cell{0, 0, CellKind::trail_half}
                                                          : unshowable_cell;
}

void put_span(std::string& out, const ScreenCells& cells, int row, RowDamage span) {
  int first = std::max(span.first, 1), last = std::min(span.last, screen_columns);
  if (wire_cell(cells, row, first).kind == CellKind::trail_half) --first;
  if (wire_cell(cells, row, last).kind == CellKind::lead_half) ++last;
  put_byte(out, row);
  put_byte(out, first);
  put_byte(out, last);
  for (int column = first; column <= last; ++column) {
    const Cell cell = wire_cell(cells, row, column);
    put_byte(out, cell.lead);
    put_byte(out, cell.trail);
    put_byte(out, static_cast<int>(cell.kind));
  }
}

void blank_screen(Console& screen) {
  for (int row = 1; row <= scroll_bottom; ++row) {
    screen.cells.rows[row - 1].fill(blank_cell);
    screen.damage.mark_row(row);
  }
}

// A span holds whole characters; a character of the old row that it cuts
// loses its other half too, so the row stays whole whatever the room sent.
void copy_span(Console& screen, const Span& span) {
  auto blank = [&](int column) {
    screen.cells.at(span.row, column) = blank_cell;
    screen.damage.mark(span.row, column, column);
  };
  if (span.first > 1 && screen.cells.at(span.row, span.first - 1).kind == CellKind::lead_half)
    blank(span.first - 1);
  if (span.last < screen_columns && screen.cells.at(span.row, span.last + 1).kind == CellKind::trail_half)
    blank(span.last + 1);
  for (int i = 0; i < span.width(); ++i) screen.cells.at(span.row, span.first + i) = span.cell(i);
  screen.damage.mark(span.row, span.first, span.last);
}

}  // namespace

MemberHello hello_of_version(std::uint8_t version) {
  MemberHello hello;
  hello.version = version;
  return hello;
}

std::string encode_member_hello(const MemberHello& hello) {
  std::string out = greeting(hello_type, hello.version);
  if (hello.version != room_protocol_version) return out;
  assert(hello.room_name.size() <= hello_room_name_limit);
  put_byte(out, hello.joined_running ? running_flag : 0);
  put_byte(out, hello.unused_options);
  put_byte(out, static_cast<int>(hello.room_name.size()));
  return out + hello.room_name;
}

std::string encode_status_query(std::uint8_t version) { return greeting(query_type, version); }

std::string encode_room_status(const RoomStatus& status) {
  std::string out = greeting(status_type, status.version);
  put_byte(out, std::clamp(status.members, 0, most_status_members));
  put_byte(out, status.started ? 1 : 0);
  put_byte(out, status.started ? std::clamp(status.minutes_left, 0, most_status_minutes) : 0);
  return out;
}

std::string encode_member_keys(std::span<const Key> keys) {
  assert(!keys.empty() && keys.size() <= keys_per_packet);
  std::string out(1, keys_type);
  put_u16(out, static_cast<unsigned>(keys.size()));
  for (Key key : keys) {
    put_byte(out, key.lead);
    put_byte(out, key.trail);
  }
  return out;
}

std::optional<MemberMessage> parse_member_message(std::string_view packet) {
  if (packet.empty()) return std::nullopt;
  switch (packet[0]) {
    case hello_type:
    case query_type:
      return parse_hello(packet);
    case keys_type:
      return parse_keys(packet);
  }
  return std::nullopt;
}

std::string encode_screen_update(const Console& screen, const Damage& damage) {
  std::string out(1, screen_type);
  put_byte(out, damage.cleared ? cleared_flag : 0);
  put_byte(out, std::clamp(damage.scrolls, 0, max_scrolls));
  put_byte(out, screen.row);
  put_byte(out, screen.column);
  put_u32(out, screen.ruled_rows.to_ulong());
  for (int row = 1; row <= screen_rows; ++row)
    if (damage.rows[row - 1].any()) put_span(out, screen.cells, row, damage.rows[row - 1]);
  return out;
}

std::string encode_bell() { return std::string(1, bell_type); }

std::string encode_transcript_line(std::string_view line) {
  std::string out(1, line_type);
  out.append(line.substr(0, room_packet_limit - 1));
  return out;
}

std::string encode_room_end(RoomEnd why) {
  std::string out(1, end_type);
  put_byte(out, static_cast<int>(why));
  return out;
}

std::optional<RoomMessage> parse_room_message(std::string_view packet) {
  if (packet.empty()) return std::nullopt;
  switch (packet[0]) {
    case screen_type:
      if (!valid_screen_update(packet)) return std::nullopt;
      return ScreenUpdateMessage{std::string(packet)};
    case bell_type:
      if (packet.size() != 1) return std::nullopt;
      return BellMessage{};
    case end_type:
      if (packet.size() != 2 || byte_at(packet, 1) > last_end_reason) return std::nullopt;
      return RoomEndMessage{static_cast<RoomEnd>(byte_at(packet, 1))};
    case line_type:
      if (packet.size() > room_packet_limit) return std::nullopt;
      return TranscriptLineMessage{std::string(packet.substr(1))};
    case status_type:
      return parse_status(packet);
  }
  return std::nullopt;
}

void apply_screen_update(const ScreenUpdateMessage& update, Console& screen) {
  const std::string_view packet = update.packet;
  assert(valid_screen_update(packet));
  const UpdateHeader header = read_header(packet);
  if (header.cleared) {
    screen.damage.reset();
    screen.damage.cleared = true;
    blank_screen(screen);
  }
  for (int i = 0; i < header.scrolls; ++i) console_scroll_up(screen);
  std::string_view rest = packet.substr(update_header_size);
  for (Span span; next_span(rest, span);) copy_span(screen, span);
  screen.row = header.row;
  screen.column = header.column;
  screen.ruled_rows = std::bitset<screen_rows>(header.ruled_rows);
}

}  // namespace rtconf
