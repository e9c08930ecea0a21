#!/usr/bin/env python3
"""Fails when a folder includes a header of a folder above it.

Dependencies run one way: platform <- core <- masterdata, stock <- picking <- shipping <- queries
<- shell. A source or header of a folder may include its own folder's headers and those of the
folders it stands on (generated Designer headers "ui_*.h" are its own); anything else is an
include upward (or sideways) and is reported.

Usage: include-check.py   (from anywhere; reads the tree this script belongs to)
Exit status 1 when something is reported.
"""
import os
import re
import sys

BASE = {"platform": set(), "core": {"platform"}, "masterdata": {"core", "platform"},
        "stock": {"core", "platform"}, "picking": {"stock", "core", "platform"},
        "shipping": {"picking", "stock", "core", "platform"},
        "queries": {"shipping", "picking", "stock", "core", "platform"},
        "shell": {"queries", "shipping", "picking", "stock", "masterdata", "core", "platform"}}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def main():
    raiz = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    achados = []
    for pasta, permitidas in BASE.items():
        for dirpath, _, arquivos in os.walk(os.path.join(raiz, pasta)):
            for nome in arquivos:
                if not nome.endswith((".h", ".cpp")):
                    continue
                caminho = os.path.join(dirpath, nome)
                with open(caminho, encoding="utf-8") as f:
                    for n, linha in enumerate(f, 1):
                        m = INCLUDE.match(linha)
                        if not m:
                            continue
                        alvo = m.group(1).split("/")[0]
                        if alvo not in BASE or alvo == pasta or alvo in permitidas:
                            continue
                        achados.append(f"{os.path.relpath(caminho, raiz)}:{n}: {pasta} inclui {m.group(1)} ({alvo} não está abaixo de {pasta})")
    for a in achados:
        print(a)
    return 1 if achados else 0


if __name__ == "__main__":
    sys.exit(main())
