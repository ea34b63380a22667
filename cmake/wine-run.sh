#!/usr/bin/env bash
# Runs a Windows program under Wine: the emulator of the windows preset (cmake/mingw-i686.toolchain.cmake),
# so ctest and gtest_discover_tests run every test program through it.
#
#   cmake/wine-run.sh PROGRAM.exe [ARGS...]
#
# WINEPREFIX, when set, is the prefix to use (scripts/stage-windows.sh gives each run its own); otherwise
# the prefix is build/windows/wine of this checkout. A new prefix is made once (wineboot, about 9 s),
# under a lock so that parallel tests wait for it, with the crash dialog switched off: a fault in a test
# ends its process with a backtrace on its output and a failed test, never a window that waits for a
# click. Its windows are not managed (there is no window manager on the tests' Xvfb display).
# Mono and Gecko are never installed (WINEDLLOVERRIDES), and Wine's own messages are off (WINEDEBUG).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# Under scripts/stage-windows.sh: the prefix and X display of the test's slot.
source "$here/wine-slot.sh"
export WINEPREFIX=${WINEPREFIX:-$here/../build/windows/wine}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export WINEARCH=win32
# A program's own lookups (TARVEL_SOURCE_DIR and so on) hold Unix paths; Wine maps / to drive Z:.
if [ ! -f "$WINEPREFIX/.tarvel-ready" ]; then
  mkdir -p "$WINEPREFIX"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.tarvel-ready" ]; then
      wineboot --init >/dev/null 2>&1
      wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
      # No window manager runs on the test display: with managed windows Wine would wait two seconds
      # for one each time a top-level window hides.
      wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
      touch "$WINEPREFIX/.tarvel-ready"
    fi
  ) 9>"$WINEPREFIX.lock"
fi
# Windows programs end their lines with CR LF; what reads their output here (gtest_discover_tests, ctest's
# regular expressions, people) expects LF. Each line is passed on when it ends, also into a file or a
# pipe, so a program that keeps running (tarvel-host.exe --interactive) is heard while it runs. The
# program's exit code is the script's, with one exception: a program that faulted (Wine says "wine:
# Unhandled ... starting debugger" on its error output, then prints the backtrace) may still end with
# exit 0, as the debugger ends it, and fails here.
set +e
faulted=$(mktemp)
trap 'rm -f "$faulted"' EXIT
# The program's output goes to fd 3 and on to tr; its error output through sed, which writes Wine's
# fault notice into the file $faulted too.
{
  wine "$@" 2>&1 1>&3 3>&- | sed -u -e 's/\r$//' -e "/^wine: Unhandled .*starting debugger/w $faulted" >&2
  exit "${PIPESTATUS[0]}"
} 3>&1 | stdbuf -oL tr -d '\r'
rc=${PIPESTATUS[0]}
if [ "$rc" -eq 0 ] && [ -s "$faulted" ]; then
  echo "wine-run.sh: $1 faulted (Wine's backtrace above) and ended with exit 0: failing" >&2
  rc=1
fi
exit "$rc"
