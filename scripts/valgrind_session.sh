#!/usr/bin/env bash
# Runs piechart-headless under valgrind memcheck on a session that hovers every slice and
# pulls every slice out twice, writing every frame and a shot after each pull-out. Fails
# on any invalid read or write, use of uninitialised memory, or leak, and when the session
# did not do what its script says (exit status 0, twelve frames a pull-out).
#
#   scripts/valgrind_session.sh
#
# BUILD_DIR (default build/) chooses the build folder; it is configured if it is not yet.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build}

[ -f "$build/build.ninja" ] ||
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target piechart-headless font chart_hot_spots

work=$(mktemp -d)
trap '[ -n "${KEEP_VALGRIND_RUN:-}" ] && echo "kept $work" || rm -rf "$work"' EXIT
cp "$build/bin/8x16.rk" "$work/"

# Slice k's hot spot: halfway out along its middle on the top face, plus (2, 2) for the
# sample point, from the built-in chart's facts the tests use.
"$build/bin/chart_hot_spots" >"$work/points"

{
  echo "move 100 300"
  echo "polls 1"
  while read -r x y; do  # hover every slice: the bar comes and goes
    printf 'move %s %s\npolls 2\nmove 100 300\npolls 2\n' "$x" "$y"
  done <"$work/points"
  for round in 1 2; do
    k=0
    while read -r x y; do
      printf 'move %s %s\npolls 1\npress\npolls 1\n' "$x" "$y"           # out
      printf 'release\npolls 3\npress 2\npolls 1\nrelease\n'            # hold, back
      printf 'move 100 300\npolls 1\nshot after-%s-%s.png\n' "$round" "$k"
      k=$((k + 1))
    done <"$work/points"
  done
  echo "key 27"
  echo "polls 1"
} >"$work/session.script"

status=0
(cd "$work" && valgrind --tool=memcheck --error-exitcode=99 --leak-check=full \
  --show-leak-kinds=all --errors-for-leak-kinds=definite,indirect,possible \
  --track-origins=yes --log-file=valgrind.log \
  "$build/bin/piechart-headless" --frames frames --log session.log session.script) || status=$?

grep -E "ERROR SUMMARY|definitely lost|indirectly lost|possibly lost|still reachable|in use at exit" \
  "$work/valgrind.log" | sed 's/^==[0-9]*== *//'
frames=$(grep -c '^frame ' "$work/session.log" || true)
echo "exit status $status, $frames frames"

if [ "$status" -ne 0 ]; then
  cat "$work/valgrind.log" >&2
  echo "valgrind session: FAILED (status $status)" >&2
  exit 1
fi
if [ "$frames" -ne $((2 * 8 * 12)) ]; then
  echo "valgrind session: FAILED (expected $((2 * 8 * 12)) frames)" >&2
  exit 1
fi
echo "valgrind session: passed"
