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
# sanitizers' reports). FUZZ_JOBS (default 6) runs that many targets at a time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PLANKRUN_FUZZ_BUILD_DIR:-$root/build-fuzz}
if [[ $# -lt 1 || ! "$1" =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/fuzz.sh SECONDS [TARGET...]" >&2
  exit 64
fi
seconds=$1
shift
jobs=${FUZZ_JOBS:-6}

"$root/scripts/build_fuzz.sh" >/dev/null
targets=("$@")
if (( ${#targets[@]} == 0 )); then
  for program in "$build"/fuzz/*_fuzz; do targets+=("$(basename "$program" _fuzz)"); done
fi

# One target: its run, then its line from the end of its log.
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
  local status=0
  "$program" -max_total_time="$seconds" -timeout=10 -close_fd_mask=3 -print_final_stats=1 \
    -artifact_prefix="$findings/" "${corpora[@]}" >"$log" 2>&1 || status=$?
  local runs coverage
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -1 || true)
  if (( status == 0 )); then
    printf '%-18s ok     %10s runs  %-10s corpus %s\n' "$target" "${runs:-?}" "${coverage:-cov: ?}" \
      "$(find "$kept" -type f | wc -l)"
  else
    printf '%-18s FOUND  %s (log %s)\n' "$target" \
      "$(grep -o 'Test unit written to .*' "$log" | sed 's/Test unit written to //' | tail -1)" "$log"
    return 1
  fi
}
export -f fuzz_one
export build root seconds

printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'fuzz_one "$@"' _ {}
