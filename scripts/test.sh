#!/usr/bin/env bash
# Installs what is missing, builds, starts a throwaway PostgreSQL 15 cluster on 127.0.0.1 and
# runs every test on SQLite and on PostgreSQL. The cluster is removed on every exit path.
# Extra arguments go to ctest (e.g. scripts/test.sh -R Conversoes).
#
#   scripts/test.sh --ci   as CI runs it: the build stops at any warning, and the SQLite half of
#                          the tests runs once more in an AddressSanitizer + UBSan build (its own
#                          folder: $ZQ_BUILD_DIR-asan, default build-asan/).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
ci=0
ctest_args=()
for arg in "$@"; do
  if [ "$arg" = --ci ]; then ci=1; else ctest_args+=("$arg"); fi
done
build="${ZQ_BUILD_DIR:-$root/build}"
asan="${build}-asan"
jobs="${ZQ_JOBS:-$(nproc)}"

"$root/scripts/bootstrap.sh"
python3 "$root/scripts/sql-check.py"   # no typed value joined into SQL text
python3 "$root/scripts/include-check.py"   # no include from a lower folder into a higher one
werror=()
[ "$ci" -eq 1 ] && werror=(-DZQ_WERROR=ON)
ZQ_BUILD_DIR="$build" ZQ_CMAKE_ARGS="${werror[*]}" "$root/scripts/build.sh" RelWithDebInfo
if [ "$ci" -eq 1 ]; then
  ZQ_BUILD_DIR="$asan" ZQ_CMAKE_ARGS="-DZQ_WERROR=OFF -DZQ_SANITIZE=ON -DZQ_BUILD_BENCH=OFF" \
    "$root/scripts/build.sh" Debug
fi

source "$root/scripts/pg-cluster.sh"
zq_pg_start

cd "$build"
ctest --output-on-failure -j "$jobs" "${ctest_args[@]}"

if [ "$ci" -eq 1 ]; then
  echo "test: the SQLite half once more under AddressSanitizer + UBSan ($asan)"
  cd "$asan"
  # Leaks are not checked: the system's libraries (fontconfig, ODBC drivers) keep theirs.
  ASAN_OPTIONS="detect_leaks=0:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    ctest --output-on-failure -j "$jobs" -E '\.Postgres$' "${ctest_args[@]}"
fi
