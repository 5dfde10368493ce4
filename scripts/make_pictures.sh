#!/usr/bin/env bash
# Makes the pictures the README shows, with the headless runner:
#   first-picture.png   the chart as it starts
#   hover.png           the pointer on the largest slice, its name in the information bar
#   pullout.gif         a press on the largest slice: six frames out, six frames back,
#                       recorded by the runner itself (--gif)
#   icon.png            the desktop icon, the pie cut from the first picture (pngcrop)
#   data-chart.png      a chart of the example data file docs/budget-ru.json, resting on
#                       its largest slice
#   names-legend.png    the example docs/budget-en.csv exported with names in the legend
#
#   scripts/make_pictures.sh BIN_DIR OUT_DIR
# BIN_DIR holds piechart-headless, pngcrop and 8x16.rk. Every picture depends on the
# program's pixels alone, so remaking them from an unchanged program gives the same bytes.
set -euo pipefail
bin=$(cd "$1" && pwd)
docs=$(cd "$(dirname "${BASH_SOURCE[0]}")/../docs" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$bin/8x16.rk" "$work/"
cd "$work"

# The pointer first rests on the frame band, out of the icon's way, then on the largest
# slice's top face, so the information bar shows its name; the press pulls the slice out,
# the second press sends it back; Esc ends the run. The animation runs between the two gif
# commands; each poll holds the picture 10 ms, each pull-out frame 40 ms.
cat > script.txt <<'SCRIPT'
shot first.png
move 630 470
polls 1
shot nopointer.png
move 340 232
polls 2
shot hover.png
gif
polls 50
press 1
polls 1
release
polls 70
press 1
polls 1
release
polls 80
gif
key 27
SCRIPT
"$bin/piechart-headless" --gif pullout.gif script.txt

cp first.png "$out/first-picture.png"
cp hover.png "$out/hover.png"
cp pullout.gif "$out/pullout.gif"
"$bin/pngcrop" nopointer.png 229 174 180 128 "$out/icon.png"

# A data file of the user's kind: the example in docs/, the pointer on its largest slice.
cat > data.txt <<'SCRIPT'
move 340 232
polls 2
shot data.png
key 27
SCRIPT
"$bin/piechart-headless" --data "$docs/budget-ru.json" data.txt
cp data.png "$out/data-chart.png"

# The legend with names, as an export writes it: every name fits, so no glyph is needed.
"$bin/piechart-headless" --data "$docs/budget-en.csv" --legend names --shot names.png
cp names.png "$out/names-legend.png"
