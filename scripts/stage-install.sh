#!/usr/bin/env bash
# The installed tree as a host developer meets it: `cmake --install` into a temporary prefix, the
# installed tarvel-host playing the default scenario from another folder, the out-of-tree consumer
# (tests/consumer) built through find_package(Tarvel) and through pkg-config and loading the installed
# module, and the Debian package (cpack) with its files, its dependencies and its host run.
set -euo pipefail
source "$(dirname "$0")/lib/stage.sh"
"$stage_root/scripts/install-deps.sh"
stage_begin install
cd "$stage_root"
build=$stage_root/build/install-check
cmake --preset install-check >/dev/null
cmake --build --preset install-check

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

installed_files() {
  local missing=0 f
  for f in bin/tarvel-host lib/libtarvel-platform.so lib/tarvel/libtarvel.so include/tarvel/HostAbi.h \
    include/tarvel/CommandNames.h include/tarvel/Commands.h include/tarvel/HostString.h include/tarvel/ImageTable.h \
    lib/cmake/Tarvel/TarvelConfig.cmake lib/cmake/Tarvel/TarvelConfigVersion.cmake lib/pkgconfig/tarvel.pc \
    share/tarvel/settings/url.json share/tarvel/settings/UsbDebug.json share/tarvel/scenarios/usb.json \
    share/tarvel/locale/en/LC_MESSAGES/Tarvel.mo share/tarvel/locale/de/LC_MESSAGES/Tarvel.mo; do
    if [ ! -e "$1/$f" ]; then echo "    missing: $f"; missing=1; fi
  done
  # The theme, whichever folders its scales are drawn into.
  if [ -z "$(find "$1/share/tarvel/theme" -name phone.png 2>/dev/null)" ]; then
    echo "    missing: share/tarvel/theme (no connect/phone.png under it)"
    missing=1
  fi
  return $missing
}
stage_check "cmake --install puts binaries, header, package files and assets in place" installed_files "$prefix"

# From a folder that is neither the build tree nor the prefix.
plays_default_scenario() {
  local host=$1 dir
  dir=$(mktemp -d "$work/run.XXXX")
  (cd "$dir" && "$host" --out "$dir/usb" >"$dir/log" 2>&1) || { cat "$dir/log"; return 1; }
  [ -s "$dir/usb/transcript.jsonl" ] && [ -s "$dir/usb/contact-sheet.png" ] || { cat "$dir/log"; return 1; }
}
stage_check "installed tarvel-host plays the default scenario from another folder" \
  plays_default_scenario "$prefix/bin/tarvel-host"

consumer() {
  cmake -S "$stage_root/tests/consumer" -B "$work/consumer" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
    >"$work/consumer.log" 2>&1 &&
    cmake --build "$work/consumer" >>"$work/consumer.log" 2>&1 || { cat "$work/consumer.log"; return 1; }
  "$work/consumer/consumer-cmake" && "$work/consumer/consumer-pkgconfig"
}
stage_check "out-of-tree consumer builds through find_package(Tarvel) and pkg-config and loads the module" consumer

debian_package() {
  (cd "$build" && cpack -G DEB >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; return 1; }
  local deb
  deb=$(ls "$build"/package/tarvel_*.deb)
  dpkg-deb --field "$deb" Package Version Architecture Depends | sed 's/^/    /'
  # Its dependencies resolve from Debian's packages (a dry run: nothing changes on this machine).
  apt-get install -s "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; return 1; }
  dpkg-deb -x "$deb" "$work/deb"
  installed_files "$work/deb/usr" && plays_default_scenario "$work/deb/usr/bin/tarvel-host"
}
stage_check "Debian package holds the install, its dependencies resolve, its host plays" debian_package

stage_end
