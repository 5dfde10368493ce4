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

# What building and running the programs needs.
run_packages=(
  g++ cmake ninja-build pkg-config
  libpng-dev zlib1g-dev libsdl2-dev libgif-dev libcli11-dev
  console-setup-linux scdoc
)
# What the tests, benchmarks and CI's checks need besides: GoogleTest and Google
# Benchmark (with Cairo for its peer), a virtual X server with xdotool, xwd and ImageMagick
# for the desktop tests and a small window manager for fullscreen, man for the installed
# pages, valgrind, clang for the sanitizers and fuzzers, clang-format, and cpack's tools.
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev libcairo2-dev
  xvfb xdotool x11-apps imagemagick evilwm man-db
  valgrind clang libclang-rt-14-dev clang-format
  dpkg-dev file
)

setup() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
}

# run builds the programs alone; test turns the tests and benchmarks back on.
configure_and_build() {
  local werror=OFF
  [ -n "${CI:-}" ] && werror=ON
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPIECHART_WERROR="$werror" "$@"
  cmake --build "$build"
}

case "${1:-}" in
  run)
    setup "${run_packages[@]}"
    configure_and_build -DPIECHART_BUILD_TESTS=OFF -DPIECHART_BUILD_BENCH=OFF
    cd "$build/bin"
    exec ./piechart
    ;;
  test)
    setup "${run_packages[@]}" "${test_packages[@]}"
    configure_and_build -DPIECHART_BUILD_TESTS=ON -DPIECHART_BUILD_BENCH=ON
    ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
