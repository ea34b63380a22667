#!/usr/bin/env bash
# Fuzz stage: builds the libFuzzer targets with clang (the libraries they call carry the fuzzer's
# coverage and ASan/UBSan too) and runs each one on its seed corpus (fuzz/corpus/<target>) with its
# dictionary (fuzz/dict/<target>.dict) for a bounded time. New inputs go to a scratch corpus under the
# build folder, never into the repository; a crash, leak or hang fails the stage and leaves its input
# under build/fuzz/findings/.
# Usage: scripts/stage-fuzz.sh [seconds per target (default 12)] [target names (default: all)]
#   FUZZ_RUNS=n   stop each target after n executions instead (with a long time, for the big runs)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/fuzz"
seconds=${1:-12}
shift || true
start=$(date +%s)
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DTARVEL_FUZZ=ON -DTARVEL_BUILD_TESTS=OFF -DTARVEL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_all >"$build/stage-fuzz-build.log" 2>&1 || {
  tail -40 "$build/stage-fuzz-build.log"; echo "fuzz stage: build failed"; exit 1; }
built=$(( $(date +%s) - start ))

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in "$root"/fuzz/*.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:allocator_may_return_null=0"
failed=0
mkdir -p "$build/findings"
for t in "${targets[@]}"; do
  scratch="$build/corpus/$t"
  mkdir -p "$scratch"
  args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
        -artifact_prefix="$build/findings/$t-")
  [ -n "${FUZZ_RUNS:-}" ] && args+=(-runs="$FUZZ_RUNS")
  [ -f "$root/fuzz/dict/$t.dict" ] && args+=(-dict="$root/fuzz/dict/$t.dict")
  log="$build/fuzz-$t.log"
  if "$build/fuzz/fuzz_$t" "${args[@]}" "$scratch" "$root/fuzz/corpus/$t" >"$log" 2>&1; then
    result=clean
  else
    result=FINDING
    failed=1
    grep -m3 -E "ERROR|SUMMARY|deadly|timeout" "$log" || true
  fi
  execs=$(grep -m1 -oE "stat::number_of_executed_units: *[0-9]+" "$log" | grep -oE "[0-9]+$" || echo "?")
  cov=$(grep -oE "cov: [0-9]+" "$log" | tail -1 | grep -oE "[0-9]+" || echo "?")
  units=$(find "$scratch" "$root/fuzz/corpus/$t" -type f | wc -l)
  printf 'fuzz %-16s %-7s %10s executions, %5s edges, corpus %s\n' "$t" "$result" "$execs" "$cov" "$units"
done
echo "fuzz stage: ${#targets[@]} targets, $([ $failed -eq 0 ] && echo green || echo FAILED)," \
     "build ${built} s, total $(( $(date +%s) - start )) s"
exit $failed
