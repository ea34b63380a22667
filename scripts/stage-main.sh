#!/usr/bin/env bash
# The main suite: every test program, built with AddressSanitizer and UndefinedBehaviorSanitizer
# (preset "test", build/test). Usage: scripts/stage-main.sh [extra ctest arguments]
set -euo pipefail
source "$(dirname "$0")/lib/stage.sh"
"$stage_root/scripts/install-deps.sh"
stage_begin main
cd "$stage_root"
cmake --preset test >/dev/null
cmake --build --preset test
stage_ctest "$stage_root/build/test" "$@"
stage_end
