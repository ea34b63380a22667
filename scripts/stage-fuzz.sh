#!/usr/bin/env bash
# Fuzzing: the libFuzzer targets of fuzz/ built with clang (preset "fuzz", build/fuzz; the libraries
# they call carry the fuzzer's coverage and ASan/UBSan too), each run on its seed corpus
# (fuzz/corpus/<target>) with its dictionary (fuzz/dict/<target>.dict) for a bounded time. New inputs
# go to a scratch corpus under build/fuzz/corpus, never into the repository; a crash, leak or hang
# fails the target and leaves its input under build/fuzz/findings/. Targets run side by side, as many as
# the stage has jobs (TARVEL_JOBS, else the number of cores).
#   scripts/stage-fuzz.sh [seconds per target (default 12)] [target names (default: every one)]
#   FUZZ_RUNS=n scripts/stage-fuzz.sh 1800 scenario    a long run: n executions or the time, first
set -euo pipefail
source "$(dirname "$0")/lib/stage.sh"
"$stage_root/scripts/install-deps.sh"
seconds=${1:-12}
shift || true
stage_begin fuzz
cd "$stage_root"
build=$stage_root/build/fuzz
cmake --preset fuzz >/dev/null
cmake --build build/fuzz --target fuzz_all

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in "$stage_root"/fuzz/*.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi
export LSAN_OPTIONS="suppressions=$stage_root/tests/lsan.supp:print_suppressions=0"
mkdir -p "$build/findings"

# Runs one target; its summary line goes to $build/fuzz-<target>.summary, its status to .rc.
fuzz_target() {
  local t=$1 scratch=$build/corpus/$1 log=$build/fuzz-$1.log
  mkdir -p "$scratch"
  local args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
              -artifact_prefix="$build/findings/$t-")
  if [ -n "${FUZZ_RUNS:-}" ]; then args+=(-runs="$FUZZ_RUNS"); fi
  if [ -f "$stage_root/fuzz/dict/$t.dict" ]; then args+=(-dict="$stage_root/fuzz/dict/$t.dict"); fi
  local rc=0
  "$build/fuzz/fuzz_$t" "${args[@]}" "$scratch" "$stage_root/fuzz/corpus/$t" >"$log" 2>&1 || rc=$?
  local execs edges units
  execs=$(grep -oE "stat::number_of_executed_units: *[0-9]+" "$log" | grep -oE "[0-9]+$" || echo "?")
  edges=$(grep -oE "cov: [0-9]+" "$log" | tail -1 | grep -oE "[0-9]+" || echo "?")
  units=$(find "$scratch" "$stage_root/fuzz/corpus/$t" -type f | wc -l)
  {
    echo "    $t: $execs executions, $edges edges, corpus $units"
    if [ $rc -ne 0 ]; then grep -m3 -E "ERROR|SUMMARY|deadly|timeout" "$log" | sed 's/^/    /' || true; fi
  } >"$build/fuzz-$t.summary"
  echo $rc >"$build/fuzz-$t.rc"
}
reported() {
  cat "$build/fuzz-$1.summary"
  [ "$(cat "$build/fuzz-$1.rc")" = 0 ]
}

# Each target is single-threaded: as many run at once as the stage has jobs.
running=0
for t in "${targets[@]}"; do
  fuzz_target "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$stage_jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait || true
for t in "${targets[@]}"; do
  stage_check "fuzz_$t runs ${seconds} s on its corpus without a finding" reported "$t"
done
stage_end
