#!/usr/bin/env bash
# The module at the width of its records: the 32-bit x86 build (preset "i386": g++ -m32 against Debian's
# i386 libraries) runs the host-record, dispatch, device-page, Wi-Fi, integration and host tests, and its
# tarvel-host plays every bundled scenario with a transcript equal to the 64-bit host's (handle values
# and addresses aside).
set -euo pipefail
source "$(dirname "$0")/lib/stage.sh"
"$stage_root/scripts/install-deps.sh" --i386
stage_begin i386
cd "$stage_root"
cmake --preset i386 >/dev/null
cmake --build --preset i386
stage_ctest "$stage_root/build/i386"

# The 64-bit host to compare with: the install stage's quick build (a no-op when that stage ran).
cmake --preset install-check >/dev/null
cmake --build --preset install-check --target tarvel-host tarvel tarvel_theme tarvel_catalogues

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Window handles and addresses are the numbers that may differ between the two widths: with them masked
# the transcripts must be equal. (Window handles count up from 65536, so every number of five or more
# digits is masked; that is only the fallback when the transcripts differ at all.)
masked() { sed -E 's/(^|[^0-9."])[0-9]{5,}/\1N/g' "$1"; }
same_transcripts() {
  local scenario=$1 name out32 out64
  name=$(basename "$scenario" .json)
  out32=$work/32/$name
  out64=$work/64/$name
  "$stage_root/build/i386/host/tarvel-host" --scenario "$scenario" --out "$out32" >"$work/$name.32.log" 2>&1 ||
    { cat "$work/$name.32.log"; return 1; }
  "$stage_root/build/install-check/host/tarvel-host" --scenario "$scenario" --out "$out64" >"$work/$name.64.log" 2>&1 ||
    { cat "$work/$name.64.log"; return 1; }
  if cmp -s "$out32/transcript.jsonl" "$out64/transcript.jsonl"; then
    echo "    $name: transcripts identical ($(wc -l <"$out32/transcript.jsonl") records)"
  elif diff <(masked "$out32/transcript.jsonl") <(masked "$out64/transcript.jsonl") >"$work/$name.diff"; then
    echo "    $name: transcripts equal apart from handle values and addresses"
  else
    echo "    $name: the 32-bit transcript (<) differs from the 64-bit one (>):"
    head -20 "$work/$name.diff"
    return 1
  fi
  local shots=0 same=0 f
  for f in "$out32"/*.png; do
    shots=$((shots + 1))
    if cmp -s "$f" "$out64/$(basename "$f")"; then same=$((same + 1)); fi
  done
  echo "    $name: $same of $shots pictures byte-identical"
}
for scenario in "$stage_root"/assets/scenarios/*.json; do
  stage_check "32-bit host plays $(basename "$scenario") like the 64-bit host" same_transcripts "$scenario"
done
stage_end
