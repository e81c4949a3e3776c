// SPDX-License-Identifier: MIT
#include "commands/leaving.h"

#include "crowd/arrivals.h"
#include "encoding/sjis_literal.h"

namespace rtconf {

// A random farewell and the host's goodbye go to everyone before the speaker is dropped from the
// members, which frees their JOB number for a later arrival.
void say_goodbye(Conference& c, std::string_view handle) {
  post_line(c, handle, random_item(c.random, c.lists.farewells));
  host_farewell(c, handle);
}

Outcome leave_path(Conference& c, Speaker& who) {
  say_goodbye(c, who.handle);
  end_notice(only(c, who));
  member_goes_out(c, who);
  return {Reach::leaves};
}

void end_notice(Audience to) { post_text(to, "－リアルタイム会議終了－"_sj); }

}  // namespace rtconf
