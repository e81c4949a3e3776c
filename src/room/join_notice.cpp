// SPDX-License-Identifier: MIT
#include "room/join_notice.h"

#include <array>
#include <string_view>

#include "encoding/sjis_literal.h"

namespace rtconf {

namespace {

// Builds the sign-on lines for a member joining a running room: the room's name first, then, if
// any of their options go unused, a line naming those whose bits are set, in table order.
struct OptionName {
  UnusedOption bit;
  std::string_view name;
};

constexpr std::array<OptionName, 4> option_names = {{
    {unused_minutes, "--minutes"},
    {unused_seed, "--seed"},
    {unused_phrases, "--phrases"},
    {unused_speed, "--speed"},
}};

}  // namespace

std::vector<Text> join_notes(const MemberHello& hello) {
  if (!hello.joined_running) return {};
  std::vector<Text> notes;
  notes.push_back(Text("◆ 会議室 "_sj) + hello.room_name + Text(" は開催中です。途中から入ります ◆"_sj));
  if (hello.unused_options == 0) return notes;
  Text given;
  // With the seed and speed bits set, `given` becomes "--seed --speed".
  for (const OptionName& option : option_names)
    if (hello.unused_options & option.bit) given += Text(given.empty() ? "" : " ") + Text(option.name);
  notes.push_back(Text("◆ "_sj) + given + Text(" は使いません(会議は開いた人の設定です) ◆"_sj));
  return notes;
}

}  // namespace rtconf
