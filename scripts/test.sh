#!/usr/bin/env bash
# Installs what is missing, builds, starts a throwaway PostgreSQL 15 cluster on 127.0.0.1 and
# runs every test on SQLite and on PostgreSQL. The cluster is removed on every exit path.
# Extra arguments go to ctest, which names a test program's processes <program>.<Engine>.<n>
# (scripts/test.sh -R test_core_db.Sqlite); GoogleTest's filter picks cases by name
# (GTEST_FILTER='Conversoes*' scripts/test.sh -R test_core).
#
#   scripts/test.sh        the build of every day: RelWithDebInfo in $ZQ_BUILD_DIR (default
#                          build/), the folder the demo builds in too.
#   scripts/test.sh --ci   as CI runs it: one build of its own ($ZQ_BUILD_DIR-asan, default
#                          build-asan/) with AddressSanitizer + UBSan at -O1, compiled by Clang
#                          in batches (unity build), that stops at any warning, and every test
#                          on both engines in it. Clang compiles this build in half the time GCC
#                          takes; the build of every day stays with GCC. It builds the source tree
#                          through a link whose path holds accents and spaces, as a clone under a
#                          Brazilian desktop's folders lies ($ZQ_BUILD_DIR-asan/fonte/joão/Área de
#                          Trabalho/ZQ Logística), so every test program starts from such a path.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
ci=0
ctest_args=()
for arg in "$@"; do
  if [ "$arg" = --ci ]; then ci=1; else ctest_args+=("$arg"); fi
done
build="${ZQ_BUILD_DIR:-$root/build}"
# Twice as many test processes as cores: the database tests spend much of their time waiting on
# the server and on held locks.
jobs="${ZQ_TEST_JOBS:-$((2 * $(nproc)))}"

"$root/scripts/bootstrap.sh"
python3 "$root/scripts/sql-check.py"   # no typed value joined into SQL text
python3 "$root/scripts/include-check.py"   # no include from a lower folder into a higher one
python3 "$root/scripts/unity-check.py"   # no name that two sources of one target define
if [ "$ci" -eq 1 ]; then
  build="${build}-asan"
  fonte="$build/fonte/joão/Área de Trabalho/ZQ Logística"
  mkdir -p "$(dirname "$fonte")"
  ln -sfn "$root" "$fonte"
  ZQ_SOURCE="$fonte" ZQ_BUILD_DIR="$build" ZQ_CMAKE_ARGS="-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DZQ_WERROR=ON -DZQ_SANITIZE=ON -DZQ_UNITY=ON -DZQ_BUILD_BENCH=OFF" \
    "$root/scripts/build.sh" Debug
  # Leaks are not checked: the system's libraries (fontconfig, ODBC drivers) keep theirs. Freed
  # memory waits in a quarantine of 64 MB (a quarter of the default) before it is handed out
  # again: a use after free is still caught within the last 64 MB freed, and the tests reuse
  # their memory sooner (with the default, over a third of their time went to the kernel,
  # mapping in fresh pages).
  export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:quarantine_size_mb=64"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
else
  ZQ_BUILD_DIR="$build" ZQ_CMAKE_ARGS="-DZQ_BUILD_BENCH=OFF" "$root/scripts/build.sh" RelWithDebInfo
fi

source "$root/scripts/pg-cluster.sh"
zq_pg_start

cd "$build"
rm -rf test-results
# The tests this run picks, so that the count names a process that left no report.
ctest --show-only=json-v1 "${ctest_args[@]}" >test-list.json
status=0
ctest --output-on-failure -j "$jobs" "${ctest_args[@]}" || status=$?
python3 "$root/scripts/test-count.py" test-results test-list.json || { [ "$status" -ne 0 ] || status=1; }
exit "$status"
