#!/usr/bin/env bash
# Moves the pointer over piechart's window on a virtual X server, a move every 25 ms (more
# than a refresh, so that each move is a picture of its own), and prints the CPU time the
# whole process used for each move (all its threads, user and system), once for each way
# of showing the picture:
#
#   surface    the window's own surface, only the changed rectangles sent (the default)
#   renderer   an SDL renderer drawing a texture of the screen, the whole window each time
#
# OpenGL is Mesa's software one (llvmpipe), as on a machine without a GPU: a virtual
# machine, a remote desktop. Fails when a move cost more than HOVER_MAX_MS (default: no
# limit) on any of them.
#
#   scripts/hover_cost.sh [BUILD_DIR]     default: $BUILD_DIR, else build/
#
# HOVER_MOVES (default 400) changes the number of moves, HOVER_PACE (default 0.025) the
# seconds between them, HOVER_PATHS (default "surface renderer") the ways measured. SDL's
# own settings pass through: SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
# with the renderer is SDL's software renderer on the window's surface.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-${BUILD_DIR:-$root/build}}
bin=$build/bin
moves=${HOVER_MOVES:-400}
paths=${HOVER_PATHS:-surface renderer}
most=${HOVER_MAX_MS:-}
pace=${HOVER_PACE:-0.025}
[ -x "$bin/piechart" ] || { echo "no $bin/piechart: build first" >&2; exit 2; }
[ -f "$bin/8x16.rk" ] || { echo "no $bin/8x16.rk: build first" >&2; exit 2; }

source "$root/scripts/virtual_display.sh"

# CPU ticks of a whole process, every thread it has had included.
ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)

# The moves: back and forth along a line across the pie and the information bar, a few
# screen pixels a step, so that every move draws the pointer elsewhere and some cross
# from one slice to another.
steps() {
  local id=$1 n=$2 i x y
  for ((i = 0; i < n; i++)); do
    x=$((300 + 7 * (i % 120)))
    y=$((300 + 3 * (i % 120)))
    [ $(((i / 120) % 2)) -eq 1 ] && x=$((300 + 7 * (119 - i % 120))) && y=$((300 + 3 * (119 - i % 120)))
    printf 'mousemove --window %s %d %d sleep %s\n' "$id" "$x" "$y" "$pace"
  done
}

failed=0
cd "$bin"
for path in $paths; do
  xdotool mousemove 0 0  # the pointer rests outside the window until the moves start
  PIECHART_PRESENT=$path LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy LSAN_OPTIONS=detect_leaks=0 \
    ./piechart &
  chart=$!
  if ! id=$(timeout 10 xdotool search --sync --onlyvisible --classname '^piechart$' | head -n1); then
    echo "piechart showed no window" >&2
    exit 1
  fi
  sleep 0.5  # let the first picture settle
  steps "$id" 10 | xdotool -  # a first few, so that whatever starts at a first move has
  sleep 0.3                    # started before the count
  threads=$(ls "/proc/$chart/task" | wc -l)
  before=$(ticks "$chart")
  xbefore=$(ticks "$xvfb")
  start=$(date +%s.%N)
  steps "$id" "$moves" | xdotool -
  sleep 0.1  # the last picture
  after=$(ticks "$chart")
  xafter=$(ticks "$xvfb")
  end=$(date +%s.%N)
  kill -TERM "$chart"
  wait "$chart" || true
  chart=""
  awk -v p="$path" -v t=$((after - before)) -v x=$((xafter - xbefore)) -v hz="$hz" \
    -v n="$moves" -v th="$threads" -v wall="$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')" -v most="$most" 'BEGIN {
    ms = 1000 * t / hz / n
    printf "%-9s %6.2f ms of CPU a move (%d moves in %.1f s, %d threads; the X server %.2f ms)\n",
      p, ms, n, wall, th, 1000 * x / hz / n
    exit (most != "" && ms > most) ? 1 : 0
  }' || failed=1
done
[ "$failed" -eq 0 ] || { echo "a move cost more than $most ms" >&2; exit 1; }
