// SPDX-License-Identifier: MIT
#include "commands/unknown_command.h"

#include "conference/posting.h"
#include "encoding/sjis_literal.h"

namespace rtconf {

// Posts the notice to the speaker alone and reports answered, so refused stays false.
Outcome no_such_command(Conference& c, Speaker& who) {
  post_text(only(c, who), "◆ そのようなコマンドはありません ◆"_sj);
  return answered;
}

}  // namespace rtconf
