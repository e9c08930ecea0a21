#!/usr/bin/env bash
# Installs what is missing, builds, starts a throwaway PostgreSQL 15 cluster on 127.0.0.1 and
# runs every test on SQLite and on PostgreSQL. The cluster is removed on every exit path.
# Extra arguments go to ctest (e.g. scripts/test.sh -R Conversoes).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/bootstrap.sh"
python3 "$root/scripts/sql-check.py"   # no typed value joined into SQL text
"$root/scripts/build.sh" RelWithDebInfo
build="${ZQ_BUILD_DIR:-$root/build}"

source "$root/scripts/pg-cluster.sh"
zq_pg_start

cd "$build"
ctest --output-on-failure -j "${ZQ_JOBS:-$(nproc)}" "$@"
