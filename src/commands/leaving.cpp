// SPDX-License-Identifier: MIT
#include "commands/leaving.h"

#include "conference/posting.h"
#include "crowd/arrivals.h"
#include "encoding/sjis_literal.h"

namespace rtconf {

void say_goodbye(Conference& c) {
  // The draw advances the conference's one random sequence, so moving it changes every later draw.
  post_line(c, c.user_handle, random_item(c.random, c.lists.farewells));
  host_farewell(c, c.user_handle);
}

void leave_path(Conference& c) {
  say_goodbye(c);
  end_notice(c);
}

void end_notice(Conference& c) {
  post_text(c, "－リアルタイム会議終了－"_sj);
  // This call must not return, since end_notice and leave_path are both declared [[noreturn]].
  program_end(c.console);
}

}  // namespace rtconf
