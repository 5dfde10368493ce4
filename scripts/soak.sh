#!/usr/bin/env bash
# The long session: 2,000 pull-outs with hovers between them through piechart-headless.
# Passes when the runner's resident memory at the end is within 1 MB of what it was after
# the first ten pull-outs and no frame shows colour 20 or 21. Prints the memory at each
# mark and the time it took.
#
#   scripts/soak.sh [soak_run options]     e.g. --pullouts 500, --keep
#
# BUILD_DIR (default build/) chooses the build folder; it is configured if it is not yet.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build}

[ -f "$build/build.ninja" ] ||
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target soak_run piechart-headless font

exec "$build/bin/soak_run" --pullouts 2000 "$@"
