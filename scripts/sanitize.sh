#!/usr/bin/env bash
# Builds piechart with AddressSanitizer and UndefinedBehaviorSanitizer (every report is
# fatal) in a build folder of its own and runs the whole test suite there, the desktop
# tests under Xvfb and the soak included.
#
#   scripts/sanitize.sh
#
# SANITIZE_BUILD_DIR (default build-sanitize/) chooses the build folder.
#
# GCC leaves float-to-int conversions out of -fsanitize=undefined; they are added here, as
# every screen coordinate is a truncated double. Warnings are not errors in this build:
# GCC 12 warns about its own <regex> and <functional> once the sanitizers instrument them
# (-Wmaybe-uninitialized), and the normal build holds the code to -Werror already.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${SANITIZE_BUILD_DIR:-$root/build-sanitize}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPIECHART_SANITIZE=ON -DPIECHART_WERROR=OFF -DPIECHART_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=float-cast-overflow" >/dev/null
cmake --build "$build"

export ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
