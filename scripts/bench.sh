#!/usr/bin/env bash
# Builds everything and runs every benchmark program of bench/, each printing
# its benchmarks' times and their ratios to the baselines beside them.
# Extra arguments go to every program (for example --benchmark_filter=call).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PLANKRUN_BUILD_DIR:-$root/build}
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
for program in "$build"/bench/*_bench; do
  echo "== $(basename "$program")"
  "$program" "$@"
done
