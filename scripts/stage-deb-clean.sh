#!/usr/bin/env bash
# The Debian package on a clean machine: a minimal Debian 12 made with debootstrap, the package
# installed into it with apt-get (which brings its dependencies), and the installed tarvel-host playing
# the default scenario there. Needs root and Debian's mirror; takes about three minutes on two cores,
# so scripts/test.sh does not run it: run it alone.
set -euo pipefail
source "$(dirname "$0")/lib/stage.sh"
"$stage_root/scripts/install-deps.sh"
if ! command -v debootstrap >/dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap >/dev/null
fi
stage_begin deb-clean
cd "$stage_root"
build=$stage_root/build/install-check
cmake --preset install-check >/dev/null
cmake --build --preset install-check
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/package/tarvel_*.deb)

root=$(mktemp -d /tmp/tarvel-clean.XXXX)
cleanup() {
  if mountpoint -q "$root/proc"; then umount "$root/proc"; fi
  rm -rf "$root" "$root.log"
}
trap cleanup EXIT
mirror=${TARVEL_DEBIAN_MIRROR:-http://deb.debian.org/debian}
stage_check "debootstrap makes a minimal Debian 12" \
  sh -c "debootstrap --variant=minbase bookworm '$root' '$mirror' >'$root.log' 2>&1 || { tail -20 '$root.log'; exit 1; }"
cp "$deb" "$root/tmp/"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
mount -t proc proc "$root/proc"
in_root() { chroot "$root" /bin/sh -c "$1"; }
stage_check "apt-get installs the package and its dependencies" \
  in_root "export DEBIAN_FRONTEND=noninteractive; apt-get update -qq && apt-get install -y -qq --no-install-recommends /tmp/$(basename "$deb") >/tmp/apt.log 2>&1 || { tail -20 /tmp/apt.log; exit 1; }"
stage_check "the installed tarvel-host plays the default scenario" \
  in_root "cd /tmp && tarvel-host --out /tmp/run && test -s /tmp/run/transcript.jsonl && test -s /tmp/run/contact-sheet.png"
stage_end
