#include "sim/sim_output.h"

namespace rtconf::sim {

namespace {

// A control byte left in a cell would break the one-row-a-line layout.
bool is_control_byte(std::uint8_t b) { return b < 0x20 || b == 0x7F; }

}  // namespace

std::string screen_row_utf8(const SjisToUtf8& converter, const ScreenCells& cells, int row) {
  std::string sjis;
  for (int column = 1; column <= screen_columns; ++column) {
    const Cell& cell = cells.at(row, column);
    if (cell.kind == CellKind::trail_half) continue;
    if (cell.kind == CellKind::single && is_control_byte(cell.lead)) {
      sjis.push_back('?');
      continue;
    }
    sjis.push_back(static_cast<char>(cell.lead));
    if (cell.kind == CellKind::lead_half) sjis.push_back(static_cast<char>(cell.trail));
  }
  sjis.erase(sjis.find_last_not_of(' ') + 1);
  return utf8_lossy(converter, sjis);
}

std::string_view end_name(EndReason reason) {
  switch (reason) {
    case EndReason::normal:
      return "program_end";
    case EndReason::break_key:
      return "break";
    case EndReason::input_ended:
      return "input exhausted";
    case EndReason::signal:
      break;
  }
  return "signal";  // never on the virtual platform
}

std::string format_run(const SjisToUtf8& converter, std::string_view sjis_log, const ScreenCells& cells,
                       EndReason reason) {
  std::string out = utf8_lossy(converter, sjis_log);
  // A run can end inside an open line (at the channel prompt, say); the
  // marker still gets a line of its own.
  if (!out.empty() && out.back() != '\n') out += "\n";
  out += "=== screen\n";
  for (int row = 1; row <= screen_rows; ++row) out += screen_row_utf8(converter, cells, row) + "\n";
  out += "=== end ";
  out += end_name(reason);
  out += "\n";
  return out;
}

}  // namespace rtconf::sim
