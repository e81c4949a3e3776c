// SPDX-License-Identifier: MIT
#include "commands/unknown_command.h"

#include "conference/posting.h"
#include "encoding/sjis_literal.h"

namespace rtconf {

// The typed line is neither quoted in the notice nor changed.
void no_such_command(Conference& c) { post_text(c, "◆ そのようなコマンドはありません ◆"_sj); }

}  // namespace rtconf
