#!/usr/bin/env bash
# Configures and builds everything into build/ (or $PLANKRUN_BUILD_DIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/ccache_env.sh"
build=${PLANKRUN_BUILD_DIR:-$root/build}
extra=()
if [[ "${CI:-}" == "true" ]]; then extra+=(-DPLANKRUN_WERROR=ON); fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${extra[@]}"
cmake --build "$build" --parallel "$(nproc)"
