// SPDX-License-Identifier: MIT
#include "flow/command_table.h"

#include "commands/call_recall.h"
#include "commands/leaving.h"
#include "commands/listing.h"
#include "commands/own_settings.h"
#include "commands/unknown_command.h"
#include "flow/ceremonies.h"

namespace rtconf {

namespace {

// Searched in this order; the first row that matches decides.
constexpr CommandRow command_table[] = {
    {"/U", "/u", Match::equals, list_members},
    {"/E", "/e", Match::equals, leave_path},
    {"/?", "/?", Match::equals, show_help},
    {"/EC ON", "/ec on", Match::equals, echo_on},
    {"/EC OFF", "/ec off", Match::equals, echo_off},
    {"/HA", "/ha", Match::begins_with, change_handle},
    {"/CALL", "/call", Match::begins_with, call_participant},
    {"/RECALL", "/recall", Match::begins_with, recall_participant},
    {"/SC", "/sc", Match::begins_with, organizer_notice},
    {"/STAT", "/stat", Match::begins_with, show_status},
    {"/BREAK", "/break", Match::begins_with, break_conference},
    {"/", "/", Match::begins_with, no_such_command},
};

// A row knows two spellings, all upper or all lower case, so "/Ha" does not match the "/HA" row. A
// begins_with row needs no space after the name: "/hataro" matches it.
bool matches(const CommandRow& row, const Text& line) {
  if (row.match == Match::equals) return line == row.upper || line == row.lower;
  // The length comes from the upper spelling alone, so both spellings in a row must be equally
  // long.
  const auto k = static_cast<int>(row.upper.size());
  if (static_cast<int>(line.size()) < k) return false;
  const Text head = byte_left(line, k);
  return head == row.upper || head == row.lower;
}

}  // namespace

// Order matters because the last row, "/", takes every slash line left over, mixed case included;
// a row placed after it would never be reached by a slash line. Null therefore means that the line
// does not start with a slash.
const CommandRow* find_command(const Text& line) {
  for (const CommandRow& row : command_table) {
    if (matches(row, line)) return &row;
  }
  return nullptr;
}

}  // namespace rtconf
