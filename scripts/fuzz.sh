#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/, with clang) and runs each for a bounded time on a
# copy of its seed corpus. Fails when a target crashes, leaks, times out or breaks one of
# its checks; the input that did it is kept in the build folder's artifacts/ (add it to
# fuzz/corpus/<target> once the fault is fixed).
#
#   scripts/fuzz.sh [TARGET...]     psf, font_file, text_layout, datafile, values (default: the
#                                  first three)
#
# FUZZ_SECONDS (default 60) is each target's time; FUZZ_SEED and FUZZ_RUNS, when set, fix
# libFuzzer's random seed and cap its number of inputs, so that a run tries the same
# inputs each time (a slower machine tries the first of them); FUZZ_BUILD_DIR (default
# build-fuzz/) the build folder; CXX_FOR_FUZZ (default clang++) the compiler.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${FUZZ_SECONDS:-60}
fixed=()
[ -n "${FUZZ_SEED:-}" ] && fixed+=(-seed="$FUZZ_SEED")
[ -n "${FUZZ_RUNS:-}" ] && fixed+=(-runs="$FUZZ_RUNS")
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(psf font_file text_layout)

werror=OFF
[ -n "${CI:-}" ] && werror=ON
cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER="${CXX_FOR_FUZZ:-clang++}" -DPIECHART_WERROR="$werror" >/dev/null
cmake --build "$build"

mkdir -p "$build/artifacts"
failed=0
for t in "${targets[@]}"; do
  seeds=$root/fuzz/corpus/$t
  [ -d "$seeds" ] || { echo "fuzz: no corpus for '$t'" >&2; exit 2; }
  # New inputs go to a scratch corpus: the committed seeds stay as they are.
  work=$build/work/$t
  rm -rf "$work" && mkdir -p "$work"
  log=$build/$t.log
  echo "fuzzing $t for ${seconds} s"
  status=0
  "$build/${t}_fuzzer" -max_total_time="$seconds" "${fixed[@]}" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/artifacts/$t-" "$work" "$seeds" \
    >"$log" 2>&1 || status=$?
  grep -E "^stat::(number_of_executed_units|average_exec_per_sec|new_units_added|peak_rss_mb)" "$log" |
    sed "s/^/  $t /"
  grep -E "^#[0-9]+[[:space:]]+DONE" "$log" | sed "s/^/  $t /" || true
  if [ "$status" -ne 0 ]; then
    failed=1
    echo "fuzz: $t FAILED (status $status); the input is in $build/artifacts/" >&2
    grep -E -A20 "^==[0-9]+==ERROR|runtime error|_fuzzer: " "$log" | head -60 >&2 || tail -40 "$log" >&2
  fi
done
[ "$failed" -eq 0 ] && echo "fuzz: no crash"
exit "$failed"
