#!/usr/bin/env bash
# Installs what is missing, builds the program and its tools, creates demo/ with a fresh SQLite database (the
# schema and the demo data) and its connection file, and starts the program on it.
#
#   scripts/demo.sh                 prepare and start
#   scripts/demo.sh --prepare-only  prepare only
#
# ZQ_BUILD_DIR names another build folder (default build/, the folder and build type that
# scripts/test.sh uses, so neither rebuilds what the other built). Without a display ($DISPLAY and
# $WAYLAND_DISPLAY empty) the program runs on a virtual screen served by VNC on 127.0.0.1.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZQ_BUILD_DIR:-$root/build}"
demo="$root/demo"

prepare_only=0
for arg in "$@"; do
  case "$arg" in
    --prepare-only) prepare_only=1 ;;
    *) echo "usage: scripts/demo.sh [--prepare-only]" >&2; exit 2 ;;
  esac
done

"$root/scripts/bootstrap.sh"
ZQ_BUILD_DIR="$build" "$root/scripts/build.sh" RelWithDebInfo zqlog zqconexao

# ---- The demo database: recreated every time, so the demo always starts clean ----------------
mkdir -p "$demo"
rm -f "$demo/zq.db" "$demo/zq.db-wal" "$demo/zq.db-shm" "$demo/zq.db.tmp"
cat "$root"/schema/tables/*.sql "$root"/schema/demo/*.sql | sqlite3 -bail "$demo/zq.db.tmp"
mv "$demo/zq.db.tmp" "$demo/zq.db"
echo "demo: database $demo/zq.db"

# ---- The order files: fresh copies every time, since the import renames what it reads ------
rm -rf "$demo/ordens"
cp -r "$root/schema/demo/ordens" "$demo/ordens"
echo "demo: order files in $demo/ordens"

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
# Without a session bus the desktop integration would start one of its own (dbus-launch) that
# outlives the program: the program then runs under a bus of its own, ended with it.
programa=("$build/bin/zqlog")
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-run-session >/dev/null; then
  programa=(dbus-run-session -- "$build/bin/zqlog")
fi
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "${programa[@]}"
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
trap 'kill "$vnc_pid" 2>/dev/null || true' EXIT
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
