#!/usr/bin/env python3
"""Fails when two sources of one target define the same name for themselves.

The CI build compiles each target's sources in batches (a unity build, -DZQ_UNITY=ON): the
sources of a batch become one translation unit, where a constant, function, type or alias that two
sources each define at file level (in an unnamed namespace or not) is defined twice. Which sources
share a batch depends on the order of the files, so the check covers every pair of sources of a
target, not only today's batches. A name two sources need is defined once, in a header of their
folder, or each source gives its own a name of its own.

It reads the definitions at the start of a line (the project's style indents nothing at file
level inside its namespaces): const/constexpr objects, functions, struct/class/enum, using
aliases. Member definitions (Class::member) are left out.

Usage: unity-check.py   (from anywhere; reads the tree this script belongs to)
Exit status 1 when something is reported.
"""
import collections
import os
import re
import sys

# The targets: a library per folder (core/db apart from core), the test programs per folder,
# the tests that touch the database apart from the others.
PASTAS = ["platform", "core/db", "core", "masterdata", "stock", "picking", "shipping", "queries", "shell"]

DEFINICOES = [
    re.compile(r"^(?:static\s+)?(?:inline\s+)?(?:constexpr|const)\s+[\w:<>,\s\*&]+?\b(\w+)\s*(?:=|\(|\{|\[)"),
    re.compile(r"^(?:static\s+)?(?:inline\s+)?(?:[\w:<>,\*&]+\s+)+?(\w+)\s*\([^;]*\)\s*(?:const\s*)?(?:\{|$)"),
    re.compile(r"^(?:struct|class|enum(?:\s+class)?)\s+(\w+)\s*(?:\{|:|$|final)"),
    re.compile(r"^using\s+(\w+)\s*="),
]
IGNORADAS = ("//", "#", "}", "namespace", "return", "TEST", "using namespace", "extern", "template")


def nomes(caminho):
    achados = set()
    with open(caminho, encoding="utf-8", errors="replace") as f:
        for linha in f:
            if not linha.strip() or linha[0].isspace() or linha.startswith(IGNORADAS):
                continue
            cabeca = linha.split("(")[0].split("=")[0].split()
            if cabeca and "::" in cabeca[-1]:
                continue   # a member or a qualified name: defined once, elsewhere
            for definicao in DEFINICOES:
                m = definicao.match(linha)
                if m:
                    if m.group(1) not in ("main", "operator"):
                        achados.add(m.group(1))
                    break
    return achados


def alvos(raiz):
    grupos = collections.defaultdict(list)
    for pasta in PASTAS:
        base = os.path.join(raiz, pasta)
        for dirpath, dirnames, arquivos in os.walk(base):
            if pasta == "core" and os.path.relpath(dirpath, base).split(os.sep)[0] == "db":
                continue
            for nome in arquivos:
                if nome.endswith(".cpp"):
                    grupos["zq_" + pasta.replace("/", "_")].append(os.path.join(dirpath, nome))
    testes = os.path.join(raiz, "tests")
    for pasta in os.listdir(testes):
        base = os.path.join(testes, pasta)
        if not os.path.isdir(base):
            continue
        for nome in os.listdir(base):
            if nome.endswith("_test.cpp"):
                sufixo = "_db" if nome.endswith("_db_test.cpp") else ""
                grupos["test_" + pasta + sufixo].append(os.path.join(base, nome))
            elif pasta == "support" and nome.endswith(".cpp"):
                grupos["zq_testsupport"].append(os.path.join(base, nome))
    return grupos


def main():
    raiz = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    achados = []
    for alvo, fontes in sorted(alvos(raiz).items()):
        onde = collections.defaultdict(list)
        for fonte in sorted(fontes):
            for nome in nomes(fonte):
                onde[nome].append(os.path.relpath(fonte, raiz))
        for nome, lista in sorted(onde.items()):
            if len(lista) > 1:
                achados.append(f"{alvo}: {nome} defined in {', '.join(lista)}")
    for a in achados:
        print(a)
    if achados:
        print(f"unity-check: {len(achados)} name(s) defined by more than one source of a target", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
