#!/usr/bin/env python3
"""Counts the test cases run from the GoogleTest reports in a folder (one report per process):
cases run, failed and skipped, on each engine."""
import collections
import pathlib
import sys
import xml.etree.ElementTree as ET

pasta = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "test-results")
por_motor = collections.Counter()
falhas = pulados = 0
for relatorio in sorted(pasta.glob("*.xml")):
    motor = relatorio.stem.split(".")[1]   # <program>.<Engine>.<n>.xml
    for caso in ET.parse(relatorio).getroot().iter("testcase"):
        por_motor[motor] += 1
        if caso.find("failure") is not None:
            falhas += 1
        elif caso.find("skipped") is not None:
            pulados += 1
total = sum(por_motor.values())
partes = ", ".join(f"{motor} {n:,}" for motor, n in sorted(por_motor.items()))
print(f"{total:,} test cases run ({partes}); {falhas} failed, {pulados} skipped")
