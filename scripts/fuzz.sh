#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/, with clang) and runs each on a copy of its seed
# corpus, for a bounded time or a bounded number of inputs. Fails when a target crashes,
# leaks, times out or breaks one of its checks; the input that did it is kept in the build
# folder's artifacts/ (add it to fuzz/corpus/<target> once the fault is fixed).
#
#   scripts/fuzz.sh [TARGET...]     psf, font_file, text_layout, datafile, number, values
#                                  (default: the first three)
#
# FUZZ_SECONDS (default 60) is each target's time. FUZZ_RUNS, when set, caps each target's
# number of inputs instead: the run ends at the cap, FUZZ_SECONDS (then default 600) is
# only a safety far above what the cap takes, and a run that the safety stops short of
# the cap fails, so a slow machine tries all the inputs a fast one does or says it did not.
# FUZZ_SEED, when set, fixes libFuzzer's random seed and takes away what else would move
# a run's inputs between runs: the re-reading of the corpus folder each second (what it
# finds depends on the moment), address randomisation (the comparisons libFuzzer learns
# from include pointers), and the caller's environment and open descriptors. With a seed
# and a cap, the fuzzers of one checkout try the same inputs on every run; a checkout in
# another folder may try slightly different ones, as the sanitizers keep the sources'
# paths in the program and so move its addresses.
# FUZZ_BUILD_DIR (default build-fuzz/) is the build folder; CXX_FOR_FUZZ (default clang++)
# the compiler.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
cap=${FUZZ_RUNS:-}
if [ -n "$cap" ]; then
  [[ "$cap" =~ ^[1-9][0-9]*$ ]] || { echo "fuzz: FUZZ_RUNS must be a positive number" >&2; exit 2; }
  seconds=${FUZZ_SECONDS:-600}
else
  seconds=${FUZZ_SECONDS:-60}
fi
fixed=()
launch=()
if [ -n "${FUZZ_SEED:-}" ]; then
  fixed+=(-seed="$FUZZ_SEED" -reload=0)
  # The fuzzer's arguments and environment are the same bytes wherever the tree and the
  # build are (relative paths, PATH alone, for the symbolizer): with addresses fixed they
  # decide where its stack starts, and so the stack depth libFuzzer counts as coverage.
  # It gets no descriptor but the standard three either: the numbers of those a target
  # opens end up among the comparisons too.
  if setarch "$(uname -m)" -R true 2>/dev/null; then
    launch=(setarch "$(uname -m)" -R env -i PATH=/usr/local/bin:/usr/bin:/bin)
  else
    echo "fuzz: address randomisation cannot be turned off here: a run's inputs may differ" >&2
  fi
fi
[ -n "$cap" ] && fixed+=(-runs="$cap")
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(psf font_file text_layout)

werror=OFF
[ -n "${CI:-}" ] && werror=ON
cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER="${CXX_FOR_FUZZ:-clang++}" -DPIECHART_WERROR="$werror" >/dev/null
cmake --build "$build"
build=$(cd "$build" && pwd)

mkdir -p "$build/artifacts"
failed=0
for t in "${targets[@]}"; do
  [ -d "$root/fuzz/corpus/$t" ] || { echo "fuzz: no corpus for '$t'" >&2; exit 2; }
  # New inputs go to a scratch corpus: the committed seeds stay as they are, read from a
  # copy in the build folder, so that the fuzzer runs there on relative paths alone.
  rm -rf "$build/work/$t" "$build/seeds/$t" && mkdir -p "$build/work/$t" "$build/seeds"
  cp -R "$root/fuzz/corpus/$t" "$build/seeds/$t"
  log=$build/$t.log
  if [ -n "$cap" ]; then
    echo "fuzzing $t for $cap inputs${FUZZ_SEED:+ from seed $FUZZ_SEED} (at most ${seconds} s)"
  else
    echo "fuzzing $t for ${seconds} s${FUZZ_SEED:+ from seed $FUZZ_SEED}"
  fi
  status=0
  start=$SECONDS
  (
    cd "$build"
    if [ -n "${FUZZ_SEED:-}" ]; then
      for fd in /proc/$BASHPID/fd/*; do
        fd=${fd##*/}
        [ "$fd" -gt 2 ] && eval "exec $fd>&-" 2>/dev/null
      done
    fi
    exec "${launch[@]}" "./${t}_fuzzer" -max_total_time="$seconds" "${fixed[@]}" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="artifacts/$t-" "work/$t" "seeds/$t"
  ) </dev/null >"$log" 2>&1 || status=$?
  took=$((SECONDS - start))
  grep -E "^stat::(average_exec_per_sec|new_units_added|peak_rss_mb)" "$log" | sed "s/^/  $t /"
  grep -E "^#[0-9]+[[:space:]]+DONE" "$log" | sed "s/^/  $t /" || true
  ran=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
  echo "  $t ran ${ran:-no} inputs in $took s"
  if [ "$status" -ne 0 ]; then
    failed=1
    echo "fuzz: $t FAILED (status $status); the input is in $build/artifacts/" >&2
    grep -E -A20 "^==[0-9]+==ERROR|runtime error|_fuzzer: " "$log" | head -60 >&2 || tail -40 "$log" >&2
  elif [ -n "$cap" ] && [ "${ran:-0}" -lt "$cap" ]; then
    failed=1
    echo "fuzz: $t stopped after ${ran:-0} of $cap inputs: its $seconds s ran out first" \
      "(FUZZ_SECONDS gives it longer)" >&2
  fi
done
[ "$failed" -eq 0 ] && echo "fuzz: no crash"
exit "$failed"
