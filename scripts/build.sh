#!/usr/bin/env bash
# Configures and builds into build/ (or $ZQ_BUILD_DIR). Usage: scripts/build.sh [Release|Debug|RelWithDebInfo]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/bootstrap.sh"
type="${1:-RelWithDebInfo}"
build="${ZQ_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" >/dev/null
cmake --build "$build" -j "${ZQ_JOBS:-$(nproc)}"
