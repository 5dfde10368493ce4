#!/bin/sh
# Starts the installed chart program, worked out from this script's own place so the
# installed tree can live under any prefix. The program finds its screen font in the
# installed data folder itself, so the caller's folder stays the current one and a data
# file or a font named relative to it is found as given.
here=$(dirname "$(readlink -f "$0")")
exec "$here/../libexec/piechart/piechart" "$@"
