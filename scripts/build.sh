#!/usr/bin/env bash
# Configures and builds into build/ (or $ZQ_BUILD_DIR).
#   scripts/build.sh [Release|Debug|RelWithDebInfo] [target...]
# Without targets everything is built (program, tools, tests; the benchmarks only with
# -DZQ_BUILD_BENCH=ON, as scripts/bench.sh builds them). $ZQ_CMAKE_ARGS holds
# further configure options (e.g. "-DZQ_WERROR=ON"); the folder keeps them until changed.
# $ZQ_SOURCE names the source tree by another path to the same folder (scripts/test.sh --ci builds
# through a link whose path holds accents and spaces); a build folder keeps the path it was made with.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/bootstrap.sh"
type="${1:-RelWithDebInfo}"
shift || true
build="${ZQ_BUILD_DIR:-$root/build}"
# shellcheck disable=SC2086  # the options are words on purpose
cmake -S "${ZQ_SOURCE:-$root}" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" ${ZQ_CMAKE_ARGS:-} >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$build" -j "${ZQ_JOBS:-$(nproc)}" "${targets[@]}"
