#!/usr/bin/env bash
# tarvel.dll: the module built for 32-bit Windows with MinGW-w64 (preset "windows", build/windows), its
# tests run under Wine through ctest (cmake/wine-run.sh). The run has its own Wine prefix under
# build/windows and one Xvfb display of its own; at the end it stops only that prefix's wine server and
# that Xvfb. Usage: scripts/stage-windows.sh [extra ctest arguments]
set -euo pipefail
source "$(dirname "$0")/lib/stage.sh"
"$stage_root/scripts/install-deps.sh" --windows
stage_begin windows
cd "$stage_root"
# The machine may be shared: at most six jobs unless TARVEL_JOBS says otherwise.
if [ -z "${TARVEL_JOBS:-}" ] && [ "$stage_jobs" -gt 6 ]; then stage_jobs=6; fi
# The theme images come from a native build (cmake/WindowsBuild.cmake): the install stage's quick build,
# a no-op when that stage ran.
cmake --preset install-check >/dev/null
cmake --build --preset install-check --target tarvel_theme -- -j"$stage_jobs"
cmake --preset windows >/dev/null
cmake --build --preset windows -- -j"$stage_jobs"

mkdir -p "$stage_root/build/windows"
prefix=$(mktemp -d "$stage_root/build/windows/wine-run.XXXXXX")
xvfb_pid=
cleanup() {
  WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$prefix" "$prefix.lock"
}
trap cleanup EXIT
# Xvfb picks a free display itself and writes its number to the descriptor it is given.
display_file=$prefix.display
Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$display_file" 2>"$prefix.xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$display_file" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { cat "$prefix.xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
export DISPLAY=:$(head -1 "$display_file")
rm -f "$display_file" "$prefix.xvfb.log"
export WINEPREFIX=$prefix
echo "Wine prefix $WINEPREFIX, display $DISPLAY"
# The prefix's wine server stays up between the tests (each test process then starts in about a
# second, where a new server would add another), and the prefix is made before them (cmake/wine-run.sh).
wineserver -p
"$stage_root/cmake/wine-run.sh" cmd /c exit
stage_ctest "$stage_root/build/windows" "$@"
stage_end
