#!/usr/bin/env python3
"""The test count: the cases of every report counted by engine, and a process of the run's list
that left no report, or a report that cannot be read, named and failing the count."""
import json
import os
import subprocess
import sys
import tempfile

aqui = os.path.dirname(os.path.abspath(__file__))
script = os.path.join(os.path.dirname(os.path.dirname(aqui)), "scripts", "test-count.py")

RELATORIO = """<?xml version="1.0" encoding="UTF-8"?>
<testsuites tests="3"><testsuite name="S" tests="3">
<testcase name="a"/><testcase name="b"><failure message="x"/></testcase><testcase name="c"><skipped/></testcase>
</testsuite></testsuites>
"""

erros = []


def roda(pasta, lista):
    r = subprocess.run([sys.executable, script, pasta, lista], capture_output=True, text=True)
    return r.returncode, r.stdout.splitlines()


with tempfile.TemporaryDirectory() as d:
    resultados = os.path.join(d, "test-results")
    os.mkdir(resultados)

    def teste(nome):
        return {"name": nome, "command": ["/b/" + nome.split(".")[0], "--gtest_output=xml:" + os.path.join(resultados, nome + ".xml")]}

    def escreve_lista(testes):
        caminho = os.path.join(d, "test-list.json")
        with open(caminho, "w", encoding="utf-8") as f:
            json.dump({"kind": "ctestInfo", "tests": testes}, f)
        return caminho

    for nome in ("test_core.None.0", "test_core_db.Sqlite.0"):
        with open(os.path.join(resultados, nome + ".xml"), "w", encoding="utf-8") as f:
            f.write(RELATORIO)
    # A script check writes no report and is not missed.
    script_check = {"name": "SqlCheck.Fixture", "command": ["/usr/bin/python3", "sql_check_test.py"]}

    codigo, linhas = roda(resultados, escreve_lista([teste("test_core.None.0"), teste("test_core_db.Sqlite.0"), script_check]))
    if codigo != 0 or linhas != ["6 test cases run (None 3, Sqlite 3); 2 failed, 2 skipped"]:
        erros.append(f"every report there: got {codigo} {linhas}")

    # A process run in the users' locale counts under its engine, and in the locale's tally.
    em_pt = os.path.join(resultados, "test_core_db.Sqlite.0.pt_BR.xml")
    with open(em_pt, "w", encoding="utf-8") as f:
        f.write(RELATORIO)
    codigo, linhas = roda(resultados, escreve_lista([teste("test_core.None.0"), teste("test_core_db.Sqlite.0"),
                                                     teste("test_core_db.Sqlite.0.pt_BR"), script_check]))
    if codigo != 0 or linhas != ["9 test cases run (None 3, Sqlite 6; 3 of them in pt_BR); 3 failed, 3 skipped"]:
        erros.append(f"a report of the users' locale: got {codigo} {linhas}")
    os.remove(em_pt)

    # One process of the list crashed before writing its report, another left half of one.
    with open(os.path.join(resultados, "test_core_db.Postgres.1.xml"), "w", encoding="utf-8") as f:
        f.write(RELATORIO[:120])
    lista = escreve_lista([teste("test_core.None.0"), teste("test_core_db.Sqlite.0"), teste("test_core_db.Postgres.0"),
                           teste("test_core_db.Postgres.1"), script_check])
    codigo, linhas = roda(resultados, lista)
    esperadas = [
        "6 test cases run (None 3, Sqlite 3); 2 failed, 2 skipped",
        "test-count: the report test_core_db.Postgres.1.xml cannot be read; its cases are not counted",
        "test-count: test_core_db.Postgres.0 left no report (it ended before writing it); its cases are not counted",
    ]
    if codigo != 1 or linhas != esperadas:
        erros.append(f"a report missing and one cut: got {codigo} {linhas}")

for e in erros:
    print(e)
sys.exit(1 if erros else 0)
