// SPDX-License-Identifier: MIT
#include <algorithm>

#include "conference/conference.h"

namespace rtconf {

void member_comes_in(Conference& c, Speaker& who) {
  int job = first_member_job;
  // The members are in JOB order: the first gap, or the end.
  auto at = c.members.begin();
  for (; at != c.members.end() && (*at)->job == job; ++at) ++job;
  who.job = job;
  c.members.insert(at, &who);
}

void member_goes_out(Conference& c, Speaker& who) { std::erase(c.members, &who); }

bool is_member(const Conference& c, const Speaker& who) {
  return std::find(c.members.begin(), c.members.end(), &who) != c.members.end();
}

}  // namespace rtconf
