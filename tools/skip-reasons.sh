#!/bin/sh
# SPDX-License-Identifier: MIT
# Says why each test of the last ctest run in BUILD was skipped, one line a
# test, since ctest itself shows only "Skipped": the message of GTEST_SKIP,
# or the "skipped: ..." line of a test script.
# Usage: tools/skip-reasons.sh BUILD
log="$1/Testing/Temporary/LastTest.log"
[ -f "$log" ] || exit 0
awk '
  /^[0-9]+\/[0-9]+ Test: / { name = $0; sub(/^[0-9]+\/[0-9]+ Test: /, "", name); reason = ""; take = 0; next }
  /^<end of output>$/ { output_done = 1; next }
  /^Output:$/ { output_done = 0; next }
  !output_done && take && $0 != "" { reason = $0; take = 0; next }
  !output_done && / Skipped$/ { take = 1; next }
  !output_done && /^skipped: / { reason = substr($0, 10); next }
  /^Skip regular expression found in output/ { print "Skipped " name ": " (reason == "" ? "(no reason given)" : reason) }
' "$log"
