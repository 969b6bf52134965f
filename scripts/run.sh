#!/usr/bin/env bash
# Sets up a fresh machine, builds everything and starts what a user runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PLANKRUN_BUILD_DIR:-$root/build}
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
stage="$build/stage"
# The launcher: its window, or its texture modes when one is given.
if [[ -x "$stage/Bowlside2" ]]; then
  exec "$stage/Bowlside2" "$@"
else
  echo "run: the launcher is not built; the build staged what exists in $stage"
  ls -R "$stage"
fi
