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
aliases. Member definitions (Class::member) are left out. A name counts within its named
namespace: zq::cep::Tabela and zq::empresas::Tabela do not meet, while the unnamed namespaces of
two sources, in one named namespace, become one.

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


ABRE_NAMESPACE = re.compile(r"^(?:inline\s+)?namespace\s*([\w:]*)\s*\{")
LITERAIS = re.compile(r"\"(?:\\.|[^\"\\])*\"|'(?:\\.|[^'\\])*'")


def chaves(linha, em_comentario):
    """The braces of a line outside literals and comments: (opened - closed, still in a /* */)."""
    texto = LITERAIS.sub("", linha)
    saldo = 0
    i = 0
    while i < len(texto):
        if em_comentario:
            fim = texto.find("*/", i)
            if fim < 0:
                break
            em_comentario = False
            i = fim + 2
        elif texto.startswith("//", i):
            break
        elif texto.startswith("/*", i):
            em_comentario = True
            i += 2
        else:
            saldo += {"{": 1, "}": -1}.get(texto[i], 0)
            i += 1
    return saldo, em_comentario


def nomes(caminho):
    """The file-level names a source defines, each as (named namespace, name)."""
    achados = set()
    pilha = []   # the open namespaces: (depth inside, name; "" for an unnamed one)
    profundidade = 0
    em_comentario = False
    with open(caminho, encoding="utf-8", errors="replace") as f:
        for linha in f:
            no_nivel = profundidade == (pilha[-1][0] if pilha else 0)
            abre = ABRE_NAMESPACE.match(linha)
            saldo, em_comentario_depois = chaves(linha, em_comentario)
            if abre and not em_comentario:
                pilha.append((profundidade + 1, abre.group(1)))
            elif no_nivel and not em_comentario and linha.strip() and not linha[0].isspace() \
                    and not linha.startswith(IGNORADAS):
                cabeca = linha.split("(")[0].split("=")[0].split()
                if not (cabeca and "::" in cabeca[-1]):   # a member or a qualified name: defined elsewhere
                    for definicao in DEFINICOES:
                        m = definicao.match(linha)
                        if m:
                            if m.group(1) not in ("main", "operator"):
                                espaco = "::".join(n for _, n in pilha if n)
                                achados.add((espaco, m.group(1)))
                            break
            em_comentario = em_comentario_depois
            profundidade += saldo
            while pilha and profundidade < pilha[-1][0]:
                pilha.pop()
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
            for espaco, nome in nomes(fonte):
                onde[(espaco, nome)].append(os.path.relpath(fonte, raiz))
        for (espaco, nome), lista in sorted(onde.items()):
            if len(lista) > 1:
                qualificado = f"{espaco}::{nome}" if espaco else nome
                achados.append(f"{alvo}: {qualificado} defined in {', '.join(lista)}")
    for a in achados:
        print(a)
    if achados:
        print(f"unity-check: {len(achados)} name(s) defined by more than one source of a target", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
