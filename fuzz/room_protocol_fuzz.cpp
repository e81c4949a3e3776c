// SPDX-License-Identifier: MIT
// Arbitrary bytes as one packet, to the room's reader of member messages and
// to the member's reader of room messages. A member message that parses
// encodes back to the same bytes, and so do a bell, an end, a transcript
// line and a status of this version (whose counts stay in range). A screen
// update that parses is applied to a screen full of wide characters, which
// it may cut anywhere: the screen stays whole (every left half followed by
// its right half, only printable Shift-JIS in the cells). And what the
// changed screen and its damage encode parses, and, applied to the screen as
// it was, gives the same screen again.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "encoding/sjis.h"
#include "wire/room_protocol.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

// Wide characters at every other column, shifted by a column on odd rows,
// with single bytes between, and rules under some rows.
std::unique_ptr<rtconf::Console> filled_screen() {
  auto screen = std::make_unique<rtconf::Console>();
  for (int row = 1; row <= rtconf::scroll_bottom; ++row) {
    rtconf::console_locate(*screen, row, row % 2 + 1);
    rtconf::console_put_text(*screen,
                             "\x8A\xBF\x8E\x9A"
                             "a\xB1"
                             "\x8A\xBF\x8A\xBF\x8A\xBF"
                             "bc\x88\xA4\x88\xA4");
  }
  screen->cells.rows[rtconf::screen_rows - 1] = screen->cells.rows[0];
  screen->ruled_rows.set(21).set(22);
  screen->row = 23;
  screen->column = 1;
  screen->damage.reset();
  return screen;
}

void check_whole(const rtconf::Console& screen) {
  using rtconf::CellKind;
  for (int row = 1; row <= rtconf::screen_rows; ++row)
    for (int column = 1; column <= rtconf::screen_columns; ++column) {
      const rtconf::Cell& cell = screen.cells.at(row, column);
      switch (cell.kind) {
        case CellKind::single:
          check(cell.trail == 0 && rtconf::is_sjis_character(cell.lead, 0));
          break;
        case CellKind::lead_half:
          check(cell.trail != 0 && rtconf::is_sjis_character(cell.lead, cell.trail));
          check(column < rtconf::screen_columns &&
                screen.cells.at(row, column + 1).kind == CellKind::trail_half);
          break;
        case CellKind::trail_half:
          check(column > 1 && screen.cells.at(row, column - 1).kind == CellKind::lead_half);
          break;
        default:
          check(false);
      }
    }
  check(screen.row >= 1 && screen.row <= rtconf::scroll_bottom);
  check(screen.column >= 1 && screen.column <= rtconf::screen_columns + 1);
}

void check_same(const rtconf::Console& a, const rtconf::Console& b) {
  check(a.cells.rows == b.cells.rows && a.row == b.row && a.column == b.column &&
        a.ruled_rows == b.ruled_rows);
}

void check_member_message(std::string_view packet) {
  const std::optional<rtconf::MemberMessage> message = rtconf::parse_member_message(packet);
  if (!message) return;
  if (const auto* hello = std::get_if<rtconf::MemberHello>(&*message)) {
    // Another version's hello is only its version, whatever follows it.
    if (hello->version == rtconf::room_protocol_version)
      check(rtconf::encode_member_hello(*hello) == packet);
    else
      check(packet.starts_with(rtconf::encode_member_hello(rtconf::hello_of_version(hello->version))));
    return;
  }
  if (const auto* query = std::get_if<rtconf::StatusQuery>(&*message)) {
    check(rtconf::encode_status_query(query->version) == packet);
    return;
  }
  const auto& keys = std::get<rtconf::MemberKeys>(*message).keys;
  check(!keys.empty() && keys.size() <= rtconf::keys_per_packet);
  check(rtconf::encode_member_keys(keys) == packet);
}

void check_screen_update(const rtconf::ScreenUpdateMessage& update) {
  static const std::unique_ptr<rtconf::Console> filled = filled_screen();
  auto screen = std::make_unique<rtconf::Console>(*filled);
  rtconf::apply_screen_update(update, *screen);
  check_whole(*screen);

  const std::optional<rtconf::RoomMessage> again =
      rtconf::parse_room_message(rtconf::encode_screen_update(*screen, screen->damage));
  check(again && std::holds_alternative<rtconf::ScreenUpdateMessage>(*again));
  auto replayed = std::make_unique<rtconf::Console>(*filled);
  rtconf::apply_screen_update(std::get<rtconf::ScreenUpdateMessage>(*again), *replayed);
  check_same(*replayed, *screen);
}

void check_room_message(std::string_view packet) {
  const std::optional<rtconf::RoomMessage> message = rtconf::parse_room_message(packet);
  if (!message) return;
  if (const auto* update = std::get_if<rtconf::ScreenUpdateMessage>(&*message)) {
    check(update->packet == packet);
    check_screen_update(*update);
  } else if (const auto* end = std::get_if<rtconf::RoomEndMessage>(&*message)) {
    check(rtconf::encode_room_end(end->why) == packet);
  } else if (const auto* line = std::get_if<rtconf::TranscriptLineMessage>(&*message)) {
    // Any bytes at all: the log's writer is the one that makes them safe.
    if (packet.size() <= rtconf::room_packet_limit)
      check(rtconf::encode_transcript_line(line->line) == packet);
  } else if (const auto* status = std::get_if<rtconf::RoomStatus>(&*message)) {
    // Another version's status is only its version; ours encodes back whole.
    if (status->version == rtconf::room_protocol_version)
      check(rtconf::encode_room_status(*status) == packet);
    check(status->members >= 0 && status->members <= 50 && status->minutes_left >= 0 &&
          status->minutes_left <= 60);
  } else {
    check(rtconf::encode_bell() == packet);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view packet(reinterpret_cast<const char*>(data), size);
  check_member_message(packet);
  check_room_message(packet);
  return 0;
}
