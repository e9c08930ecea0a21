#!/usr/bin/env python3
"""The SQL check on its fixture: the unsafe lines are reported, the line marked safe, the lines
built through the literal builders and the server kind given to .sql(...) are not."""
import os
import subprocess
import sys

aqui = os.path.dirname(os.path.abspath(__file__))
raiz = os.path.dirname(os.path.dirname(aqui))
fixture = os.path.join(aqui, "sql_check_fixture.cpp")
r = subprocess.run([sys.executable, os.path.join(raiz, "scripts", "sql-check.py"), fixture],
                   capture_output=True, text=True)
linhas = [l for l in r.stdout.splitlines() if l.strip()]
with open(fixture, encoding="utf-8") as f:
    texto = f.read().split("\n")
perigosas = [n for n, l in enumerate(texto, 1) if l.endswith("// reported")]
erros = []
if r.returncode != 1:
    erros.append("exit status %d, expected 1" % r.returncode)
achadas = sorted(int(l.split(":")[1]) for l in linhas)
if achadas != perigosas:
    erros.append("expected findings on lines %s, got:\n%s" % (perigosas, r.stdout + r.stderr))
for e in erros:
    print(e)
sys.exit(1 if erros else 0)
