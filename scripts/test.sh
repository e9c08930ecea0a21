#!/usr/bin/env bash
# Installs what is missing, builds, starts a throwaway PostgreSQL 15 cluster on 127.0.0.1 and
# runs every test on SQLite and on PostgreSQL. The cluster is removed on every exit path.
# Extra arguments go to ctest (e.g. scripts/test.sh -R Conversoes).
#
#   scripts/test.sh        the build of every day: RelWithDebInfo in $ZQ_BUILD_DIR (default
#                          build/), the folder the demo builds in too.
#   scripts/test.sh --ci   as CI runs it: one build of its own ($ZQ_BUILD_DIR-asan, default
#                          build-asan/) with AddressSanitizer + UBSan at -O1 that stops at any
#                          warning, and every test on both engines in it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
ci=0
ctest_args=()
for arg in "$@"; do
  if [ "$arg" = --ci ]; then ci=1; else ctest_args+=("$arg"); fi
done
build="${ZQ_BUILD_DIR:-$root/build}"
jobs="${ZQ_JOBS:-$(nproc)}"

"$root/scripts/bootstrap.sh"
python3 "$root/scripts/sql-check.py"   # no typed value joined into SQL text
python3 "$root/scripts/include-check.py"   # no include from a lower folder into a higher one
if [ "$ci" -eq 1 ]; then
  build="${build}-asan"
  ZQ_BUILD_DIR="$build" ZQ_CMAKE_ARGS="-DZQ_WERROR=ON -DZQ_SANITIZE=ON -DZQ_BUILD_BENCH=OFF" \
    "$root/scripts/build.sh" Debug
  # Leaks are not checked: the system's libraries (fontconfig, ODBC drivers) keep theirs.
  export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
else
  ZQ_BUILD_DIR="$build" ZQ_CMAKE_ARGS="-DZQ_BUILD_BENCH=OFF" "$root/scripts/build.sh" RelWithDebInfo
fi

source "$root/scripts/pg-cluster.sh"
zq_pg_start

cd "$build"
ctest --output-on-failure -j "$jobs" "${ctest_args[@]}"
