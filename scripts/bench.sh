#!/usr/bin/env bash
# Builds (Release, in its own folder: build-release/, or $ZQ_BUILD_DIR-release), starts a throwaway PostgreSQL 15 cluster on 127.0.0.1 and runs every
# benchmark in bench/ on SQLite and PostgreSQL (autovacuum off). The cluster is removed on every exit path.
# Arguments go to each benchmark (e.g. scripts/bench.sh 5000 for fewer rows).
# ZQ_BENCH names the benchmarks to build and run (e.g. ZQ_BENCH="consulta_ordens_bench"); all
# of them when unset.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZQ_BUILD_DIR:-$root/build}-release"
nomes=()
if [[ -n "${ZQ_BENCH:-}" ]]; then
  read -r -a nomes <<<"$ZQ_BENCH"
else
  for src in "$root"/bench/*.cpp; do nomes+=("$(basename "$src" .cpp)"); done
fi
alvos=()
[[ -n "${ZQ_BENCH:-}" ]] && alvos=("${nomes[@]}")
ZQ_BUILD_DIR="$build" ZQ_CMAKE_ARGS="${ZQ_CMAKE_ARGS:-} -DZQ_BUILD_BENCH=ON" "$root/scripts/build.sh" Release "${alvos[@]}"

# Autovacuum off: the benchmarks time a database as loaded, never analyzed, and apart after an
# ANALYZE of their own; a background analysis in between would blur the first.
export ZQ_PG_OPTIONS="-c autovacuum=off"
source "$root/scripts/pg-cluster.sh"
zq_pg_start

for name in "${nomes[@]}"; do
  echo "== $name"
  "$build/bin/$name" "$@"
  echo
done
