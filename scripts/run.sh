#!/usr/bin/env bash
# Sets up a fresh machine, builds everything and starts what a user runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PLANKRUN_BUILD_DIR:-$root/build}
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
stage="$build/stage"
# The launcher has no window yet: it only takes its texture modes.
texture_mode=no
for argument in "$@"; do
  case "$argument" in --download-upscaler|--texture-census|--upscale-textures) texture_mode=yes ;; esac
done
if [[ -x "$stage/Bowlside2" && $texture_mode == yes ]]; then
  exec "$stage/Bowlside2" "$@"
elif [[ -x "$stage/Build/plankrun" ]]; then
  echo "run: the launcher is not built yet; starting the runner instead"
  exec "$stage/Build/plankrun" --root "$stage" "$@"
else
  echo "run: neither the launcher nor the runner is built yet; the build staged what exists in $stage"
  ls -R "$stage"
fi
