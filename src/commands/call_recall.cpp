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
int job_argument(Conference& c, Speaker& who, int first, std::string_view syntax) {
  if (who.input_line.size() < static_cast<std::size_t>(first)) {
    post_text(only(c, who), syntax);
    return 0;
  }
  const float job = job_number_from(who.input_line, first);
  if (!in_job_range(job)) {
    post_text(only(c, who), "- 該当利用者はいません -"_sj);
    return 0;
  }
  return round_to_integer(job);
}

}  // namespace

Outcome call_participant(Conference& c, Speaker& who) {
  const int n = job_argument(c, who, 7, "- 文法 /CALL 呼び出す相手のJOB番号 -"_sj);
  if (n == 0) return refused;
  if (is_present(c.roster, n)) {
    post_text(only(c, who), "- もうすでにいます -"_sj);
    return refused;
  }
  post_text(c, "(1," + who.handle + ") (" + c.roster.handles[n] + Text("、こないかなぁ)"_sj));
  join_participant(c, n);
  return {Reach::everyone};
}

Outcome recall_participant(Conference& c, Speaker& who) {
  const int n = job_argument(c, who, 9, "- 文法 RECALL 追い出す相手のJOB番号 -"_sj);
  if (n == 0) return refused;
  if (n == host) {
    post_text(only(c, who), "- 司会者はリコ－ルできません -"_sj);
    return refused;
  }
  if (!is_present(c.roster, n)) {
    post_text(only(c, who), "- ｽﾃﾞﾆｲﾅｲ -"_sj);
    return refused;
  }
  post_text(c, "(1," + who.handle + ") (" + c.roster.handles[n] + Text("、いなくならないかなぁ)"_sj));
  leave_participant(c, n);
  return {Reach::everyone};
}

}  // namespace rtconf
