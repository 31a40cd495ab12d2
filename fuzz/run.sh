#!/usr/bin/env bash
# Builds the fuzzers with clang into build-fuzz/ and runs each for a while on
# its seed corpus, all at once, then prints a table: seconds, inputs run,
# inputs a second, and the result. Exits non-zero when any fuzzer found a
# fault; the input that broke it is kept in build-fuzz/fuzz-findings/.
#
#   fuzz/run.sh [SECONDS]    default 20 a fuzzer; FUZZ_TARGETS="script prefs" picks some
#
# New inputs the fuzzers find go to build-fuzz/fuzz-work/<target>/, never into
# the seed corpus in the repo. Without clang it says so and exits 0.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-20}"
build="${FUZZ_BUILD_DIR:-$here/build-fuzz}"
targets=(${FUZZ_TARGETS:-script mission settings datetext richtext prefs})

if ! command -v clang++-14 >/dev/null || ! command -v clang-14 >/dev/null; then
  echo "fuzz: clang-14 not found; the fuzz runs are skipped (apt-get install clang-14 libclang-rt-14-dev)"
  exit 0
fi

jobs="${FUZZ_BUILD_JOBS:-$(( $(nproc) < 6 ? $(nproc) : 6 ))}"
CC=clang-14 CXX=clang++-14 cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSNIPER_FUZZ=ON -DSNIPER_TESTS=OFF -DSNIPER_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzzers --parallel "$jobs"

work="$build/fuzz-work"
findings="$build/fuzz-findings"
mkdir -p "$work" "$findings"
rm -rf "$work/tmp"
mkdir -p "$work/tmp"
export TMPDIR="$work/tmp"
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

run_one() {
  local t="$1"
  mkdir -p "$work/$t"
  # -timeout: an input that takes 10 s is a hang, and a finding.
  "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$findings/$t-" "$work/$t" "$here/fuzz/corpus/$t" >"$work/$t.log" 2>&1
}

pids=()
for t in "${targets[@]}"; do
  run_one "$t" &
  pids+=($!)
done
status=0
results=()
for i in "${!targets[@]}"; do
  if wait "${pids[$i]}"; then results+=(ok); else results+=(FAILED); status=1; fi
done

printf '\n%-10s %8s %12s %10s  %s\n' fuzzer seconds inputs "inputs/s" result
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$t.log" | tail -n1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/$t.log" | tail -n1)
  printf '%-10s %8s %12s %10s  %s\n' "$t" "$seconds" "${runs:-?}" "${rate:-?}" "${results[$i]}"
done
if [ "$status" -ne 0 ]; then
  for i in "${!targets[@]}"; do
    [ "${results[$i]}" = ok ] && continue
    echo "---- fuzz_${targets[$i]}: the end of its log ($work/${targets[$i]}.log)"
    tail -n 40 "$work/${targets[$i]}.log"
  done
  echo "fuzz: faults found; the inputs are in $findings/"
fi
exit "$status"
