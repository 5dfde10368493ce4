#!/usr/bin/env bash
# Runs piechart idle on a virtual X server for 10 seconds and prints the CPU time it used
# meanwhile (all its threads, user and system) and how often it woke (its threads'
# voluntary and involuntary context switches), measured from /proc after its window is
# up. Fails when it woke more than IDLE_MAX_WAKEUPS (default 2) times a second.
#
#   scripts/idle_cost.sh [BUILD_DIR]     default: $BUILD_DIR, else build/
#
# IDLE_SECONDS changes the 10 seconds; SDL_AUDIODRIVER (default dummy) the sound device.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-${BUILD_DIR:-$root/build}}
bin=$build/bin
seconds=${IDLE_SECONDS:-10}
[ -x "$bin/piechart" ] || { echo "no $bin/piechart: build first" >&2; exit 2; }
[ -f "$bin/8x16.rk" ] || { echo "no $bin/8x16.rk: build first" >&2; exit 2; }

work=$(mktemp -d)
xvfb=""
chart=""
cleanup() {
  [ -n "$chart" ] && kill "$chart" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb chooses a free display itself and writes its number to fd 3.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
xdotool mousemove 0 0  # the pointer rests outside the window

cd "$bin"
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} ./piechart &
chart=$!
if ! timeout 10 xdotool search --sync --onlyvisible --name '^piechart$' >/dev/null; then
  echo "piechart showed no window" >&2
  exit 1
fi
sleep 0.5  # let the first picture settle

ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$chart/stat"; }
# Every thread's switches: each is a wake-up, a sleep given up or taken away.
switches() { cat /proc/"$chart"/task/*/status | awk '/ctxt_switches/ { n += $2 } END { print n }'; }
hz=$(getconf CLK_TCK)
before=$(ticks)
switchesbefore=$(switches)
sleep "$seconds"
after=$(ticks)
switchesafter=$(switches)

kill -TERM "$chart"
status=0
wait "$chart" || status=$?
chart=""
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" -v st="$status" \
  -v w=$((switchesafter - switchesbefore)) -v most="${IDLE_MAX_WAKEUPS:-2}" 'BEGIN {
  cpu = t / hz
  printf "piechart idle for %d s used %.2f s of CPU: %.2f %% of one core (exit status %d after SIGTERM)\n", s, cpu, 100 * cpu / s, st
  printf "it woke %d times: %.1f a second (at most %s allowed)\n", w, w / s, most
  exit (w / s > most) ? 1 : 0
}'
