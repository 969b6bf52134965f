#!/usr/bin/env bash
# Sets up a fresh machine, builds everything and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PLANKRUN_BUILD_DIR:-$root/build}
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600

# Every fuzz target once over its corpus, so that a crash found once stays
# fixed (a second build with clang: the targets and what they link).
if command -v clang++ >/dev/null; then
  fuzz_build=${PLANKRUN_FUZZ_BUILD_DIR:-$root/build-fuzz}
  "$root/scripts/build_fuzz.sh"
  cd "$fuzz_build"
  ctest --output-on-failure --parallel "$(nproc)" --timeout 600
fi
