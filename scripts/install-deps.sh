#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the reference host need.
# Idempotent: packages already present are skipped, so a second run costs one dpkg query.
#
#   scripts/install-deps.sh          the amd64 build
#   scripts/install-deps.sh --i386   also the 32-bit x86 libraries of the i386 preset
#   scripts/install-deps.sh --windows  also MinGW-w64, Wine, Xvfb and NSIS of the windows preset, and the
#                                    Windows builds of libpng and libqrencode (once, into
#                                    build/windows-deps; see build_windows_deps below)
#
# The i386 list holds only development packages that co-install with their amd64 twins: libzbar-dev:i386
# would remove the amd64 libzbar-dev (their ImageMagick dependencies conflict), so the i386 build reads
# no QR codes back. Before installing, a dry run must show that nothing would be removed.
set -euo pipefail

with_i386=0
with_windows=0
for arg in "$@"; do
  case $arg in
    --i386) with_i386=1 ;;
    --windows) with_windows=1 ;;
    *) echo "usage: $0 [--i386] [--windows]" >&2; exit 2 ;;
  esac
done
root=$(cd "$(dirname "$0")/.." && pwd)

packages=(
  build-essential cmake ninja-build pkg-config g++-multilib clang-format
  libcairo2-dev libpango1.0-dev libfribidi-dev libpng-dev libgif-dev libqrencode-dev rapidjson-dev
  gettext libgtest-dev libgmock-dev googletest libbenchmark-dev libzbar-dev
  libx11-dev xvfb xdotool x11-utils xclip
  fonts-liberation fonts-dejavu-core
  clang
)
i386_packages=(
  libcairo2-dev:i386 libpango1.0-dev:i386 libfribidi-dev:i386 libpng-dev:i386 libgif-dev:i386 libqrencode-dev:i386
  libgtest-dev:i386 libgmock-dev:i386 libx11-dev:i386
)
# wine32 is an i386 package: the 32-bit Wine that runs tarvel.dll's tests (beside the amd64 packages).
# nsis: makensis, which builds the Windows installer (cpack -G NSIS).
windows_packages=(
  g++-mingw-w64-i686-posix mingw-w64-i686-dev libz-mingw-w64-dev wine wine32:i386 xvfb nsis
)
if [ $with_i386 -eq 1 ]; then packages+=("${i386_packages[@]}"); fi
if [ $with_windows -eq 1 ]; then packages+=("${windows_packages[@]}"); fi

# The Windows builds of libpng and libqrencode, which Debian has no MinGW package of: their upstream
# archives from Debian's source archive, checked against the SHA-256 sums below, built as static
# libraries with the windows preset's toolchain into build/windows-deps, with RapidJSON's headers beside
# them. The source entries are of type deb-src, made from this machine's own apt sources, and live in a
# private apt state folder: the system's package lists are not touched. Done once; a second run only
# sees the stamp.
windows_archives=(
  "libpng1.6_1.6.39.orig.tar.gz a00e9d2f2f664186e4202db9299397f851aea71b36a35e74910b8820e380d441"
  "qrencode_4.1.1.orig.tar.bz2 e455d9732f8041cf5b9c388e345a641fd15707860f928e94507b1961256a6923"
)
build_windows_deps() {
  local deps=$root/build/windows-deps
  local stamp=$deps/.built
  local want
  want=$(printf '%s\n' "${windows_archives[@]}" | sha256sum | cut -c1-16)
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then return 0; fi
  local work=$root/build/windows-deps-work
  rm -rf "$work" "$deps"
  mkdir -p "$work/apt/sources.list.d" "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/src"
  : >"$work/apt/sources.list"
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -nE 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$work/apt/sources.list"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed -E 's/^Types:.*/Types: deb-src/' "$f" >"$work/apt/sources.list.d/$(basename "$f")"
  done
  local apt=(-o "Dir::Etc::SourceList=$work/apt/sources.list" -o "Dir::Etc::SourceParts=$work/apt/sources.list.d"
    -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache" -o Debug::NoLocking=1)
  # As root, apt downloads as the user _apt, who may not write into this folder.
  if [ "$(id -u)" -eq 0 ]; then apt+=(-o APT::Sandbox::User=root); fi
  echo "fetching the libpng and libqrencode sources from Debian's source archive"
  apt-get "${apt[@]}" update -qq >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; echo "apt-get update (deb-src) failed" >&2; exit 1; }
  # A .dsc or .debian.tar.xz that the archive no longer has (404) is no loss: only the upstream archives
  # are used, and their checksums are checked below.
  (cd "$work/src" && apt-get "${apt[@]}" source --download-only libpng1.6 qrencode) >>"$work/apt.log" 2>&1 || true
  local entry name sum
  for entry in "${windows_archives[@]}"; do
    name=${entry% *}
    sum=${entry#* }
    if [ ! -f "$work/src/$name" ]; then
      cat "$work/apt.log" >&2
      echo "$name did not arrive from Debian's source archive" >&2
      exit 1
    fi
    if [ "$(sha256sum "$work/src/$name" | cut -d' ' -f1)" != "$sum" ]; then
      echo "refusing $name: its SHA-256 is $(sha256sum "$work/src/$name" | cut -d' ' -f1), not $sum" >&2
      exit 1
    fi
    tar -xf "$work/src/$name" -C "$work/src"
  done
  local toolchain=$root/cmake/mingw-i686.toolchain.cmake
  local common=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_INSTALL_PREFIX="$deps" -DCMAKE_POLICY_DEFAULT_CMP0074=NEW)
  echo "building libpng and libqrencode for Windows into $deps"
  {
    cmake -S "$work/src/libpng-1.6.39" -B "$work/build-png" "${common[@]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON \
      -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_ROOT=/usr/i686-w64-mingw32 &&
      cmake --build "$work/build-png" --target install &&
      cmake -S "$work/src/qrencode-4.1.1" -B "$work/build-qrencode" "${common[@]}" -DBUILD_SHARED_LIBS=OFF \
        -DWITH_TOOLS=OFF -DWITH_TESTS=OFF &&
      cmake --build "$work/build-qrencode" --target install
  } >"$work/build.log" 2>&1 || { tail -40 "$work/build.log" >&2; echo "building the Windows libraries failed" >&2; exit 1; }
  # RapidJSON is header-only: its own folder, and only it, goes on the Windows include path.
  cp -r /usr/include/rapidjson "$deps/include/rapidjson"
  echo "$want" >"$stamp"
  rm -rf "$work"
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  if [ $with_windows -eq 1 ]; then build_windows_deps; fi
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
if [ $((with_i386 + with_windows)) -gt 0 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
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
if [ $with_windows -eq 1 ]; then build_windows_deps; fi
