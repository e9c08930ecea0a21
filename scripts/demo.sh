#!/usr/bin/env bash
# Installs what is missing, builds the program and its tools, creates demo/ with a fresh SQLite database (the
# schema and the demo data) and its connection file, and starts the program on it.
#
#   scripts/demo.sh                            prepare and start
#   scripts/demo.sh --prepare-only             prepare only
#   scripts/demo.sh --postgres                 the demo on a PostgreSQL cluster of its own under demo/pg/
#                                              (made and loaded when no ready one runs; a failed or
#                                              cut preparation leaves none), and one program on it:
#                                              run it again for a second station on the same database
#   scripts/demo.sh --postgres --prepare-only  the cluster only
#   scripts/demo.sh --stop                     stops the PostgreSQL demo cluster and removes demo/pg/
#
# ZQ_BUILD_DIR names another build folder (default build/, the folder and build type that
# scripts/test.sh uses, so neither rebuilds what the other built). Without a display ($DISPLAY and
# $WAYLAND_DISPLAY empty) the program runs on a virtual screen served by VNC on 127.0.0.1.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZQ_BUILD_DIR:-$root/build}"
demo="$root/demo"
pgdir="$demo/pg"

prepare_only=0
estacao_tmp=""   # a PostgreSQL station's runtime folder, removed when the program ends
pg_preparing=0   # 1 while the PostgreSQL demo cluster is made and loaded
vnc_pid=""
cleanup() {
  if [ -n "$vnc_pid" ]; then kill "$vnc_pid" 2>/dev/null || true; fi
  if [ -n "$estacao_tmp" ]; then rm -rf "$estacao_tmp"; fi
  # A preparation that did not end leaves no cluster for the next run to take for ready.
  if [ "$pg_preparing" -eq 1 ]; then
    pg_demo_discard
    echo "demo: the PostgreSQL demo cluster could not be prepared; nothing is left of it" >&2
  fi
}
trap cleanup EXIT
postgres=0
stop=0
for arg in "$@"; do
  case "$arg" in
    --prepare-only) prepare_only=1 ;;
    --postgres) postgres=1 ;;
    --stop) stop=1 ;;
    *) echo "usage: scripts/demo.sh [--postgres] [--prepare-only] | --stop" >&2; exit 2 ;;
  esac
done

# The PostgreSQL tools and the way to run them (as the postgres user under root).
source "$root/scripts/pg-cluster.sh"
pg_demo_running() {
  [ -f "$pgdir/data/postmaster.pid" ] && zq_pg_run "$ZQ_PG_BIN/pg_ctl" -D "$pgdir/data" status >/dev/null 2>&1
}
# Ready: running and wholly prepared (demo/pg/porta is written last).
pg_demo_ready() { [ -f "$pgdir/porta" ] && pg_demo_running; }
# The cluster stopped at once and its folder removed.
pg_demo_discard() {
  if pg_demo_running; then zq_pg_run "$ZQ_PG_BIN/pg_ctl" -D "$pgdir/data" -m immediate -w stop >/dev/null 2>&1 || true; fi
  rm -rf "$pgdir"
}

if [ "$stop" -eq 1 ]; then
  if pg_demo_running; then
    zq_pg_run "$ZQ_PG_BIN/pg_ctl" -D "$pgdir/data" -m fast -w stop >/dev/null
    echo "demo: PostgreSQL demo cluster stopped"
  fi
  rm -rf "$pgdir"
  echo "demo: $pgdir removed"
  exit 0
fi

"$root/scripts/bootstrap.sh"
ZQ_BUILD_DIR="$build" "$root/scripts/build.sh" RelWithDebInfo zqlog zqconexao

# ---- The order files: fresh copies when a demo is made, since the import renames what it reads --
copy_orders() {
  rm -rf "$demo/ordens"
  cp -r "$root/schema/demo/ordens" "$demo/ordens"
  echo "demo: order files in $demo/ordens"
}

# ---- The print folder: the label template and the print batch, copied fresh with the orders -----
# Its absolute path goes into PARAMZQIMP (LOCALANEXO, 80 characters); a longer path is left out.
copy_print() {
  rm -rf "$demo/impressao"
  cp -r "$root/schema/demo/impressao" "$demo/impressao"
  echo "demo: print folder $demo/impressao"
}
print_folder_fits() {
  local pasta="$demo/impressao"
  if [ "${#pasta}" -gt 80 ]; then
    echo "demo: the print folder's path $demo/impressao is longer than the 80 characters of" \
      "PARAMZQIMP.LOCALANEXO: no print folder is set, the label window will refuse to print;" \
      "move the repository to a shorter path, or set a shorter folder in '1.2-. Param. Impressão'" >&2
    return 1
  fi
}

if [ "$postgres" -eq 1 ]; then
  # ---- The PostgreSQL demo: one cluster under demo/pg/, kept until --stop ------------------
  # Made like the test command's cluster (127.0.0.1 only, a free port), but in demo/pg/ and not
  # removed at exit, so that every program started on it is one more station on one database.
  # All or nothing: the folder's port file, written last, marks a cluster ready; until then an
  # error or an interruption stops the cluster and removes demo/pg/ (cleanup above), and a cluster
  # found running without it (left by a run killed outright) is discarded and made again.
  mkdir -p "$demo"
  if pg_demo_ready; then
    port="$(cat "$pgdir/porta")"
    echo "demo: PostgreSQL demo cluster already running on 127.0.0.1:$port (scripts/demo.sh --stop ends it)"
  else
    pg_preparing=1
    trap 'exit 130' INT
    trap 'exit 143' TERM
    pg_demo_discard
    mkdir -p "$pgdir"
    if [ "$(id -u)" -eq 0 ]; then chown postgres "$pgdir"; fi
    port="$(zq_pg_free_port)"
    # The server's local socket in its own folder, where the socket's path fits the system's 107
    # bytes; under a deeper folder none (the demo connects through 127.0.0.1 only).
    socket_dir="$pgdir/data"
    if [ "$(LC_ALL=C; s="$socket_dir/.s.PGSQL.$port"; echo "${#s}")" -gt 107 ]; then socket_dir=""; fi
    zq_pg_init_start "$pgdir/data" "$pgdir/data/servidor.log" listen_addresses=127.0.0.1 port="$port" \
      unix_socket_directories="$socket_dir"
    psql_demo=(psql -h 127.0.0.1 -p "$port" -U postgres -v ON_ERROR_STOP=1 -q)
    "${psql_demo[@]}" -d postgres -c "CREATE DATABASE zqdemo" >/dev/null
    cat "$root"/schema/tables/*.sql "$root"/schema/demo/*.sql | "${psql_demo[@]}" -d zqdemo >/dev/null
    echo "demo: PostgreSQL demo cluster on 127.0.0.1:$port, database zqdemo (schema and demo data)"
    copy_orders
    copy_print
    if print_folder_fits; then
      printf "INSERT INTO PARAMZQIMP (LOCALANEXO) VALUES (:'pasta');\n" \
        | "${psql_demo[@]}" -d zqdemo -v pasta="$demo/impressao" >/dev/null
    fi
    # The connection file, written by the program's own tool (the connect string through standard
    # input): the psqlODBC driver, the server, its port, the database and the user.
    printf 'DRIVER={PostgreSQL Unicode};SERVER=127.0.0.1;PORT=%s;DATABASE=zqdemo;UID=postgres;\n' "$port" \
      | "$build/bin/zqconexao" "$pgdir/ZQDEMO.INI" POSTGRESQL .
    echo "demo: connection file $pgdir/ZQDEMO.INI"
    echo "$port" >"$pgdir/porta.tmp"
    mv "$pgdir/porta.tmp" "$pgdir/porta"
    pg_preparing=0
    trap - INT TERM
  fi
  if [ "$prepare_only" -eq 1 ]; then
    echo "demo: prepared (--prepare-only); start a station with scripts/demo.sh --postgres"
    exit 0
  fi
  # Each station is a program of its own: its own runtime folder (the program allows one copy per
  # runtime folder), the connection files of demo/pg/.
  export ZQLOG_HOME="$pgdir"
  XDG_RUNTIME_DIR="$(mktemp -d /tmp/zq-estacao.XXXXXX)"
  export XDG_RUNTIME_DIR
  chmod 700 "$XDG_RUNTIME_DIR"
  estacao_tmp="$XDG_RUNTIME_DIR"
else
# ---- The SQLite demo -------------------------------------------------------------------------

# ---- The demo database: recreated every time, so the demo always starts clean ----------------
mkdir -p "$demo"
rm -f "$demo/zq.db" "$demo/zq.db-wal" "$demo/zq.db-shm" "$demo/zq.db.tmp"
cat "$root"/schema/tables/*.sql "$root"/schema/demo/*.sql | sqlite3 -bail "$demo/zq.db.tmp"
mv "$demo/zq.db.tmp" "$demo/zq.db"
echo "demo: database $demo/zq.db"

copy_orders
copy_print
if print_folder_fits; then
  sqlite3 -bail "$demo/zq.db" "INSERT INTO PARAMZQIMP (LOCALANEXO) VALUES ('${demo//\'/\'\'}/impressao');"
fi

# ---- The connection file demo/ZQDEMO.INI ---------------------------------------------------
# Written in the program's own format by build/bin/zqconexao (the connect string goes through
# standard input, never on a command line).
rm -f "$demo/ZQDEMO.INI"
ZQ_BUILD_DIR="$build" "$root/scripts/demo-conexao.sh" "$demo/zq.db" "$demo"
echo "demo: connection file $demo/ZQDEMO.INI"

if [ "$prepare_only" -eq 1 ]; then
  echo "demo: prepared (--prepare-only); start it with scripts/demo.sh"
  exit 0
fi

# ---- Start -------------------------------------------------------------------------------
export ZQLOG_HOME="$demo"
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="/tmp/zq-runtime-$(id -u)"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
fi
fi
# Without a session bus the desktop integration would start one of its own (dbus-launch) that
# outlives the program: the program then runs under a bus of its own, ended with it.
programa=("$build/bin/zqlog")
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-run-session >/dev/null; then
  programa=(dbus-run-session -- "$build/bin/zqlog")
fi
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  "${programa[@]}"
  exit $?
fi

# No display: a virtual X screen that is its own VNC server, reachable from this machine only
# (-localhost) and without a password, so it must never listen on another interface.
port_in_use() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
port=5900
while port_in_use "$port"; do port=$((port + 1)); done
display=50
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done

vnc_log="$demo/vnc.log"
Xtigervnc ":$display" -geometry 1280x900 -depth 24 -rfbport "$port" -localhost -SecurityTypes None \
  -AlwaysShared -nolisten tcp >"$vnc_log" 2>&1 &
vnc_pid=$!
trap 'exit 130' INT
trap 'exit 143' TERM
for _ in $(seq 50); do
  port_in_use "$port" && break
  kill -0 "$vnc_pid" 2>/dev/null || { echo "demo: the VNC server did not start, see $vnc_log" >&2; exit 1; }
  sleep 0.2
done

cat <<MSG
demo: no display here; the program runs on a virtual screen of 1280x900 served by VNC.
      Connect a VNC viewer to 127.0.0.1, port $port, no password, e.g.:
        vncviewer 127.0.0.1::$port
      From another machine, tunnel it first:  ssh -L $port:127.0.0.1:$port <this machine>
      Closing the program (or Ctrl-C here) stops the VNC server.
MSG
DISPLAY=":$display" QT_QPA_PLATFORM=xcb "${programa[@]}"
