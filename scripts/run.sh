#!/usr/bin/env bash
# Sets up the machine, builds the module and the reference host, and plays the default scenario
# (a phone plugged in and connected over USB). Extra arguments go to tarvel-host.
#
#   scripts/run.sh [HOST OPTIONS]              the Linux host (preset release)
#   scripts/run.sh --windows [HOST OPTIONS]    tarvel-host.exe and tarvel.dll (preset windows) under Wine,
#                                              on an Xvfb display of its own when DISPLAY is not set
#
# Under Wine the host's Windows paths on drive Z: are printed as the Linux paths they are.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

if [ "${1:-}" != --windows ]; then
  "$root/scripts/install-deps.sh"
  build="$root/build/release"
  (cd "$root" && cmake --preset release >/dev/null)
  cmake --build "$build"
  exec "$build/host/tarvel-host" "$@"
fi

shift
if [ -z "${DISPLAY:-}" ]; then
  # A window that nobody sees and no key can end is no use: as the Linux host says.
  for arg in "$@"; do
    if [ "$arg" = --interactive ]; then
      echo "run.sh: --interactive needs an X11 display (DISPLAY is not set)" >&2
      exit 1
    fi
  done
fi
"$root/scripts/install-deps.sh" --windows
# The theme images are drawn by a native build (cmake/WindowsBuild.cmake), as in scripts/stage-windows.sh.
(cd "$root" && cmake --preset install-check >/dev/null && cmake --preset windows >/dev/null)
cmake --build "$root/build/install-check" --target tarvel_theme
cmake --build "$root/build/windows" --target tarvel-host
host_exe=$root/build/windows/host/tarvel-host.exe

xvfb_pid=
work=
stop_display() {
  # The build's Wine prefix ends its wine server before the display it was started on goes.
  WINEPREFIX=${WINEPREFIX:-$root/build/windows/wine} wineserver -w 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
if [ -z "${DISPLAY:-}" ]; then
  work=$(mktemp -d)
  # Xvfb picks a free display itself and writes its number to the descriptor it is given.
  Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  trap stop_display EXIT
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
    sleep 0.1
  done
  DISPLAY=:$(head -1 "$work/display")
  export DISPLAY
  echo "run.sh: tarvel-host.exe on an Xvfb display of its own ($DISPLAY)"
fi
# The host's path options name Linux files: given to the Windows host as what Wine calls them (drive Z:
# is /), and its answers shown the other way, Z:\work\out\x.png as /work/out/x.png. Each line is
# passed on as it comes (--interactive keeps running).
args=()
path_option=0
for arg in "$@"; do
  if [ $path_option -eq 1 ]; then
    case $arg in /*) ;; *) arg=$PWD/$arg ;; esac
    arg="Z:${arg//\//\\}"
  fi
  case $arg in --scenario | --out | --theme | --settings | --locale) path_option=1 ;; *) path_option=0 ;; esac
  args+=("$arg")
done
unix_paths() { sed -u -E ':a; s#(Z:[^ \\]*)\\#\1/#; ta; s#Z:/#/#g'; }
set +e
"$root/cmake/wine-run.sh" "$host_exe" "${args[@]}" 2> >(unix_paths >&2) | unix_paths
exit "${PIPESTATUS[0]}"
