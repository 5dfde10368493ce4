#!/usr/bin/env bash
# Sets up what a fresh Debian 12 machine is missing, builds piechart, and then runs it
# or its tests.
#
#   scripts/dev.sh run     build and start the chart
#   scripts/dev.sh test    build and run every test
#
# BUILD_DIR (default build/) chooses the build folder.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build}

packages=(
  g++ cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev libcairo2-dev
  libpng-dev zlib1g-dev libsdl2-dev libcsv-dev nlohmann-json3-dev
  console-setup-linux
  xvfb xdotool x11-apps imagemagick
  valgrind clang libclang-rt-14-dev clang-format
  dpkg-dev file
)

setup() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
}

configure_and_build() {
  local werror=OFF
  [ -n "${CI:-}" ] && werror=ON
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPIECHART_WERROR="$werror" "$@"
  cmake --build "$build"
}

case "${1:-}" in
  run)
    setup
    configure_and_build
    cd "$build/bin"
    exec ./piechart
    ;;
  test)
    setup
    configure_and_build
    ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
