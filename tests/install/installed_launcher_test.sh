#!/usr/bin/env bash
# Installs the build into a fresh prefix and starts the installed `piechart` from an
# unrelated folder on a virtual X server: the launcher must find the program and its font
# (a missing font ends the start-up with status 1), and Esc must end it with status 0.
# The menu entry must start the same launcher with the file it is given and offer itself
# for CSV and JSON files, and the icon must be a PNG. A data file named relative to the
# caller's folder must be found. The installed runner finds the installed font from any
# folder, after the current folder's; the manual pages are installed and man reads them
# without a warning.
#
#   installed_launcher_test.sh BUILD_DIR
set -euo pipefail
build=$1
# $work, the virtual X server and the clean-up on exit.
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/virtual_display.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/piechart bin/piechart-headless bin/psf2rk libexec/piechart/piechart \
         share/piechart/8x16.rk share/piechart/8x16.glyphs share/applications/piechart.desktop \
         share/icons/hicolor/128x128/apps/piechart.png share/doc/piechart/copyright \
         share/doc/piechart/changelog.gz; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
grep -qx 'Exec=piechart %f' "$prefix/share/applications/piechart.desktop" || fail "menu entry's Exec"
grep -qx 'MimeType=text/csv;text/tab-separated-values;application/json;' "$prefix/share/applications/piechart.desktop" \
  || fail "menu entry's MimeType"
head -c 8 "$prefix/share/icons/hicolor/128x128/apps/piechart.png" | od -An -tx1 | grep -q '89 50 4e 47' \
  || fail "the icon is not a PNG"

for page in piechart piechart-headless psf2rk; do
  manpage=$prefix/share/man/man1/$page.1.gz
  [ -e "$manpage" ] || fail "the manual page $page(1) is not installed"
  # Read as a new machine reads them too, in the C locale, where man has only the
  # characters its ASCII device can draw.
  for locale in "${LC_ALL:-${LANG:-C}}" C; do
    warnings=$(LC_ALL=$locale MANWIDTH=80 man --warnings -l "$manpage" 2>&1 >/dev/null) ||
      fail "man cannot read $page(1)"
    [ -z "$warnings" ] || fail "man warns about $page(1) in the $locale locale: $warnings"
  done
  MANWIDTH=80 man -l "$manpage" 2>/dev/null | grep -q "^NAME" || fail "$page(1) has no NAME"
done
MANWIDTH=80 man -l "$prefix/share/man/man1/piechart-headless.1.gz" 2>/dev/null \
  | grep -q "EXIT STATUS" || fail "piechart-headless(1) gives no exit statuses"

# The installed runner in an empty folder reads the installed font; a font in the current
# folder comes first (a short one is refused, not passed over); --font overrides both.
mkdir "$work/runs"
cd "$work/runs"
printf 'key 27\n' > script.txt
"$prefix/bin/piechart-headless" script.txt || fail "the installed runner did not find its font"
printf 'short' > 8x16.rk
status=0
"$prefix/bin/piechart-headless" script.txt 2>"$work/runs.err" || status=$?
[ "$status" -eq 1 ] || fail "a short 8x16.rk in the current folder gave status $status, not 1"
grep -q "cannot use the screen font 8x16.rk" "$work/runs.err" || fail "no line about the short font"
"$prefix/bin/piechart-headless" --font "$prefix/share/piechart/8x16.rk" script.txt \
  || fail "--font did not override the current folder's font"
# Letters beyond code page 866 come from the installed glyph file, found beside the font.
rm 8x16.rk
printf 'Café,1\n' > letters.csv
"$prefix/bin/piechart-headless" --data letters.csv script.txt 2>"$work/runs.err" \
  || fail "the installed runner refused letters beyond code page 866"
[ ! -s "$work/runs.err" ] || fail "the installed glyph file was not found: $(cat "$work/runs.err")"
cd "$work"

mkdir "$work/elsewhere"
cd "$work/elsewhere"
# In a sanitizer build the desktop's own libraries (D-Bus, the GL driver) keep allocations
# to the end; the program's own code is leak-checked through the headless runner.
# Starts the installed piechart with these arguments, waits for its window, presses Esc
# and sets status to its exit status. $what names the run in the failures.
run_until_esc() {
  LSAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy PATH="$prefix/bin:$PATH" piechart "$@" &
  chart=$!
  timeout 10 xdotool search --sync --onlyvisible --classname '^piechart$' >/dev/null \
    || fail "$what showed no window"
  window=$(xdotool search --onlyvisible --classname '^piechart$' | head -n1)
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  xdotool key --window "$window" Escape
  status=0
  timeout 10 tail --pid="$chart" -f /dev/null || fail "$what did not end after Esc"
  wait "$chart" || status=$?
  chart=""
}
what="the installed piechart"
run_until_esc
[ "$status" -eq 0 ] || fail "exit status $status after Esc, expected 0"
echo "installed piechart started from another folder and ended with status 0"

# A relative data file: a bad one is read and refused by its line, a good one is charted.
mkdir -p data
printf 'a,1\nb,-2\n' >data/bad.csv
printf 'Bean,Tons\nArabica,75\nRobusta,25\n' >data/beans.csv
status=0
# Its standard error is no terminal here: PIECHART_MESSAGE_BOX=0 keeps the line there alone.
errors=$(PIECHART_MESSAGE_BOX=0 PATH="$prefix/bin:$PATH" piechart --title 'data/bad.csv' data/bad.csv 2>&1) || status=$?
[ "$status" -eq 1 ] || fail "a bad data file ended with status $status, expected 1"
case "$errors" in
  *"piechart: data/bad.csv: line 2: the value '-2' is negative"*) ;;
  *) fail "a relative data file was not found by its name: $errors" ;;
esac
what="piechart with a data file"
run_until_esc data/beans.csv
[ "$status" -eq 0 ] || fail "exit status $status after Esc with a data file, expected 0"
echo "a data file named relative to the caller's folder was charted"
