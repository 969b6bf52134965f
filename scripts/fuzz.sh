#!/usr/bin/env bash
# Fuzzes every target (or the ones named) for SECONDS each, several at a time,
# and prints one line per target.
#
#   scripts/fuzz.sh SECONDS [TARGET...]     for instance: scripts/fuzz.sh 600
#
# The corpus each run grows is kept in build-fuzz/fuzz/kept/<target> for the
# next run; the seeds and fuzz/corpus/<target> (the reproducers of past
# findings) are read too. A finding is written to
# build-fuzz/fuzz/findings/<target>/; copy it into fuzz/corpus/<target> once
# it is mended, and run the target on it to see the report. What the targets
# print themselves is dropped (the log holds libFuzzer's lines and the
# sanitizers' reports). FUZZ_JOBS (default 6) runs that many targets at a time;
# FUZZ_SKIP_BUILD=1 fuzzes the targets as they are built, without building.
#
# Each target's line says "ok" when it ran its whole time without a finding,
# "FOUND" with the finding's file, or "FAILED" when it ended otherwise (before
# its time, or with no finding written). The exit status is 0 only when every
# target is ok.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PLANKRUN_FUZZ_BUILD_DIR:-$root/build-fuzz}
if [[ $# -lt 1 || ! "$1" =~ ^[0-9]+$ || "$1" -lt 1 ]]; then
  echo "usage: scripts/fuzz.sh SECONDS [TARGET...]   (SECONDS at least 1)" >&2
  exit 64
fi
seconds=$1
shift
jobs=${FUZZ_JOBS:-6}

if [[ "${FUZZ_SKIP_BUILD:-}" != "1" ]]; then "$root/scripts/build_fuzz.sh" >/dev/null; fi
targets=("$@")
if (( ${#targets[@]} == 0 )); then
  for program in "$build"/fuzz/*_fuzz; do
    if [[ -x "$program" ]]; then targets+=("$(basename "$program" _fuzz)"); fi
  done
fi
if (( ${#targets[@]} == 0 )); then
  echo "no fuzz targets in $build/fuzz" >&2
  exit 1
fi

# One target: its run, then its line from the end of its log; the status is
# 0 only for a whole run without a finding.
fuzz_one() {
  local target=$1 program="$build/fuzz/${1}_fuzz"
  local kept="$build/fuzz/kept/$target" findings="$build/fuzz/findings/$target" log="$build/fuzz/logs/$target.log"
  if [[ ! -x "$program" ]]; then
    echo "$target: no such fuzz target"
    return 1
  fi
  mkdir -p "$kept" "$findings" "$(dirname "$log")"
  local corpora=("$kept" "$build/fuzz/seeds/$target")
  if [[ -d "$root/fuzz/corpus/$target" ]]; then corpora+=("$root/fuzz/corpus/$target"); fi
  local status=0 started ended finding
  started=$(date +%s)
  "$program" -max_total_time="$seconds" -timeout=10 -close_fd_mask=3 -print_final_stats=1 \
    -artifact_prefix="$findings/" "${corpora[@]}" >"$log" 2>&1 || status=$?
  ended=$(date +%s)
  local runs coverage
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -1 || true)
  finding=$(grep -o 'Test unit written to .*' "$log" | sed 's/Test unit written to //' | tail -1 || true)
  if [[ -n "$finding" ]]; then
    printf '%-18s FOUND  %s (log %s)\n' "$target" "$finding" "$log"
    return 1
  elif (( status != 0 )); then
    printf '%-18s FAILED exit status %d after %ds, no finding written (log %s)\n' "$target" "$status" \
      "$((ended - started))" "$log"
    return 1
  elif (( ended - started < seconds )); then
    printf '%-18s FAILED ended after %ds of %ds, no finding written (log %s)\n' "$target" "$((ended - started))" \
      "$seconds" "$log"
    return 1
  fi
  printf '%-18s ok     %10s runs  %-10s corpus %s\n' "$target" "${runs:-?}" "${coverage:-cov: ?}" \
    "$(find "$kept" -type f | wc -l)"
}
export -f fuzz_one
export build root seconds

# xargs answers non-zero when any target's run did; each target's own line
# is printed, then how many were not ok.
results=$(mktemp)
trap 'rm -f "$results"' EXIT
status=0
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'fuzz_one "$@" || echo "$1" >>"$0"' "$results" {} ||
  status=$?
failed=$(wc -l <"$results")
if (( status != 0 || failed != 0 )); then
  echo "$failed of ${#targets[@]} targets failed or found something" >&2
  exit 1
fi
