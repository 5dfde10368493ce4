#!/usr/bin/env bash
# Times the one-line export of a data file, the runner's whole process from start to exit:
#
#   piechart-headless --data docs/budget-en.csv --shot OUT.png
#
# run EXPORT_RUNS times (default 200) from a folder holding the font, and prints the mean
# wall-clock milliseconds per export (the shell's own fork and exec included, as a user's
# command has them). EXPORT_ARGS adds options (say "--pullout Rent" or "--scale 3"). Fails
# when the mean is above EXPORT_MAX_MS (default: no limit).
#
#   scripts/export_cost.sh [BUILD_DIR]     default: $BUILD_DIR, else build/
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-${BUILD_DIR:-$root/build}}
bin=$build/bin
runs=${EXPORT_RUNS:-200}
most=${EXPORT_MAX_MS:-}
read -r -a extra <<<"${EXPORT_ARGS:-}"
[ -x "$bin/piechart-headless" ] || { echo "no $bin/piechart-headless: build first" >&2; exit 2; }
[ -f "$bin/8x16.rk" ] || { echo "no $bin/8x16.rk: build first" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$bin/8x16.rk" "$work/"
cd "$work"
data=$root/docs/budget-en.csv
"$bin/piechart-headless" --data "$data" --shot out.png "${extra[@]}"  # warm the caches

start=$(date +%s%N)
for _ in $(seq "$runs"); do
  "$bin/piechart-headless" --data "$data" --shot out.png "${extra[@]}"
done
end=$(date +%s%N)
mean=$(awk -v ns=$((end - start)) -v n="$runs" 'BEGIN { printf "%.2f", ns / n / 1e6 }')
echo "one-line export: $mean ms a run (mean of $runs)"
if [ -n "$most" ] && awk -v m="$mean" -v l="$most" 'BEGIN { exit !(m > l) }'; then
  echo "above EXPORT_MAX_MS=$most" >&2
  exit 1
fi
