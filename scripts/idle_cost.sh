#!/usr/bin/env bash
# Runs piechart idle on a virtual X server and prints the CPU time it used meanwhile (all
# its threads, user and system) and how often it woke (the voluntary and involuntary
# context switches of every thread it has), measured from /proc: for 10 seconds once its
# window is up, and for 10 seconds more after a slice has been pulled out and put back
# (two tones) and the sound device has had time to close. Fails when it woke more than
# IDLE_MAX_WAKEUPS (default 2) times a second in either, and then names the threads.
#
#   scripts/idle_cost.sh [BUILD_DIR]     default: $BUILD_DIR, else build/
#
# IDLE_SECONDS changes the 10 seconds; SDL_AUDIODRIVER (default alsa, whose device watch
# runs with a sound card or without) the sound driver. IDLE_SILENT=1 points ALSA's default
# device at its null device, which takes the tones and plays nothing.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-${BUILD_DIR:-$root/build}}
bin=$build/bin
seconds=${IDLE_SECONDS:-10}
most=${IDLE_MAX_WAKEUPS:-2}
[ -x "$bin/piechart" ] || { echo "no $bin/piechart: build first" >&2; exit 2; }
[ -f "$bin/8x16.rk" ] || { echo "no $bin/8x16.rk: build first" >&2; exit 2; }

source "$root/scripts/virtual_display.sh"
xdotool mousemove 0 0  # the pointer rests outside the window

if [ "${IDLE_SILENT:-0}" = 1 ]; then
  alsaconf=/usr/share/alsa/alsa.conf
  [ -f "$alsaconf" ] || { echo "no $alsaconf: is libasound2 installed?" >&2; exit 2; }
  echo 'pcm.!default { type null }' >"$work/silent.conf"
  export ALSA_CONFIG_PATH="$alsaconf:$work/silent.conf"
fi

# In a sanitizer build the desktop's own libraries (D-Bus, the GL driver) keep allocations
# to the end, which would turn the exit status into a leak report.
cd "$bin"
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-alsa} LSAN_OPTIONS=detect_leaks=0 ./piechart 2>"$work/stderr" &
chart=$!
if ! id=$(timeout 10 xdotool search --sync --onlyvisible --classname '^piechart$' | head -n1); then
  echo "piechart showed no window" >&2
  exit 1
fi
sleep 0.5  # let the first picture settle

ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$chart/stat"; }
# Every thread's switches, a line each: each is a wake-up, a sleep given up or taken away.
threads() {
  for task in /proc/"$chart"/task/*; do
    awk -v tid="${task##*/}" '/^Name:/ { name = $2 } /ctxt_switches/ { n += $2 }
      END { print tid, n, name }' "$task/status" 2>/dev/null || true
  done
}
hz=$(getconf CLK_TCK)
failed=0

measure() {
  local what=$1 before after
  before=$(ticks)
  threads >"$work/before"
  sleep "$seconds"
  after=$(ticks)
  threads >"$work/after"
  # A thread's wake-ups: its switches now less those it had before (0 if it is new).
  awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" -v most="$most" -v what="$what" '
    FNR == NR { was[$1] = $2; next }
    { n = $2 - was[$1]; w += n; if (n > 0) woke = woke sprintf("  %s (thread %s): %d\n", $3, $1, n) }
    END {
      cpu = t / hz
      printf "%s: %d s used %.2f s of CPU (%.2f %% of one core), %d threads woke %d times: %.1f a second (at most %s allowed)\n",
        what, s, cpu, 100 * cpu / s, FNR, w, w / s, most
      if (w / s > most) { printf "%s", woke; exit 1 }
    }' "$work/before" "$work/after" || failed=1
}

measure "idle once the window is up"

# Slice 0 lies under window pixel (684, 458) at twice the picture's size: out with a tone
# at its farthest, back with another; then the sound device's time after the last tone.
xdotool mousemove --window "$id" 684 458 click 1
sleep 1.5
xdotool click 1
sleep 2.5
measure "idle after a pull-out and back"

kill -TERM "$chart"
status=0
wait "$chart" || status=$?
chart=""
echo "exit status $status after SIGTERM"
[ "$status" -eq 0 ] || { cat "$work/stderr" >&2; exit 1; }
exit "$failed"
