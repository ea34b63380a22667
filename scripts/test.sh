#!/usr/bin/env bash
# Sets up the machine and runs every test: the main suite (every test program, built with
# AddressSanitizer and UndefinedBehaviorSanitizer), then the other stages, each a script of its own that
# also runs alone. Ends with one line per stage and the totals; fails when any stage failed.
#
#   scripts/test.sh [extra ctest arguments for the main suite]
#   TARVEL_STAGES="main install" scripts/test.sh     only the named stages
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

# name:script, in the order they run
stages=(
  "main:$root/scripts/stage-main.sh"
  "install:$root/scripts/stage-install.sh"
  "i386:$root/scripts/stage-i386.sh"
  "tsan:$root/scripts/stage-tsan.sh"
  "fuzz:$root/scripts/stage-fuzz.sh"
  "leaks:$root/scripts/stage-leaks.sh"
  "windows:$root/scripts/stage-windows.sh"
)

summary=$(mktemp)
trap 'rm -f "$summary"' EXIT
export TARVEL_STAGE_SUMMARY=$summary
wanted=" ${TARVEL_STAGES:-} "
status=0
for entry in "${stages[@]}"; do
  name=${entry%%:*}
  script=${entry#*:}
  if [ -n "${TARVEL_STAGES:-}" ] && [[ $wanted != *" $name "* ]]; then continue; fi
  args=()
  if [ "$name" = main ]; then args=("$@"); fi
  before=$(wc -l <"$summary")
  if ! "$script" "${args[@]}"; then status=1; fi
  # A stage that stopped before its summary (a failed build) still counts as one failure.
  if [ "$(wc -l <"$summary")" -eq "$before" ]; then printf '%s 0 1 0 -\n' "$name" >>"$summary"; fi
done

echo "== summary =="
passed=0
failed=0
skipped=0
while read -r name p f k seconds; do
  echo "stage $name: $p passed, $f failed, $k skipped (${seconds} s)"
  passed=$((passed + p))
  failed=$((failed + f))
  skipped=$((skipped + k))
done <"$summary"
echo "tests: $passed passed, $failed failed, $skipped skipped"
exit $status
