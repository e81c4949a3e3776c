#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds every fuzz/*_fuzz.cpp with libFuzzer (clang, build/fuzz) and runs all
# the targets side by side for SECONDS each, every one on its seed corpus.
# What a run finds goes into a scratch corpus of its own, never into fuzz/corpus;
# crashes, leaks and time-outs land beside it. At the end a table gives each
# target's executions, coverage (cov, ft) and findings.
#
#   tools/fuzz-long.sh SECONDS [OUT_DIR]      (default: build/fuzz/long)
#
# To keep a seed that adds coverage: merge the scratch corpus into an empty
# folder (TARGET -merge=1 EMPTY SCRATCH), pick a few, commit those.
set -euo pipefail

seconds=${1:?usage: tools/fuzz-long.sh SECONDS [OUT_DIR]}
root=$(cd "$(dirname "$0")/.." && pwd)
out=${2:-$root/build/fuzz/long}
build=$root/build/fuzz
case $seconds in '' | *[!0-9]*)
  echo "fuzz-long: SECONDS must be a whole number, not '$seconds'" >&2
  exit 2
  ;;
esac

cd "$root"
CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRTCONF_FUZZ=ON -DRTCONF_TESTS=OFF \
  -DRTCONF_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"

mkdir -p "$out"
names=()
pids=()
for source in fuzz/*_fuzz.cpp; do
  name=$(basename "$source" _fuzz.cpp)
  target=$build/fuzz/${name}_fuzz
  mkdir -p "$out/$name/corpus" "$out/$name/findings" "fuzz/corpus/$name"
  "$target" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$out/$name/findings/" \
    "$out/$name/corpus" "fuzz/corpus/$name" >"$out/$name/log" 2>&1 &
  names+=("$name")
  pids+=($!)
done
echo "fuzz-long: ${#names[@]} targets for $seconds s each, logs in $out/NAME/log"

failed=0
for i in "${!names[@]}"; do
  wait "${pids[$i]}" || failed=1
done

# libFuzzer's last status line carries cov and ft; its final stats the executions.
printf '%-18s %14s %8s %8s %9s %s\n' target execs cov ft corpus findings
for name in "${names[@]}"; do
  log=$out/$name/log
  status=$(grep -aE '^#[0-9]+' "$log" | tail -n 1 || true)
  execs=$(grep -a 'stat::number_of_executed_units' "$log" | awk '{print $2}' || true)
  cov=$(sed -nE 's/.* cov: ([0-9]+).*/\1/p' <<<"$status")
  ft=$(sed -nE 's/.* ft: ([0-9]+).*/\1/p' <<<"$status")
  corpus=$(sed -nE 's/.* corp: ([0-9]+).*/\1/p' <<<"$status")
  findings=$(find "$out/$name/findings" -type f | wc -l)
  printf '%-18s %14s %8s %8s %9s %s\n' "$name" "${execs:-?}" "${cov:-?}" "${ft:-?}" "${corpus:-?}" "$findings"
done
exit $failed
