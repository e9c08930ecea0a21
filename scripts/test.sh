#!/usr/bin/env bash
# Installs what is missing, builds, starts a throwaway PostgreSQL 15 cluster on 127.0.0.1 and
# runs every test on SQLite and on PostgreSQL. The cluster is removed on every exit path.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/bootstrap.sh"
"$root/scripts/build.sh" RelWithDebInfo
build="${ZQ_BUILD_DIR:-$root/build}"

pgbin=/usr/lib/postgresql/15/bin
pgdir="$(mktemp -d /tmp/zq-pg.XXXXXX)"
run_pg() { if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }
cleanup() {
  run_pg "$pgbin/pg_ctl" -D "$pgdir/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$pgdir"
}
trap cleanup EXIT INT TERM
[ "$(id -u)" -eq 0 ] && chown postgres "$pgdir"

port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])' 2>/dev/null || echo 55432)"
run_pg "$pgbin/initdb" -D "$pgdir/data" -U postgres --auth=trust --locale=C --encoding=UTF8 >/dev/null
run_pg "$pgbin/pg_ctl" -D "$pgdir/data" -l "$pgdir/log" -w \
  -o "-c listen_addresses=127.0.0.1 -c port=$port -c unix_socket_directories=$pgdir -c max_connections=200 -c fsync=off" start >/dev/null

export ZQ_PG_HOST=127.0.0.1 ZQ_PG_PORT="$port" ZQ_PG_USER=postgres
cd "$build"
ctest --output-on-failure -j "${ZQ_JOBS:-$(nproc)}" "$@"
