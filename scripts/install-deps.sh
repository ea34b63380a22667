#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the reference host need.
# Idempotent: packages already present are skipped, so a second run costs one dpkg query.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config g++-multilib clang-format
  libcairo2-dev libpango1.0-dev libpng-dev libgif-dev libqrencode-dev rapidjson-dev
  gettext libgtest-dev libgmock-dev googletest libbenchmark-dev libzbar-dev
  libx11-dev xvfb xdotool x11-utils
  fonts-liberation fonts-dejavu-core
)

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
if ! { "${sudo_cmd[@]}" apt-get update -qq && \
       "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "package installation failed" >&2
  exit 1
fi
rm -f "$log"
