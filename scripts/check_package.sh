#!/usr/bin/env bash
# Makes the .deb with cpack from a configured and built build folder, into a scratch folder,
# and checks it as Debian would see it: lintian -I --pedantic says nothing at all, and the
# long description shown by `dpkg -s` is plain text (no line of it starts with ';', which
# a CMake list left in the description gives) that names the user's CSV and JSON files.
#
#   scripts/check_package.sh [BUILD_DIR]     (default: BUILD_DIR from the environment, else build/)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-${BUILD_DIR:-$root/build}}
for tool in cpack lintian dpkg-deb; do
  command -v "$tool" >/dev/null || { echo "package: no $tool (scripts/dev.sh test installs it)" >&2; exit 2; }
done
[ -f "$build/CPackConfig.cmake" ] || { echo "package: $build is not a configured build folder" >&2; exit 2; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 ||
  { cat "$out/cpack.log" >&2; echo "package: cpack failed" >&2; exit 1; }
debs=("$out"/*.deb)
[ -f "${debs[0]}" ] || { echo "package: cpack made no .deb" >&2; exit 1; }
deb=${debs[0]}
failed=0

# The Description field: the summary, then the long description's lines, each starting
# with one space (" ." for an empty one).
description=$(dpkg-deb -f "$deb" Description)
if printf '%s\n' "$description" | tail -n +2 | grep -q '^[[:space:]]*;'; then
  echo "package: a line of the long description starts with ';':" >&2
  printf '%s\n' "$description" | grep -n '^[[:space:]]*;' >&2
  failed=1
fi
for kind in CSV JSON; do
  if ! printf '%s\n' "$description" | grep -q "$kind"; then
    echo "package: the description does not say the program charts $kind files" >&2
    failed=1
  fi
done

# Everything lintian says is a finding, an information tag included; only its warning
# about running as root (as CI does) is not about the package.
lintian_status=0
lintian -I --pedantic "$deb" >"$out/lintian.out" 2>"$out/lintian.err" || lintian_status=$?
grep -v -x 'running with root privileges is not recommended!' "$out/lintian.err" >>"$out/lintian.out" || true
if [ "$lintian_status" -ne 0 ] || [ -s "$out/lintian.out" ]; then
  echo "package: lintian -I --pedantic (status $lintian_status):" >&2
  cat "$out/lintian.out" >&2
  failed=1
fi

[ "$failed" -eq 0 ] && echo "package: $(basename "$deb"): lintian -I --pedantic says nothing, the description reads as text"
exit "$failed"
