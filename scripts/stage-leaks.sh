#!/usr/bin/env bash
# Leak check: the reference host of the test build (AddressSanitizer with LeakSanitizer, preset "test",
# build/test) plays every bundled scenario of assets/scenarios; a run passes when it ends well and
# LeakSanitizer finds nothing of ours at its exit. Only fontconfig's process caches are suppressed, by
# name (tests/lsan.supp). Builds only the host and what it loads when the test build is not there yet.
set -euo pipefail
source "$(dirname "$0")/lib/stage.sh"
"$stage_root/scripts/install-deps.sh"
stage_begin leaks
cd "$stage_root"
build=$stage_root/build/test
cmake --preset test >/dev/null
cmake --build --preset test --target tarvel-host tarvel tarvel_theme tarvel_catalogues >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LSAN_OPTIONS="suppressions=$stage_root/tests/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1:exitcode=23"

plays_without_leaks() {
  local scenario=$1 name log
  name=$(basename "$scenario" .json)
  log=$work/$name.log
  if ! "$build/host/tarvel-host" --scenario "$scenario" --out "$work/$name" >"$log" 2>&1; then
    grep -m12 -E "ERROR: LeakSanitizer|Direct leak|Indirect leak|#[0-9] |SUMMARY|tarvel-host:" "$log" | sed 's/^/    /'
    return 1
  fi
  if grep -q "LeakSanitizer" "$log"; then
    sed 's/^/    /' "$log" | head -20
    return 1
  fi
}
for scenario in "$stage_root"/assets/scenarios/*.json; do
  stage_check "$(basename "$scenario") plays to its end and leaks nothing" plays_without_leaks "$scenario"
done
stage_end
