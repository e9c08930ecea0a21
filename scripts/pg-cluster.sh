# Sourced by the scripts that need a throwaway PostgreSQL 15 cluster (tests, benchmarks).
#
#   source "$root/scripts/pg-cluster.sh"
#   zq_pg_start        # initdb + start on 127.0.0.1, a free port; exports ZQ_PG_HOST/PORT/USER
#
# $ZQ_PG_OPTIONS holds further server settings ("-c name=value ..."); $ZQ_PG_PARENT names the
# folder the cluster's temporary folder is made in (default /tmp).
#
# The cluster lives in a temporary folder and is stopped and removed when the calling script
# exits, on every exit path (normal end, error under set -e, Ctrl-C, kill). An EXIT trap the
# caller set before zq_pg_start still runs, after the cluster is gone, with the script's exit
# status in $?; a trap set after zq_pg_start replaces both.

ZQ_PG_BIN=/usr/lib/postgresql/15/bin
ZQ_PG_DIR=""

# PostgreSQL refuses to run as root: under root the server runs as the postgres user.
zq_pg_run() { if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }

zq_pg_stop() {
  if [ -n "$ZQ_PG_DIR" ]; then
    zq_pg_run "$ZQ_PG_BIN/pg_ctl" -D "$ZQ_PG_DIR/data" -m immediate stop >/dev/null 2>&1 || true
    rm -rf "$ZQ_PG_DIR"
    ZQ_PG_DIR=""
  fi
}

# The EXIT trap: the cluster goes, then the caller's earlier EXIT trap runs as it would have.
ZQ_PG_CALLER_EXIT=""
zq_pg_on_exit() {
  local status=$?
  zq_pg_stop
  if [ -n "$ZQ_PG_CALLER_EXIT" ]; then
    eval "set -- $ZQ_PG_CALLER_EXIT"   # trap -- '<command>' EXIT
    # The command sees the exit status in $? (set by a subshell that errexit leaves alone).
    if [ "$status" -eq 0 ]; then eval "$3"; else (exit "$status") || eval "$3"; fi
  fi
}
zq_pg_trap_exit() {
  local current
  current="$(trap -p EXIT)"
  # Installed once: a second call keeps the caller's trap found by the first.
  if [ "$current" != "trap -- 'zq_pg_on_exit' EXIT" ]; then ZQ_PG_CALLER_EXIT="$current"; fi
  trap zq_pg_on_exit EXIT
}

zq_pg_free_port() {
  local p
  p="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])' 2>/dev/null)" \
    && { echo "$p"; return; }
  for p in $(seq 55432 55532); do
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then echo "$p"; return; fi
  done
  echo 55432
}

# Makes a cluster in <data> and starts it, its log in <log>, with the settings name=value given.
# The settings are written into the cluster's postgresql.conf, each value quoted as the server
# reads it: pg_ctl hands its -o text to a shell, which splits it at blanks, so a folder with a
# space (~/Área de Trabalho/...) cannot go there. When the server does not start, its log is
# printed before any caller removes the folder.
#
#   zq_pg_init_start <data> <log> name=value ...
zq_pg_init_start() {
  local data="$1" log="$2" setting value
  shift 2
  zq_pg_run "$ZQ_PG_BIN/initdb" -D "$data" -U postgres --auth=trust --locale=C --encoding=UTF8 >/dev/null
  {
    echo ""
    echo "# Written by scripts/pg-cluster.sh"
    for setting in "$@"; do
      value="${setting#*=}"
      value="${value//\\/\\\\}"
      printf "%s = '%s'\n" "${setting%%=*}" "${value//\'/\'\'}"
    done
  } >>"$data/postgresql.conf"
  if ! zq_pg_run "$ZQ_PG_BIN/pg_ctl" -D "$data" -l "$log" -w start >/dev/null; then
    echo "pg-cluster: the PostgreSQL server did not start; its log ($log):" >&2
    sed 's/^/  | /' "$log" >&2 || true
    return 1
  fi
}

zq_pg_start() {
  ZQ_PG_DIR="$(mktemp -d "${ZQ_PG_PARENT:-/tmp}/zq-pg.XXXXXX")"
  zq_pg_trap_exit
  trap 'exit 130' INT
  trap 'exit 143' TERM
  if [ "$(id -u)" -eq 0 ]; then chown postgres "$ZQ_PG_DIR"; fi

  local port word
  port="$(zq_pg_free_port)"
  local settings=(listen_addresses=127.0.0.1 port="$port" unix_socket_directories="$ZQ_PG_DIR"
    max_connections=200 fsync=off)
  for word in ${ZQ_PG_OPTIONS:-}; do
    if [ "$word" != -c ]; then settings+=("$word"); fi
  done
  zq_pg_init_start "$ZQ_PG_DIR/data" "$ZQ_PG_DIR/log" "${settings[@]}"

  export ZQ_PG_HOST=127.0.0.1 ZQ_PG_PORT="$port" ZQ_PG_USER=postgres
}
