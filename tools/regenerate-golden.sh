#!/bin/sh
# SPDX-License-Identifier: MIT
# Rewrites tests/golden/*.expected with the built rtconf-sim, then shows what
# changed. Read every changed line against the intended behaviour before
# committing: the expected files are only as right as that review.
#
#   tools/regenerate-golden.sh [BUILD_DIR]    (default: build/debug)
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build/debug}
case $build in /*) ;; *) build=$root/$build ;; esac
sim=$build/rtconf-sim

if [ ! -x "$sim" ]; then
  echo "regenerate-golden: $sim not found; build it first (cmake --build $build --target rtconf-sim)" >&2
  exit 2
fi

cd "$root"
for scenario in tests/golden/*.scenario; do
  expected=${scenario%.scenario}.expected
  if ! "$sim" "$scenario" >"$expected.new"; then
    rm -f "$expected.new"
    echo "regenerate-golden: $scenario failed" >&2
    exit 1
  fi
  mv "$expected.new" "$expected"
done

git status --short -- tests/golden
git --no-pager diff --stat -- tests/golden
git --no-pager diff -- tests/golden
