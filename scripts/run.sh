#!/usr/bin/env bash
# Sets up a fresh machine, builds everything and starts what a user runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PLANKRUN_BUILD_DIR:-$root/build}
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
stage="$build/stage"
if [[ -x "$stage/Bowlside2" ]]; then
  exec "$stage/Bowlside2" "$@"
elif [[ -x "$stage/Build/plankrun" ]]; then
  echo "run: the launcher is not built yet; starting the runner instead"
  exec "$stage/Build/plankrun" --root "$stage" "$@"
else
  echo "run: neither the launcher nor the runner is built yet; the build staged what exists in $stage"
  ls -R "$stage"
fi
