#!/usr/bin/env python3
"""The throwaway cluster (scripts/pg-cluster.sh, the same start as the PostgreSQL demo's) made and
started in a folder whose path holds spaces, accents and an apostrophe, as a clone under a
Brazilian desktop's folders lies: the server listens on 127.0.0.1 and keeps its local socket in
that folder. A server that does not start has its log printed before its folder goes."""
import os
import subprocess
import sys
import tempfile

aqui = os.path.dirname(os.path.abspath(__file__))
cluster = os.path.join(os.path.dirname(os.path.dirname(aqui)), "scripts", "pg-cluster.sh")

SCRIPT = r"""set -euo pipefail
source "$1"
zq_pg_start
echo "pasta=$ZQ_PG_DIR"
psql -h 127.0.0.1 -p "$ZQ_PG_PORT" -U postgres -d postgres -Atqc 'SHOW unix_socket_directories'
psql -h "$ZQ_PG_DIR" -p "$ZQ_PG_PORT" -U postgres -d postgres -Atqc 'SELECT 7 * 6'
"""

erros = []
with tempfile.TemporaryDirectory() as d:
    pai = os.path.join(d, "joão", "Área de Trabalho", "ZQ Logística d'Ávila")
    os.makedirs(pai)
    # Under root the server runs as the postgres user, who must reach the folder.
    for p in (d, os.path.dirname(os.path.dirname(pai)), os.path.dirname(pai), pai):
        os.chmod(p, 0o755)
    ambiente = dict(os.environ, ZQ_PG_PARENT=pai)
    ambiente.pop("ZQ_PG_OPTIONS", None)

    r = subprocess.run(["bash", "-c", SCRIPT, "teste", cluster], capture_output=True, text=True,
                       env=ambiente, timeout=120)
    linhas = r.stdout.splitlines()
    pasta = linhas[0][len("pasta="):] if linhas and linhas[0].startswith("pasta=") else ""
    if r.returncode != 0 or not pasta.startswith(pai + "/zq-pg.") or linhas[1:] != [pasta, "42"]:
        erros.append(f"start in {pai!r}: status {r.returncode}, output {r.stdout!r}, stderr {r.stderr!r}")
    if os.listdir(pai):
        erros.append(f"start in {pai!r}: left {os.listdir(pai)}")

    # A setting the server refuses: the start fails, and its log, which names the setting, is
    # printed before the folder goes.
    ambiente["ZQ_PG_OPTIONS"] = "-c zq_ajuste_inexistente=1"
    r = subprocess.run(["bash", "-c", SCRIPT, "teste", cluster], capture_output=True, text=True,
                       env=ambiente, timeout=120)
    if r.returncode == 0 or "did not start" not in r.stderr or "zq_ajuste_inexistente" not in r.stderr:
        erros.append(f"refused setting: status {r.returncode}, stderr {r.stderr!r}")
    if os.listdir(pai):
        erros.append(f"refused setting: left {os.listdir(pai)}")

for e in erros:
    print(e)
sys.exit(1 if erros else 0)
