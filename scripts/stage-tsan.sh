#!/usr/bin/env bash
# ThreadSanitizer stage: builds the test programs that hold tests using threads (tests whose name says
# "Thread", label `threads`) with -fsanitize=thread and runs those tests. Pango and fontconfig keep
# threads and caches of their own; their internal reports are suppressed by library name only
# (tests/tsan.supp), never the project's code.
# Usage: scripts/stage-tsan.sh [extra ctest arguments]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/tsan"
start=$(date +%s)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVEL_TSAN=ON \
      -DTARVEL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target tarvel_thread_tests >"$build/stage-tsan-build.log" 2>&1 || {
  tail -40 "$build/stage-tsan-build.log"; echo "tsan stage: build failed"; exit 1; }
cd "$build"
export TSAN_OPTIONS="suppressions=$root/tests/tsan.supp halt_on_error=1 second_deadlock_stack=1"
status=0
ctest -L threads --output-on-failure -j "$(nproc)" "$@" >"$build/stage-tsan-ctest.log" 2>&1 || status=$?
grep -E "tests passed|tests failed|\*\*\*Failed|ThreadSanitizer" "$build/stage-tsan-ctest.log" | head -20 || true
ran=$(grep -cE "Test +#[0-9]+: " "$build/stage-tsan-ctest.log" || true)
echo "tsan stage: $ran tests labelled threads, $([ $status -eq 0 ] && echo green || echo FAILED)," \
     "$(( $(date +%s) - start )) s"
[ "$ran" -gt 0 ] || { echo "tsan stage: no test carries the label threads"; exit 1; }
exit $status
