#!/usr/bin/env bash
# Configures and builds the fuzz targets and their seed corpora with clang
# into build-fuzz/ (or $PLANKRUN_FUZZ_BUILD_DIR). Builds nothing else.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/ccache_env.sh"
build=${PLANKRUN_FUZZ_BUILD_DIR:-$root/build-fuzz}
extra=()
if [[ "${CI:-}" == "true" ]]; then extra+=(-DPLANKRUN_WERROR=ON); fi
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLANKRUN_FUZZ=ON \
  "${extra[@]}" >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target fuzz
