#!/usr/bin/env bash
# Counts with callgrind the instructions of the detached slice in each of the twelve frames
# of every built-in slice's first pull-out (the first frame walks each face, the second
# proves what the first kept, the rest paint what is kept), a row a slice, with the
# slowest frame at the end. Instruction counts do not depend on the machine's load, so two
# builds compare exactly.
#
#   bench/callgrind_frames.sh
#
# BUILD_DIR (default build/) chooses the build folder; it is configured if it is not yet
# (RelWithDebInfo).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build}

[ -f "$build/build.ninja" ] ||
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target cold_frames >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$work/cg" \
  "$build/bin/cold_frames" >/dev/null 2>&1

echo "instructions of the detached slice, frames 0 to 11 of a slice's first pull-out:"
for f in "$work"/cg.*; do
  name=$(sed -n 's/^desc: Trigger: Client Request: //p' "$f")
  total=$(sed -n 's/^totals: //p' "$f")
  echo "$name $total"
done | awk '{ split($1, p, "_"); k = substr(p[1], 2); f = substr(p[2], 2); count[k, f] = $2; slices[k] = 1 }
  END {
    for (k = 0; k in slices; k++) {
      printf "slice %d", k; most = 0
      for (f = 0; f < 12; f++) { printf " %6d", count[k, f]; if (count[k, f] > most) most = count[k, f] }
      printf "   slowest %d\n", most
    }
  }'
