#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Regenerates the picture of the screen in README.md: runs doc/screen.scenario
# through rtconf-sim and puts the final 25 rows between the marker comments
# <!-- screen:begin --> and <!-- screen:end -->. Run it after a change to the
# phrases, the crowd or the scenario, and commit the README with the change.
#
#   tools/readme-screen.sh          # builds in build/debug, as `make` does
#   BUILD=build/mine tools/readme-screen.sh
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD:-build/debug}
if ! log=$(make -s build BUILD="$build" 2>&1); then
  printf '%s\n' "$log" >&2
  exit 1
fi
sim="$build/rtconf-sim"
[[ -x $sim ]] || { echo "readme-screen: $sim was not built" >&2; exit 1; }

run=$("$sim" doc/screen.scenario)
screen=$(awk '/^=== screen$/ { on = 1; next } /^=== end/ { on = 0 } on' <<<"$run")
rows=$(awk '/^=== screen$/ { on = 1; next } /^=== end/ { on = 0 } on { n++ } END { print n + 0 }' <<<"$run")
if [[ $rows != 25 ]]; then
  echo "readme-screen: expected 25 screen rows from rtconf-sim, got $rows" >&2
  exit 1
fi

block=$(mktemp)
trap 'rm -f "$block"' EXIT
{
  echo '```text'
  printf '%s\n' "$screen"
  # $(...) drops the empty rows at the bottom; put them back.
  blank=$((25 - $(printf '%s\n' "$screen" | wc -l)))
  for ((i = 0; i < blank; i++)); do echo; done
  echo '```'
} >"$block"

grep -q '^<!-- screen:begin -->$' README.md && grep -q '^<!-- screen:end -->$' README.md || {
  echo "readme-screen: README.md lacks the screen:begin/screen:end markers" >&2
  exit 1
}
awk -v block="$block" '
  /^<!-- screen:begin -->$/ { print; while ((getline line < block) > 0) print line; skip = 1; next }
  /^<!-- screen:end -->$/ { skip = 0 }
  !skip { print }
' README.md >README.md.new
mv README.md.new README.md
echo "readme-screen: README.md updated from doc/screen.scenario"
