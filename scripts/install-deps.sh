#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the reference host need.
# Idempotent: packages already present are skipped, so a second run costs one dpkg query.
#
#   scripts/install-deps.sh          the amd64 build
#   scripts/install-deps.sh --i386   also the 32-bit x86 libraries of the i386 preset
#
# The i386 list holds only development packages that co-install with their amd64 twins: libzbar-dev:i386
# would remove the amd64 libzbar-dev (their ImageMagick dependencies conflict), so the i386 build reads
# no QR codes back. Before installing, a dry run must show that nothing would be removed.
set -euo pipefail

with_i386=0
for arg in "$@"; do
  case $arg in
    --i386) with_i386=1 ;;
    *) echo "usage: $0 [--i386]" >&2; exit 2 ;;
  esac
done

packages=(
  build-essential cmake ninja-build pkg-config g++-multilib clang-format
  libcairo2-dev libpango1.0-dev libpng-dev libgif-dev libqrencode-dev rapidjson-dev
  gettext libgtest-dev libgmock-dev googletest libbenchmark-dev libzbar-dev
  libx11-dev xvfb xdotool x11-utils xclip
  fonts-liberation fonts-dejavu-core
  clang
)
i386_packages=(
  libcairo2-dev:i386 libpango1.0-dev:i386 libpng-dev:i386 libgif-dev:i386 libqrencode-dev:i386
  libgtest-dev:i386 libgmock-dev:i386 libx11-dev:i386
)
if [ $with_i386 -eq 1 ]; then packages+=("${i386_packages[@]}"); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
log=$(mktemp)
trap 'rm -f "$log"' EXIT
fail() {
  cat "$log" >&2
  echo "$1" >&2
  exit 1
}
if [ $with_i386 -eq 1 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo_cmd[@]}" dpkg --add-architecture i386
fi
"${sudo_cmd[@]}" apt-get update -qq >"$log" 2>&1 || fail "apt-get update failed"
# Nothing the build needs may go: refuse any plan that removes a package.
apt-get install -s --no-install-recommends "${missing[@]}" >"$log" 2>&1 || fail "package installation would fail"
if grep -q '^Remv ' "$log"; then
  grep '^Remv ' "$log" >&2
  echo "refusing to install: the packages above would be removed" >&2
  exit 1
fi
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >"$log" 2>&1 ||
  fail "package installation failed"
