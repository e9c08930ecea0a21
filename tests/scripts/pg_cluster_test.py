#!/usr/bin/env python3
"""The throwaway cluster's EXIT trap (scripts/pg-cluster.sh): the cluster's folder goes on every
exit, and an EXIT trap the calling script set before still runs after it, seeing the script's
exit status, which stays the script's. No server is started: the folder stands for the cluster."""
import os
import subprocess
import sys
import tempfile

aqui = os.path.dirname(os.path.abspath(__file__))
cluster = os.path.join(os.path.dirname(os.path.dirname(aqui)), "scripts", "pg-cluster.sh")

SCRIPT = r"""set -euo pipefail
source "$1"
trap 'echo "caller'"'"'s trap: $? $([ -d "$2" ] && echo folder-left || echo folder-gone)"' EXIT
ZQ_PG_DIR="$2"
zq_pg_trap_exit
zq_pg_trap_exit   # a second cluster start keeps the caller's trap
%s
"""

casos = [
    ("exit 0", 0),
    ("exit 3", 3),
    ("false", 1),   # an error under set -e
]
erros = []
for fim, status in casos:
    with tempfile.TemporaryDirectory() as d:
        pasta = os.path.join(d, "zq-pg")
        os.mkdir(pasta)
        r = subprocess.run(["bash", "-c", SCRIPT % fim, "teste", cluster, pasta], capture_output=True, text=True)
        esperado = f"caller's trap: {status} folder-gone"
        if r.returncode != status or r.stdout.strip() != esperado or os.path.exists(pasta):
            erros.append(f"{fim}: status {r.returncode}, output {r.stdout.strip()!r}, stderr {r.stderr.strip()!r}")

# Without a trap of the caller's, the folder goes all the same.
with tempfile.TemporaryDirectory() as d:
    pasta = os.path.join(d, "zq-pg")
    os.mkdir(pasta)
    r = subprocess.run(["bash", "-c", 'set -eu; source "$1"; ZQ_PG_DIR="$2"; zq_pg_trap_exit; exit 4', "teste", cluster, pasta],
                       capture_output=True, text=True)
    if r.returncode != 4 or os.path.exists(pasta):
        erros.append(f"no caller's trap: status {r.returncode}, folder left {os.path.exists(pasta)}")

for e in erros:
    print(e)
sys.exit(1 if erros else 0)
