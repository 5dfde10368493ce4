# Sourced by the scripts that run the desktop program on a virtual X server (idle_cost.sh,
# hover_cost.sh, the install test): a scratch folder in $work and Xvfb on a free display,
# exported as DISPLAY. The caller keeps the program's process id in $chart; on exit the
# program and the server are stopped and the folder goes.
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
