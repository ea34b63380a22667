#!/usr/bin/env bash
# Sets up the machine, builds the module and the reference host, and plays the default scenario
# (a phone plugged in and connected over USB). Extra arguments go to tarvel-host.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
build="$root/build/release"
(cd "$root" && cmake --preset release >/dev/null)
cmake --build "$build"
exec "$build/host/tarvel-host" "$@"
