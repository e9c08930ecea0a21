#!/usr/bin/env python3
"""The unity check's reading of a source: a name counts within its named namespace (the unnamed
namespace inside it included), braces in literals and comments do not move the nesting, and what
a function or class holds is not at file level."""
import importlib.util
import os
import sys
import tempfile

aqui = os.path.dirname(os.path.abspath(__file__))
raiz = os.path.dirname(os.path.dirname(aqui))
spec = importlib.util.spec_from_file_location("unity_check", os.path.join(raiz, "scripts", "unity-check.py"))
uc = importlib.util.module_from_spec(spec)
spec.loader.exec_module(uc)

FONTE = """#include "x.h"

namespace zq::cep {

namespace {

const QString Tabela = QStringLiteral("CEP {");
/* a brace { in a comment */
int conta(int n)
{
    const char *c = "}";
    return n;
}

}   // namespace

QString LeituraGrade(const QString &p)
{
    return p;
}

}   // namespace zq::cep

namespace zq {
namespace {
struct Linha {
int dentro = 0;
};
}   // namespace
}   // namespace zq

static int solta(int n) { return n; }
"""

esperado = {("zq::cep", "Tabela"), ("zq::cep", "conta"), ("zq::cep", "LeituraGrade"), ("zq", "Linha"), ("", "solta")}
with tempfile.NamedTemporaryFile("w", suffix=".cpp", delete=False, encoding="utf-8") as f:
    f.write(FONTE)
try:
    achados = uc.nomes(f.name)
finally:
    os.unlink(f.name)
if achados != esperado:
    print("expected %s\ngot      %s" % (sorted(esperado), sorted(achados)))
    sys.exit(1)
