#!/bin/sh
# Starts the chart from the folder its screen font is installed in: the program reads
# 8x16.rk from its current directory. Paths are worked out from this script's own place,
# so the installed tree can live under any prefix.
here=$(dirname "$(readlink -f "$0")")
cd "$here/../share/piechart" || exit 1
exec "$here/../libexec/piechart/piechart" "$@"
