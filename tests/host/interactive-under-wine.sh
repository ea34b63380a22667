#!/usr/bin/env bash
# tarvel-host.exe --interactive under Wine, driven from outside the way a person drives it: xdotool
# clicks the frame's first strip button ("Plug a phone (P)"), then presses N (next status), S (a
# screenshot) and Q (quit) in the frame's window. It passes when the transcript shows the phone bound and
# its status sent, the screenshot is a PNG of the frame's size, and the host ends with exit 0 on Q.
#
#   tests/host/interactive-under-wine.sh HOST.exe WORK_DIR
#
# Every wait is bounded; on a failure the host is killed (its own process group) and its output shown.
# The Wine prefix and the X display are the test's slot's under scripts/stage-windows.sh
# (cmake/wine-slot.sh), else WINEPREFIX and DISPLAY.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../cmake/wine-slot.sh"
host=$1
work=$2
if [ -z "${DISPLAY:-}" ]; then
  echo "no X display: DISPLAY is not set" >&2
  exit 1
fi
rm -rf "$work"
mkdir -p "$work"
out=$work/out
transcript=$out/transcript.jsonl

# The host's own process group, so that a failure ends Wine's process and the pipe behind it.
setsid "$here/../../cmake/wine-run.sh" "$host" --interactive --out "Z:${out//\//\\}" \
  >"$work/stdout.txt" 2>"$work/stderr.txt" </dev/null &
pid=$!

fail() {
  echo "FAIL: $*" >&2
  if kill -0 "$pid" 2>/dev/null; then kill -- "-$pid" 2>/dev/null; fi
  wait "$pid" 2>/dev/null
  echo "--- stdout" >&2
  cat "$work/stdout.txt" >&2
  echo "--- stderr" >&2
  cat "$work/stderr.txt" >&2
  echo "--- transcript (last lines)" >&2
  tail -5 "$transcript" >&2 2>/dev/null
  echo "--- X windows titled \"Tarvel Suite - tarvel-host\": $(xdotool search --name "$title" 2>/dev/null | tr '\n' ' ')" >&2
  exit 1
}
# wait_for SECONDS COMMAND...: true once COMMAND succeeds, checked every tenth of a second.
wait_for() {
  local tenths=$(($1 * 10))
  shift
  for _ in $(seq "$tenths"); do
    if "$@"; then return 0; fi
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  "$@"
}
in_transcript() { grep -qF "$1" "$transcript" 2>/dev/null; }
# The frame's X window, looked up again each time (Wine may give a top-level window a new X window).
title='^Tarvel Suite - tarvel-host$'
frame_window() { xdotool search --name "$title" 2>/dev/null | head -1; }
# A key typed into the frame as a person types it: the frame's window gets the X input focus (there is no
# window manager to give it), then the key goes through the X server's test extension.
press() {
  local window
  window=$(frame_window)
  [ -n "$window" ] && xdotool windowfocus --sync "$window" && xdotool key "$1"
}

ready='^tarvel-host: interactive in Win32 window 0x[0-9a-f]+ \(([0-9]+) x ([0-9]+)\)'
wait_for 60 grep -qE "$ready" "$work/stdout.txt" || fail "the host did not say that its window is up"
size=$(sed -nE "s/$ready.*/\1 \2/p" "$work/stdout.txt")
width=${size% *}
height=${size#* }
windows=$(xdotool search --name "$title" 2>/dev/null | wc -l)
[ "$windows" -eq 1 ] || fail "$windows X windows titled \"Tarvel Suite - tarvel-host\" on $DISPLAY, not one"
window=$(frame_window)
wait_for 20 in_transcript '"name":"LIBTARVEL_COMMAND_SHOW_WINDOW"' || fail "the module did not show its panel"

# The strip runs along the frame's bottom, 44 pixels high at scale 1; its first button starts 8 pixels
# from the left edge.
xdotool mousemove --window "$window" 40 $((height - 22)) click 1 || fail "xdotool could not click"
wait_for 20 in_transcript '"from":"host","name":"LIBTARVEL_COMMAND_UPDATE_DEVICE_INFO","code":2' ||
  fail "clicking \"Plug a phone (P)\" plugged no phone"
wait_for 20 in_transcript '"from":"module","name":"LIBTARVEL_COMMAND_BINGING_DEVICE","deviceId":"TARVEL1"' ||
  fail "the module did not bind the plugged phone"

press n || fail "xdotool could not press N"
wait_for 20 in_transcript '"from":"host","name":"LIBTARVEL_COMMAND_SWITCH_CONNECT"' || fail "N sent no status"

press s || fail "xdotool could not press S"
shot=$out/shot-01.png
wait_for 20 grep -qF "wrote Z:${out//\//\\}\\shot-01.png" "$work/stderr.txt" || fail "S wrote no screenshot"
# A PNG's signature, then its IHDR chunk: the width and the height as 32-bit big-endian numbers.
[ "$(head -c 8 "$shot" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$shot is not a PNG"
shot_size=$(od -An -tu1 -j16 -N8 "$shot" |
  awk '{ printf "%d %d", (($1 * 256 + $2) * 256 + $3) * 256 + $4, (($5 * 256 + $6) * 256 + $7) * 256 + $8 }')
[ "$shot_size" = "$width $height" ] || fail "the screenshot is $shot_size, the frame $width x $height"

press q || fail "xdotool could not press Q"
for _ in $(seq 200); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the host still runs 20 s after Q"
wait "$pid"
rc=$?
[ "$rc" -eq 0 ] || fail "the host ended with exit $rc after Q"
echo "interactive: plugged by the strip, status by N, $shot ($shot_size) by S, exit 0 by Q"
