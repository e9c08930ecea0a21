#!/usr/bin/env python3
"""The SQL check on its fixture: the unsafe line is reported, the line marked safe and the line
built through the literal builders are not."""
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
    perigosa = next(n for n, l in enumerate(f, 1) if "perigosa =" in l)
erros = []
if r.returncode != 1:
    erros.append("exit status %d, expected 1" % r.returncode)
if len(linhas) != 1 or (":%d:" % perigosa) not in linhas[0]:
    erros.append("expected one finding on line %d, got:\n%s" % (perigosa, r.stdout + r.stderr))
for e in erros:
    print(e)
sys.exit(1 if erros else 0)
