#!/usr/bin/env bash
# ThreadSanitizer: the test programs that hold tests using threads (tests/threads, and tests elsewhere
# whose name says "Thread"; label `threads`) built with -fsanitize=thread (preset "tsan", build/tsan),
# and those tests run. Only those programs and what they link are built. Pango and fontconfig keep
# threads and caches of their own; their internal reports are suppressed by library name only
# (tests/tsan.supp). Usage: scripts/stage-tsan.sh [extra ctest arguments]
set -euo pipefail
source "$(dirname "$0")/lib/stage.sh"
"$stage_root/scripts/install-deps.sh"
stage_begin tsan
cd "$stage_root"
cmake --preset tsan >/dev/null
cmake --build build/tsan --target tarvel_thread_tests
export TSAN_OPTIONS="suppressions=$stage_root/tests/tsan.supp halt_on_error=1 second_deadlock_stack=1"
stage_ctest "$stage_root/build/tsan" -L threads "$@"
stage_end
