// SPDX-License-Identifier: MIT
#include "sim/sim_output.h"

namespace rtconf::sim {

std::string screen_row_utf8(const SjisToUtf8& converter, const ScreenCells& cells, int row) {
  return utf8_lossy(converter, row_text(cells, row));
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
