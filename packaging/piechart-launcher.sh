#!/bin/sh
# Starts the chart from the folder its screen font is installed in: the program reads
# 8x16.rk from its current directory. Paths are worked out from this script's own place,
# so the installed tree can live under any prefix. A data file named relative to the
# caller's folder is made absolute first, since the folder changes; the value of --title
# is text, not a path, and options stay as they are.
here=$(dirname "$(readlink -f "$0")")
caller=$(pwd)
count=$#
text=0
for arg in "$@"; do
  if [ "$text" = 1 ]; then
    set -- "$@" "$arg"
    text=0
    continue
  fi
  case "$arg" in
    --title) set -- "$@" "$arg"; text=1 ;;
    -* | /*) set -- "$@" "$arg" ;;
    *) set -- "$@" "$caller/$arg" ;;
  esac
done
shift "$count"
cd "$here/../share/piechart" || exit 1
exec "$here/../libexec/piechart/piechart" "$@"
