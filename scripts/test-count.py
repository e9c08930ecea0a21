#!/usr/bin/env python3
"""Counts the test cases run from the GoogleTest reports in a folder (one report per process):
cases run, failed and skipped, on each engine, and how many of them ran in a locale of their own
(the reports of <program>.<Engine>.<n>.<locale>).

    test-count.py [folder] [list]

'list' is CTest's list of the tests that ran (ctest --show-only=json-v1 with the run's own
arguments): each test process that was to write a report and left none (it crashed or was killed
before the end, or ended without writing it) is named, as is a report that cannot be read, and
the exit status is 1, since the cases of such a process are missing from the count."""
import collections
import json
import pathlib
import sys
import xml.etree.ElementTree as ET

pasta = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "test-results")
lista = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else None

OPCAO_RELATORIO = "--gtest_output=xml:"


def relatorios_esperados(lista):
    """(test name, report path) of every test of the list that writes a GoogleTest report."""
    esperados = []
    for teste in json.loads(lista.read_text(encoding="utf-8")).get("tests", []):
        for argumento in teste.get("command", []):
            if argumento.startswith(OPCAO_RELATORIO):
                esperados.append((teste["name"], pathlib.Path(argumento[len(OPCAO_RELATORIO):])))
    return esperados


por_motor = collections.Counter()
por_localidade = collections.Counter()
falhas = pulados = 0
problemas = []
for relatorio in sorted(pasta.glob("*.xml")):
    partes = relatorio.stem.split(".")   # <program>.<Engine>.<n>[.<locale>].xml
    motor = partes[1]
    localidade = partes[3] if len(partes) > 3 else None
    try:
        casos = list(ET.parse(relatorio).getroot().iter("testcase"))
    except ET.ParseError:
        problemas.append(f"test-count: the report {relatorio.name} cannot be read; its cases are not counted")
        continue
    for caso in casos:
        por_motor[motor] += 1
        if localidade:
            por_localidade[localidade] += 1
        if caso.find("failure") is not None:
            falhas += 1
        elif caso.find("skipped") is not None:
            pulados += 1
if lista is not None:
    for nome, caminho in relatorios_esperados(lista):
        if not caminho.exists():
            problemas.append(f"test-count: {nome} left no report (it ended before writing it); its cases are not counted")
total = sum(por_motor.values())
partes = ", ".join(f"{motor} {n:,}" for motor, n in sorted(por_motor.items()))
if por_localidade:
    partes += "; " + ", ".join(f"{n:,} of them in {local}" for local, n in sorted(por_localidade.items()))
print(f"{total:,} test cases run ({partes}); {falhas} failed, {pulados} skipped")
for problema in problemas:
    print(problema)
sys.exit(1 if problemas else 0)
