// SPDX-License-Identifier: MIT
#include "commands/call_recall.h"

#include <cfloat>
#include <cmath>
#include <limits>

#include "conference/posting.h"
#include "crowd/arrivals.h"
#include "encoding/sjis_literal.h"

namespace rtconf {

namespace {

// The JOB number read from byte `first` of the line, as the single-precision
// value the program keeps; a number too large for it becomes infinite, which
// the range test then refuses.
float job_number_from(const Text& line, int first) {
  const double value = text_to_number(byte_mid(line, first));
  if (std::fabs(value) > FLT_MAX) return std::copysign(std::numeric_limits<float>::infinity(), value);
  return static_cast<float>(value);
}

bool in_job_range(float job) { return job >= 1 && job <= participant_count; }

// The participant whose JOB number follows the command word (the number
// starts at byte `first`), or 0 once the user has been told why there is none.
int job_argument(Conference& c, int first, std::string_view syntax) {
  if (c.input_line.size() < static_cast<std::size_t>(first)) {
    post_text(c, syntax);
    return 0;
  }
  const float job = job_number_from(c.input_line, first);
  if (!in_job_range(job)) {
    post_text(c, "- 該当利用者はいません -"_sj);
    return 0;
  }
  return round_to_integer(job);
}

}  // namespace

void call_participant(Conference& c) {
  const int n = job_argument(c, 7, "- 文法 /CALL 呼び出す相手のJOB番号 -"_sj);
  if (n == 0) return;
  if (is_present(c.roster, n)) {
    post_text(c, "- もうすでにいます -"_sj);
    return;
  }
  post_text(c, "(1," + c.user_handle + ") (" + c.roster.handles[n] + Text("、こないかなぁ)"_sj));
  join_participant(c, n);
}

void recall_participant(Conference& c) {
  const int n = job_argument(c, 9, "- 文法 RECALL 追い出す相手のJOB番号 -"_sj);
  if (n == 0) return;
  if (n == host) {
    post_text(c, "- 司会者はリコ－ルできません -"_sj);
    return;
  }
  if (!is_present(c.roster, n)) {
    post_text(c, "- ｽﾃﾞﾆｲﾅｲ -"_sj);
    return;
  }
  post_text(c, "(1," + c.user_handle + ") (" + c.roster.handles[n] + Text("、いなくならないかなぁ)"_sj));
  leave_participant(c, n);
}

}  // namespace rtconf
