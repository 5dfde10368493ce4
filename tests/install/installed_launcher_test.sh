#!/usr/bin/env bash
# Installs the build into a fresh prefix and starts the installed `piechart` from an
# unrelated folder on a virtual X server: the launcher must find the program and its font
# (a missing font ends the start-up with status 1), and Esc must end it with status 0.
# The menu entry must start the same launcher with the file it is given and offer itself
# for CSV and JSON files, and the icon must be a PNG. A data file named relative to the
# caller's folder must still be found although the launcher changes folder.
#
#   installed_launcher_test.sh BUILD_DIR
set -euo pipefail
build=$1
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
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/piechart bin/piechart-headless libexec/piechart/piechart share/piechart/8x16.rk \
         share/applications/piechart.desktop share/icons/hicolor/128x128/apps/piechart.png; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
grep -qx 'Exec=piechart %f' "$prefix/share/applications/piechart.desktop" || fail "menu entry's Exec"
grep -qx 'MimeType=text/csv;application/json;' "$prefix/share/applications/piechart.desktop" \
  || fail "menu entry's MimeType"
head -c 8 "$prefix/share/icons/hicolor/128x128/apps/piechart.png" | od -An -tx1 | grep -q '89 50 4e 47' \
  || fail "the icon is not a PNG"

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"

mkdir "$work/elsewhere"
cd "$work/elsewhere"
# In a sanitizer build the desktop's own libraries (D-Bus, the GL driver) keep allocations
# to the end; the program's own code is leak-checked through the headless runner.
LSAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy PATH="$prefix/bin:$PATH" piechart &
chart=$!
timeout 10 xdotool search --sync --onlyvisible --name '^piechart$' >/dev/null \
  || fail "the installed piechart showed no window"
window=$(xdotool search --onlyvisible --name '^piechart$' | head -n1)
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
xdotool key --window "$window" Escape
status=0
timeout 10 tail --pid="$chart" -f /dev/null || fail "piechart did not end after Esc"
wait "$chart" || status=$?
chart=""
[ "$status" -eq 0 ] || fail "exit status $status after Esc, expected 0"
echo "installed piechart started from another folder and ended with status 0"

# A relative data file: a bad one is read and refused by its line, a good one is charted.
mkdir -p data
printf 'a,1\nb,-2\n' >data/bad.csv
printf 'Bean,Tons\nArabica,75\nRobusta,25\n' >data/beans.csv
status=0
errors=$(PATH="$prefix/bin:$PATH" piechart --title 'data/bad.csv' data/bad.csv 2>&1) || status=$?
[ "$status" -eq 1 ] || fail "a bad data file ended with status $status, expected 1"
case "$errors" in
  *"/data/bad.csv: line 2: the value '-2' is negative"*) ;;
  *) fail "a relative data file was not found by its name: $errors" ;;
esac
LSAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy PATH="$prefix/bin:$PATH" piechart data/beans.csv &
chart=$!
timeout 10 xdotool search --sync --onlyvisible --name '^piechart$' >/dev/null \
  || fail "piechart showed no window for a data file"
window=$(xdotool search --onlyvisible --name '^piechart$' | head -n1)
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
xdotool key --window "$window" Escape
status=0
timeout 10 tail --pid="$chart" -f /dev/null || fail "piechart did not end after Esc"
wait "$chart" || status=$?
chart=""
[ "$status" -eq 0 ] || fail "exit status $status after Esc with a data file, expected 0"
echo "a data file named relative to the caller's folder was charted"
