#!/usr/bin/env bash
# Counts with callgrind the instructions a headless session spends a pull-out: pulling the
# built-in chart's eight slices out and back in turn (less a session that draws the first
# picture and quits), and pulling slice 0 out and back again (its second to eighth
# pull-outs, less its first). Prints both per pull-out, and the functions that take most
# of the session through the slices.
# Instruction counts do not depend on the machine's load, so two builds compare exactly.
#
#   bench/callgrind_session.sh
#
# BUILD_DIR (default build/) chooses the build folder; it is configured if it is not yet
# (RelWithDebInfo, so that the functions have their files and lines). KEEP=1 keeps the
# callgrind files and prints where.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build}

[ -f "$build/build.ninja" ] ||
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target piechart-headless font chart_hot_spots >/dev/null

work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] && echo "kept $work" || rm -rf "$work"' EXIT
cp "$build/bin/8x16.rk" "$work/"
"$build/bin/chart_hot_spots" >"$work/points"

# A pull-out of the slice whose hot spot is (x, y): out, the hold, and back.
pullout() {
  printf 'move %s %s\npolls 1\npress\npolls 1\nrelease\npolls 3\npress\npolls 1\nrelease\n' "$1" "$2"
  printf 'move 100 300\npolls 1\n'
}
quit() { printf 'key 27\npolls 1\n'; }

{ printf 'move 100 300\npolls 1\n'; quit; } >"$work/none.script"
{
  printf 'move 100 300\npolls 1\n'
  while read -r x y; do pullout "$x" "$y"; done <"$work/points"
  quit
} >"$work/turn.script"
read -r x0 y0 <"$work/points"
{ printf 'move 100 300\npolls 1\n'; pullout "$x0" "$y0"; quit; } >"$work/once.script"
{
  printf 'move 100 300\npolls 1\n'
  for _ in 1 2 3 4 5 6 7 8; do pullout "$x0" "$y0"; done
  quit
} >"$work/again.script"

instructions() {  # the total a session's callgrind file counts
  callgrind_annotate "$work/$1.cg" 2>/dev/null | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }'
}
for s in none turn once again; do
  (cd "$work" && valgrind --tool=callgrind --callgrind-out-file="$s.cg" \
    "$build/bin/piechart-headless" --log "$s.log" "$s.script" >/dev/null 2>&1)
done
none=$(instructions none)
turn=$(instructions turn)
once=$(instructions once)
again=$(instructions again)
awk -v n="$none" -v t="$turn" -v o="$once" -v a="$again" 'BEGIN {
  printf "first picture and quit:        %8.2f M instructions\n", n / 1e6
  printf "a pull-out, slices in turn:    %8.2f M\n", (t - n) / 8e6
  printf "a pull-out, one slice again:   %8.2f M\n", (a - o) / 7e6
}'
echo "the session through the slices, by function (inclusive):"
callgrind_annotate --inclusive=yes "$work/turn.cg" 2>/dev/null | grep -E '^ *[0-9,]+ \(' | grep -vE 'PROGRAM TOTALS|below main|libc|ld-linux' | grep ' \[' | head -20
