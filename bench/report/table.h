// SPDX-License-Identifier: MIT
#pragma once
// The one table `make bench` prints.

#include <string>
#include <vector>

namespace rtconf::bench {

struct TableRow {
  std::string figure;
  std::string value;
  std::string goal;      // empty: shown for reference only
  std::string baseline;  // what the value is a ratio to, if it is one
  bool met = true;
};

std::string format_number(double value, int decimals);

// The table with a verdict column, then the machine's core count.
// `judge`: show whether each goal was met (not in a smoke run).
void print_table(const std::vector<TableRow>& rows, unsigned cores, const std::string& note, bool judge);

}  // namespace rtconf::bench
