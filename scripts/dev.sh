#!/usr/bin/env bash
# Sets up what a fresh Debian 12 machine is missing, builds piechart, and then runs it
# or its tests.
#
#   scripts/dev.sh run     build and start the chart
#   scripts/dev.sh web     build the chart's web page and serve it on 127.0.0.1
#   scripts/dev.sh test    build both and run every test, the page's in Chromium included
#
# BUILD_DIR (default build/) chooses the build folder, WEB_BUILD_DIR (default build-web/)
# the WebAssembly build's, PORT (default 8640) the port the page is served on.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build}
web=${WEB_BUILD_DIR:-$root/build-web}

# What building and running the programs needs.
run_packages=(
  g++ cmake ninja-build pkg-config
  libpng-dev zlib1g-dev libsdl2-dev libx11-dev libgif-dev libcli11-dev libcsv-dev
  nlohmann-json3-dev console-setup-linux unifont libutf8proc-dev scdoc
)
# What the tests, benchmarks and CI's checks need besides: GoogleTest and Google
# Benchmark (with Cairo for its peer), a virtual X server with xdotool, xwd and ImageMagick
# for the desktop tests and a small window manager for fullscreen, man for the installed
# pages, valgrind, clang for the sanitizers and fuzzers, clang-format, and cpack's tools
# with lintian for the package's check.
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev libcairo2-dev
  xvfb xdotool x11-apps imagemagick evilwm man-db
  valgrind clang libclang-rt-14-dev clang-format
  dpkg-dev file lintian
)
# The page: Emscripten (with binaryen), the Fast C++ CSV Parser (the page's CSV reader, as
# there is no libcsv for WebAssembly) and Node, which serves it. Node may come from
# elsewhere than Debian, with its own npm.
web_packages=(emscripten binaryen libfccp-dev)
command -v node >/dev/null || web_packages+=(nodejs)
# The page's test alone: Chromium, and npm for its driver (playwright-core).
web_test_packages=(chromium)
command -v npm >/dev/null || web_test_packages+=(npm)

setup() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  # sudo clears the environment, so DEBIAN_FRONTEND goes through env: without it a
  # package's questions (the keyboard's, the time zone's) would wait for an answer.
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
}

# run and web build the programs alone; test turns the tests and benchmarks back on.
configure() {
  local werror=OFF
  [ -n "${CI:-}" ] && werror=ON
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPIECHART_WERROR="$werror" -DPIECHART_WEB_DIR="$web" "$@"
}

configure_and_build() {
  configure "$@"
  cmake --build "$build"
}

# The page in $web/bin: a WebAssembly build of the same tree, with the font, the code page
# 866 table and the encodings' tables the native build makes (so that one must be
# configured first).
build_web() {
  local werror=OFF
  [ -n "${CI:-}" ] && werror=ON
  cmake --build "$build" --target font glyphs cp866_table encoding_tables
  # Debian's emscripten finds its Node modules (acorn) only through NODE_PATH.
  [ -d /usr/share/nodejs ] && export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
  emcmake cmake -S "$root" -B "$web" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DPIECHART_WERROR="$werror" -DPIECHART_FONT_RECORD="$build/bin/8x16.rk" \
    -DPIECHART_CP866_TABLE="$build/app/generated/cp866_table.inc" \
    -DPIECHART_GLYPH_BLOCKS="$build/glyph-blocks"
  cmake --build "$web"
}

# playwright-core for the browser test, as the lock file pins it.
npm_install() {
  local dir=$root/tests/programs/web
  if [ ! -f "$dir/node_modules/.package-lock.json" ] ||
     [ "$dir/package-lock.json" -nt "$dir/node_modules/.package-lock.json" ]; then
    (cd "$dir" && npm ci --no-audit --no-fund)
  fi
}

case "${1:-}" in
  run)
    setup "${run_packages[@]}"
    configure_and_build -DPIECHART_BUILD_TESTS=OFF -DPIECHART_BUILD_BENCH=OFF
    cd "$build/bin"
    exec ./piechart
    ;;
  web)
    setup "${run_packages[@]}" "${web_packages[@]}"
    configure -DPIECHART_BUILD_TESTS=OFF -DPIECHART_BUILD_BENCH=OFF
    build_web
    exec node "$root/scripts/serve.mjs" "$web/bin" "${PORT:-8640}"
    ;;
  test)
    setup "${run_packages[@]}" "${test_packages[@]}" "${web_packages[@]}" \
      "${web_test_packages[@]}"
    configure_and_build -DPIECHART_BUILD_TESTS=ON -DPIECHART_BUILD_BENCH=ON
    build_web
    npm_install
    PIECHART_WEB_TEST_REQUIRED=1 ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
    ;;
  *)
    echo "usage: $0 run|web|test" >&2
    exit 2
    ;;
esac
