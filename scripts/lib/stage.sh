# Shared by scripts/test.sh and the stage scripts (source it; it sets nothing else).
#
#   stage_begin NAME          start a stage: a header line, the clock
#   stage_ctest DIR ARGS...   run ctest in DIR and add its counts to the stage
#   stage_check TEXT CMD...   run one check of the stage's own, add it to the counts
#   stage_end                 print "stage NAME: P passed, F failed, K skipped (S s)", record it for test.sh's
#                             summary, and return non-zero when anything failed
#
# Counts add up per stage; test.sh prints every stage's line again at the end, then the totals.

stage_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
stage_jobs=${TARVEL_JOBS:-$(nproc)}

stage_begin() {
  stage_name=$1
  stage_passed=0
  stage_failed=0
  stage_skipped=0
  stage_started=$(date +%s)
  echo "== stage $stage_name =="
}

stage_ctest() {
  local dir=$1
  shift
  local log
  log=$(mktemp)
  local rc=0
  (cd "$dir" && ctest --output-on-failure -j "$stage_jobs" "$@") 2>&1 | tee "$log" || rc=$?
  # "100% tests passed, 0 tests failed out of 812"
  local line
  line=$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1 || true)
  if [ -z "$line" ]; then
    echo "stage $stage_name: ctest in $dir ran no test" >&2
    stage_failed=$((stage_failed + 1))
    rm -f "$log"
    return 0
  fi
  local failed total skipped
  failed=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
  total=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\2/' <<<"$line")
  # ctest counts a skipped test as passed; its list of tests that did not run names them.
  skipped=$(grep -cE '^\s+[0-9]+ - .* \(Skipped\)$' "$log" || true)
  stage_passed=$((stage_passed + total - failed - skipped))
  stage_failed=$((stage_failed + failed))
  stage_skipped=$((stage_skipped + skipped))
  if [ "$rc" -ne 0 ] && [ "$failed" -eq 0 ]; then stage_failed=$((stage_failed + 1)); fi
  rm -f "$log"
  return 0
}

stage_check() {
  local text=$1
  shift
  if "$@"; then
    echo "  ok   $text"
    stage_passed=$((stage_passed + 1))
  else
    echo "  FAIL $text"
    stage_failed=$((stage_failed + 1))
  fi
}

# CPU seconds of the script's finished children (user and system) in the file that `times` wrote.
stage_cpu_seconds() {
  tail -1 "$1" | awk '{
    total = 0
    for (i = 1; i <= 2; i++) { split($i, t, /[ms]/); total += t[1] * 60 + t[2] }
    printf "%d\n", total
  }'
}

stage_end() {
  local seconds=$(($(date +%s) - stage_started))
  local line="stage $stage_name: $stage_passed passed, $stage_failed failed, $stage_skipped skipped (${seconds} s)"
  echo "$line"
  local times_file
  times_file=$(mktemp)
  times >"$times_file" # in this shell: a command substitution would count only its own children
  echo "  ($(stage_cpu_seconds "$times_file") s of CPU time since the script started)"
  rm -f "$times_file"
  if [ -n "${TARVEL_STAGE_SUMMARY:-}" ]; then
    printf '%s %s %s %s %s\n' "$stage_name" "$stage_passed" "$stage_failed" "$stage_skipped" "$seconds" \
      >>"$TARVEL_STAGE_SUMMARY"
  fi
  [ "$stage_failed" -eq 0 ]
}
