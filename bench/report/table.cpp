// SPDX-License-Identifier: MIT
#include "report/table.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace rtconf::bench {

namespace {

// A row without a goal, or a run that isn't judged, gets an empty cell, so `met` counts only when
// both hold.
std::string verdict(const TableRow& row, bool judge) {
  if (row.goal.empty() || !judge) return "";
  return row.met ? "ok" : "MISSED";
}

}  // namespace

std::string format_number(double value, int decimals) {
  // snprintf cuts longer results to 63 characters plus the terminator; 2.5 with 2 decimals gives
  // "2.50".
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

void print_table(const std::vector<TableRow>& rows, unsigned cores, const std::string& note, bool judge) {
  const std::array<std::string, 5> head = {"figure", "value", "goal", "", "baseline (ratio to)"};
  std::array<std::size_t, 5> width{};
  // Starting from the headings keeps the columns wide enough even when `rows` is empty.
  for (std::size_t i = 0; i < head.size(); ++i) width[i] = head[i].size();
  for (const TableRow& r : rows) {
    const std::array<std::string, 5> cells = {r.figure, r.value, r.goal, verdict(r, judge), r.baseline};
    for (std::size_t i = 0; i < cells.size(); ++i) width[i] = std::max(width[i], cells[i].size());
  }
  auto print_row = [&](const std::array<std::string, 5>& cells) {
    // The value column is right-aligned and the baseline unpadded, so width[4] serves only the
    // rule below.
    std::printf("%-*s  %*s  %-*s  %-*s  %s\n", static_cast<int>(width[0]), cells[0].c_str(),
                static_cast<int>(width[1]), cells[1].c_str(), static_cast<int>(width[2]), cells[2].c_str(),
                static_cast<int>(width[3]), cells[3].c_str(), cells[4].c_str());
  };
  print_row(head);
  // The four two-space gaps between five columns.
  std::size_t total = 8;
  for (std::size_t w : width) total += w;
  std::printf("%s\n", std::string(total + 12, '-').c_str());
  for (const TableRow& r : rows) print_row({r.figure, r.value, r.goal, verdict(r, judge), r.baseline});
  // An empty note drops its "; " too.
  std::printf("\nmachine: %u cores%s%s\n", cores, note.empty() ? "" : "; ", note.c_str());
}

}  // namespace rtconf::bench
