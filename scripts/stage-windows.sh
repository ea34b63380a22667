#!/usr/bin/env bash
# tarvel.dll: the module built for 32-bit Windows with MinGW-w64 (preset "windows", build/windows), its
# tests run under Wine through ctest (cmake/wine-run.sh). The run has its own Wine prefixes under
# build/windows and Xvfb displays of its own, one of each per parallel slot; at the end it stops only
# those prefixes' wine servers and those Xvfb servers. Usage: scripts/stage-windows.sh [ctest arguments]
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

# Tests run in parallel slots, each with its own Xvfb display and its own Wine prefix and server: tests
# that click, hover and focus would disturb each other on one display (the pointer, the focus and the
# window order are the display's and the wine server's). ctest hands each test a slot (the resource
# "wine" of the resource file written below); cmake/wine-run.sh picks that slot's prefix and display.
slots=$stage_jobs
work=$(mktemp -d "$stage_root/build/windows/wine-run.XXXXXX")
xvfb_pids=()
cleanup() {
  local slot
  for slot in "$work"/slot-*; do
    if [ -d "$slot/prefix" ]; then WINEPREFIX=$slot/prefix wineserver -k 2>/dev/null || true; fi
  done
  local pid
  for pid in "${xvfb_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
# Xvfb picks a free display itself and writes its number to the descriptor it is given.
for i in $(seq 0 $((slots - 1))); do
  mkdir -p "$work/slot-$i"
  Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$work/slot-$i/display" 2>"$work/slot-$i/xvfb.log" &
  xvfb_pids+=($!)
done
for i in $(seq 0 $((slots - 1))); do
  for _ in $(seq 100); do
    [ -s "$work/slot-$i/display" ] && break
    kill -0 "${xvfb_pids[$i]}" 2>/dev/null || { cat "$work/slot-$i/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
    sleep 0.1
  done
done
# The first slot's prefix is made once (cmake/wine-run.sh); the others are copies of it. Each prefix's
# wine server then stays up for the run, so a test process starts in about a second.
export WINEPREFIX=$work/slot-0/prefix
export DISPLAY=:$(head -1 "$work/slot-0/display")
mkdir -p "$WINEPREFIX"
"$stage_root/cmake/wine-run.sh" cmd /c exit
wineserver -k 2>/dev/null || true
wineserver -w
resources='{"version": {"major": 1, "minor": 0}, "local": [{"wine": ['
for i in $(seq 0 $((slots - 1))); do
  if [ "$i" -gt 0 ]; then cp -a --reflink=auto "$WINEPREFIX" "$work/slot-$i/prefix"; fi
  WINEPREFIX=$work/slot-$i/prefix wineserver -p
  # Wine's own services start with the first program and live as long as the server: started here,
  # they hold /dev/null open, not the output of a test that ctest waits to end.
  WINEPREFIX=$work/slot-$i/prefix DISPLAY=:$(head -1 "$work/slot-$i/display") wine cmd /c exit \
    </dev/null >/dev/null 2>&1
  if [ "$i" -gt 0 ]; then resources+=', '; fi
  resources+="{\"id\": \"$i\", \"slots\": 1}"
done
echo "$resources]}]}" >"$work/resources.json"
export TARVEL_WINE_SLOTS=$work
echo "$slots Wine slots in $work (displays$(for i in $(seq 0 $((slots - 1))); do printf ' :%s' "$(head -1 "$work/slot-$i/display")"; done))"
stage_ctest "$stage_root/build/windows" --resource-spec-file "$work/resources.json" "$@"

# tarvel-host.exe (built once both Windows back ends are there): its refusals under Wine, with the crash
# dialog off (cmake/wine-run.sh), so a fault fails here rather than waiting for a click.
host_exe=$stage_root/build/windows/host/tarvel-host.exe
if [ -f "$host_exe" ]; then
  host_work=$work/host-checks
  # Exit 1 and a message with `text` in it, from the host run with `args`.
  refuses() {
    local text=$1 log=$host_work/refusal.log rc=0
    shift
    "$stage_root/cmake/wine-run.sh" "$@" >"$log" 2>&1 </dev/null || rc=$?
    if [ "$rc" -ne 1 ] || ! grep -qF -- "$text" "$log"; then
      echo "    exit $rc, expected 1 and \"$text\":"
      head -5 "$log"
      return 1
    fi
  }
  windows_path() { printf 'Z:%s' "${1//\//\\}"; }
  assets=$stage_root/build/windows/assets
  mkdir -p "$host_work/alone"
  cp "$host_exe" "$host_work/alone/"
  echo '{"steps": [{"do": "nope"}]}' >"$host_work/bad.json"
  stage_check "tarvel-host.exe --help lists the languages" \
    sh -c '"$1" "$2" --help 2>&1 | grep -q "Languages (.*): de, en"' sh "$stage_root/cmake/wine-run.sh" "$host_exe"
  stage_check "tarvel-host.exe without tarvel.dll names the missing DLL" \
    refuses "cannot load the module $(windows_path "$host_work/alone")\\tarvel.dll" "$host_work/alone/tarvel-host.exe" \
    --theme "$(windows_path "$assets/theme")" --settings "$(windows_path "$stage_root/assets/settings")" \
    --locale "$(windows_path "$assets/locale")"
  stage_check "tarvel-host.exe refuses a bad scenario" \
    refuses 'step 1 (nope): unknown command "nope"' "$host_exe" --scenario "$(windows_path "$host_work/bad.json")"

  # The other refusals of the Linux host: bad scenario files, an --out that is a file or a folder of
  # someone else's files (kept as it was), a bad option.
  printf '{"steps": [\n  {"do": "wait" "ms": 1}]}' >"$host_work/broken.json"
  echo 'not host output' >"$host_work/a-file"
  mkdir -p "$host_work/mine"
  echo keep >"$host_work/mine/notes.txt"
  stage_check "tarvel-host.exe refuses a scenario that is not JSON" \
    refuses 'broken.json: not valid JSON at line 2, column 17' "$host_exe" --scenario "$(windows_path "$host_work/broken.json")"
  stage_check "tarvel-host.exe names a scenario file it cannot read" \
    refuses 'none.json: cannot read the scenario file' "$host_exe" --scenario "$(windows_path "$host_work/none.json")"
  stage_check "tarvel-host.exe refuses an --out that is a file" \
    refuses 'a-file is not a folder' "$host_exe" --out "$(windows_path "$host_work/a-file")"
  # `refuses`, then the folder's file as it was.
  keeps_mine() { "$@" && [ "$(cat "$host_work/mine/notes.txt")" = keep ]; }
  stage_check "tarvel-host.exe refuses and keeps an --out of someone else's files" \
    keeps_mine refuses 'mine is not an output folder of tarvel-host' "$host_exe" --out "$(windows_path "$host_work/mine")"
  stage_check "tarvel-host.exe refuses a bad option" \
    refuses '--scale: expected a number from 0.5 to 3, got 9' "$host_exe" --scale 9

  # A tarvel.dll beside a copy of the host that is not a DLL, one without RegisterModule, and one whose
  # RegisterModule faults: the fault ends the run with Wine's backtrace and a failure, never a dialog that
  # waits (the crash dialog is off in the prefix, cmake/wine-run.sh).
  mkdir -p "$host_work/bad-module"
  cp "$host_exe" "$host_work/bad-module/"
  with_module() {
    local module=$1
    shift
    cp "$module" "$host_work/bad-module/tarvel.dll"
    "$@"
  }
  bad_module_args=(--scenario "$(windows_path "$stage_root/assets/scenarios/usb.json")"
    --out "$(windows_path "$host_work/bad-module-out")" --theme "$(windows_path "$assets/theme")"
    --settings "$(windows_path "$stage_root/assets/settings")" --locale "$(windows_path "$assets/locale")")
  echo 'not a DLL' >"$host_work/not-a-dll"
  printf '%s\n' '__declspec(dllexport) int __cdecl RegisterModule(void* a, void* b) {' \
    '  (void)a; (void)b; *(volatile int*)0 = 1; return 0; }' >"$host_work/faulting.c"
  i686-w64-mingw32-gcc-posix -shared -o "$host_work/faulting.dll" "$host_work/faulting.c"
  faults_without_dialog() {
    local log=$host_work/fault.log rc=0
    timeout 120 "$stage_root/cmake/wine-run.sh" "$host_work/bad-module/tarvel-host.exe" "${bad_module_args[@]}" \
      >"$log" 2>&1 </dev/null || rc=$?
    if [ "$rc" -eq 0 ] || [ "$rc" -eq 124 ] || ! grep -q '^Unhandled exception: page fault' "$log"; then
      echo "    exit $rc (124: timed out), expected a failure with Wine's backtrace:"
      head -5 "$log"
      return 1
    fi
  }
  stage_check "tarvel-host.exe refuses a tarvel.dll that is not a DLL" \
    with_module "$host_work/not-a-dll" refuses "cannot load the module $(windows_path "$host_work/bad-module")\\tarvel.dll: Bad EXE format for tarvel.dll" \
    "$host_work/bad-module/tarvel-host.exe" "${bad_module_args[@]}"
  stage_check "tarvel-host.exe refuses a DLL without RegisterModule" \
    with_module "$host_exe" refuses "tarvel.dll has no RegisterModule" "$host_work/bad-module/tarvel-host.exe" \
    "${bad_module_args[@]}"
  stage_check "a module that faults fails the run with a backtrace, no crash dialog" \
    with_module "$host_work/faulting.dll" faults_without_dialog

  # The Windows package (cmake/WindowsPackage.cmake): the NSIS installer built by cpack, installed
  # silently into the prefix, the default scenario played by the installed host from another folder, and
  # the silent uninstall.
  installer_log=$host_work/installer.log
  install_dir='C:\Tarvel'
  installed=$WINEPREFIX/drive_c/Tarvel
  installer_built() {
    cmake --build --preset windows --target package >"$installer_log" 2>&1 || { tail -20 "$installer_log"; return 1; }
    installer=$(ls "$stage_root"/build/windows/package/tarvel-*-win32.exe 2>/dev/null | head -1)
    [ -n "$installer" ] || { echo "    no installer in build/windows/package"; return 1; }
    echo "    $installer ($(($(stat -c %s "$installer") / 1024)) KiB)"
  }
  installs_silently() {
    rm -rf "$installed"
    "$stage_root/cmake/wine-run.sh" "$installer" /S "/D=$install_dir" >"$installer_log" 2>&1 </dev/null ||
      { cat "$installer_log"; return 1; }
    local f
    for f in bin/tarvel-host.exe bin/tarvel.dll include/tarvel/HostAbi.h share/tarvel/theme share/tarvel/theme@1.5 \
      share/tarvel/settings/url.json share/tarvel/locale/de/LC_MESSAGES/Tarvel.mo share/tarvel/scenarios/usb.json \
      Uninstall.exe; do
      [ -e "$installed/$f" ] || { echo "    not installed: $install_dir\\${f//\//\\}"; return 1; }
    done
  }
  # The installed host finds its module and the bundled assets beside itself, whatever the current folder.
  # Its output stays in build/windows/installed-usb.
  installed_plays() {
    local log=$host_work/installed-play.log out=$stage_root/build/windows/installed-usb rc=0
    mkdir -p "$host_work/elsewhere"
    (cd "$host_work/elsewhere" && "$stage_root/cmake/wine-run.sh" "$install_dir\\bin\\tarvel-host.exe" \
      --out "$(windows_path "$out")" >"$log" 2>&1 </dev/null) || rc=$?
    if [ "$rc" -ne 0 ] || ! grep -qF "played $install_dir\\share\\tarvel\\scenarios\\usb.json" "$log" ||
      ! grep -qF "contact sheet: $(windows_path "$out")\\contact-sheet.png" "$log" ||
      [ ! -s "$out/contact-sheet.png" ] || [ ! -s "$out/transcript.jsonl" ]; then
      echo "    exit $rc:"
      head -20 "$log"
      return 1
    fi
    sed 's/^/    /' "$log"
  }
  uninstalls_silently() {
    # _?= runs the uninstaller where it is (otherwise it copies itself away and returns at once).
    "$stage_root/cmake/wine-run.sh" "$install_dir\\Uninstall.exe" /S "_?=$install_dir" >"$installer_log" 2>&1 </dev/null ||
      { cat "$installer_log"; return 1; }
    [ ! -e "$installed/bin" ] && [ ! -e "$installed/share" ] || { echo "    files left in $installed"; return 1; }
    ! "$stage_root/cmake/wine-run.sh" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarvel' \
      >/dev/null 2>&1 || { echo "    the uninstall entry is still registered"; return 1; }
  }
  stage_check "the NSIS installer is built" installer_built
  if [ -n "${installer:-}" ]; then
    stage_check "the installer installs silently into $install_dir" installs_silently
    stage_check "the installed tarvel-host.exe plays usb.json with its expect steps" installed_plays
    stage_check "the uninstaller removes the installed files and the uninstall entry" uninstalls_silently
  fi
fi

# --- Scenarios: every bundled scenario played by tarvel-host.exe under Wine, with its expect steps, at
# (en, 1) and (de, 1.5), and its records compared with the Linux host's: names, fields and order equal,
# window handles and addresses compared as symbols numbered in order of appearance
# (scripts/lib/transcript-symbols.awk), texts as text. The Linux host is the install stage's quick build.
if [ -f "$host_exe" ]; then
  cmake --build --preset install-check --target tarvel-host tarvel tarvel_catalogues -- -j"$stage_jobs"
  linux_host=$stage_root/build/install-check/host/tarvel-host
  plays=$work/plays
  mkdir -p "$plays"
  # One play of both hosts: scenario, language, scale, on Wine slot `slot` (its prefix and display).
  play_both() {
    local slot=$1 scenario=$2 lang=$3 scale=$4 out
    out=$plays/$(basename "$scenario" .json)-$lang-$scale
    mkdir -p "$out"
    local rc=0
    WINEPREFIX=$work/slot-$slot/prefix DISPLAY=:$(head -1 "$work/slot-$slot/display") \
      "$stage_root/cmake/wine-run.sh" "$host_exe" --scenario "$(windows_path "$scenario")" \
      --out "$(windows_path "$out/windows")" --lang "$lang" --scale "$scale" >"$out/windows.log" 2>&1 </dev/null ||
      rc=$?
    echo "$rc" >"$out/windows.rc"
    rc=0
    "$linux_host" --scenario "$scenario" --out "$out/linux" --lang "$lang" --scale "$scale" \
      >"$out/linux.log" 2>&1 </dev/null || rc=$?
    echo "$rc" >"$out/linux.rc"
  }
  # Both hosts played it, with the same records and the same screenshots' names.
  same_records() {
    local out=$plays/$1 side
    for side in windows linux; do
      if [ "$(cat "$out/$side.rc")" -ne 0 ]; then
        echo "    the $side host failed:"
        tail -5 "$out/$side.log"
        return 1
      fi
    done
    if ! diff <(awk -f "$stage_root/scripts/lib/transcript-symbols.awk" "$out/linux/transcript.jsonl") \
      <(awk -f "$stage_root/scripts/lib/transcript-symbols.awk" "$out/windows/transcript.jsonl") >"$out/records.diff"; then
      echo "    the Linux host's records (<) differ from the Windows host's (>):"
      head -10 "$out/records.diff" | cut -c1-400
      return 1
    fi
    diff <(cd "$out/linux" && ls -- *.png) <(cd "$out/windows" && ls -- *.png)
  }
  plays_started=$(date +%s)
  times >"$plays/times.before"
  runs=()
  for scenario in "$stage_root"/assets/scenarios/*.json; do
    runs+=("$scenario en 1" "$scenario de 1.5")
  done
  # Each slot plays its share in turn; the slots play at once.
  players=()
  for slot in $(seq 0 $((slots - 1))); do
    (
      for i in $(seq "$slot" "$slots" $((${#runs[@]} - 1))); do
        # shellcheck disable=SC2086
        play_both "$slot" ${runs[$i]}
      done
    ) &
    players+=($!)
  done
  wait "${players[@]}"
  times >"$plays/times.after"
  echo "  ${#runs[@]} plays of each host in $(($(date +%s) - plays_started)) s on $slots slots" \
    "($(($(stage_cpu_seconds "$plays/times.after") - $(stage_cpu_seconds "$plays/times.before"))) s of CPU time)"
  for run in "${runs[@]}"; do
    read -r scenario lang scale <<<"$run"
    stage_check "tarvel-host.exe plays $(basename "$scenario") ($lang, $scale) with the Linux host's records" \
      same_records "$(basename "$scenario" .json)-$lang-$scale"
  done
fi
stage_end
