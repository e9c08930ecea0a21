#!/usr/bin/env python3
"""Flags SQL text built by concatenating a typed or passed-in value.

A statement (the lines up to the next ";", "{" or "}") is SQL when one of its string literals
holds an SQL keyword (SELECT, WHERE, AND, SET, VALUES, LIKE ...). In such a statement, after the
arguments of every literal builder and of the statement builder's values are taken out, what is
left must not read a widget's text (text(), currentText(), toPlainText()) nor name a QString
parameter of the enclosing function (or lambda): those are values, and values reach SQL only
through the builders (core/db/SqlLiterais.h, core/db/Conversoes.h, core/db/Comando.h). The
argument of a builder's `.sql(...)` is no value either: it is the server kind the statement is
written for (it picks the literal forms and never enters the text).

A line flagged wrongly (e.g. a parameter that is itself SQL written by the calling code) is
marked in place with a comment holding "sql-check: safe" and a few words saying why.

Usage: sql-check.py [files or folders ...]   (default: core shell and the subsystem folders)
Exit status 1 when something is flagged.
"""
import os
import re
import sys

PASTAS = ["core", "shell", "masterdata", "stock", "picking", "shipping", "queries"]
# The builders themselves join their (checked) arguments into SQL by design.
CONFIAVEIS = {os.path.join("core", "db", "SqlLiterais.cpp"), os.path.join("core", "db", "Comando.cpp"),
              os.path.join("core", "db", "Conversoes.cpp"), os.path.join("core", "db", "FaixasSQL.cpp")}
MARCA = "sql-check: safe"

LITERAL = re.compile(r'"(?:[^"\\\n]|\\.)*"')
PALAVRA_SQL = re.compile(r"\b(SELECT|INSERT|UPDATE|DELETE|WHERE|AND|OR|SET|VALUES|LIKE|FROM|IN|ORDER BY|GROUP BY|HAVING)\b")
# Calls whose arguments are values made safe: the literal builders, the number builders, the
# statement builder's values and LIKE forms.
CONSTRUTORES = (
    r"TextoSQL|NumeroCodigoSQL|LivreSQL|DataSQL|DataHoraSQL|DataHoraMilSQL|DataComoTextoSQL|"
    r"PreencheTexto|PreencheNumero|TiraAspas|NumeroSQL\w*|QuantidadeSQL\w*|LikeLiteralSQL|SomaSQL|"
    r"Texto|TextoLivre|Codigo|Numero|Inteiro|Data|DataHora|Valor::Nulo|Prefixo|Contem|Padrao|"
    # the look-ups' code compared as it comes (core/lookups/Consultas.cpp)
    r"ValorComoVem")
CHAMADA = re.compile(r"\b(?:" + CONSTRUTORES + r")\s*[({]"
                     # the server kind a statement, a condition or a value is written for
                     r"|\.\s*sql\s*\(")
TEXTO_DE_CONTROLE = re.compile(r"\b(?:currentText|toPlainText|text)\s*\(\s*\)")
PARAMETRO = re.compile(r"\bQString\s*&?\s*(\w+)\s*(?:[,)=]|$)")
INICIO_FUNCAO = re.compile(r"^[A-Za-z_][\w:<>,\s\*&~]*\([^;]*$")
PARAMS_LAMBDA = re.compile(r"\]\s*\(([^)]*)\)")
# A condition line of its own ("if (...)" without braces) ends a statement too.
CONTROLE = re.compile(r"^\s*(?:\}\s*)?(?:if|else if|for|while|else)\b.*[)e]$")


def sem_comentario(linha):
    # Drops a // comment that is not inside a string literal.
    fora = LITERAL.sub(lambda m: "\0" * len(m.group(0)), linha)
    i = fora.find("//")
    return linha if i < 0 else linha[:i]


def tira_chamadas(texto):
    """Blanks the argument lists of the builder calls (newlines kept, so lines still match)."""
    saida = list(texto)
    for m in CHAMADA.finditer(texto):
        abre = m.end() - 1
        fecha_com = ")" if texto[abre] == "(" else "}"
        nivel = 0
        j = abre
        while j < len(texto):
            c = texto[j]
            if c in "({":
                nivel += 1
            elif c in ")}":
                nivel -= 1
                if nivel == 0:
                    break
            j += 1
        for k in range(abre + 1, min(j, len(texto))):
            if saida[k] != "\n":
                saida[k] = " "
        del fecha_com
    return "".join(saida)


def confere(caminho, nome_mostrado=None):
    achados = []
    try:
        with open(caminho, encoding="utf-8") as f:
            linhas = f.read().split("\n")
    except (OSError, UnicodeDecodeError):
        return achados
    parametros = set()
    assinatura = None
    instrucao = []   # (número, texto)
    for n, bruta in enumerate(linhas, 1):
        linha = sem_comentario(bruta)
        # A function definition at the left margin starts a new set of parameters.
        if assinatura is not None:
            assinatura += " " + linha
            if "{" in linha or ";" in linha:
                if "{" in linha:
                    parametros = set(PARAMETRO.findall(assinatura.replace(",", ",\n").replace(")", ")\n")))
                assinatura = None
        elif INICIO_FUNCAO.match(linha) and not linha.startswith(("return", "if", "for", "while", "switch")):
            assinatura = linha
            if "{" in linha:
                parametros = set(PARAMETRO.findall(linha.replace(",", ",\n").replace(")", ")\n")))
                assinatura = None
        for m in PARAMS_LAMBDA.finditer(linha):
            parametros |= set(PARAMETRO.findall(m.group(1).replace(",", ",\n") + "\n"))
        instrucao.append((n, bruta, linha))
        s = linha.rstrip()
        if s.endswith((";", "{", "}")) or not s or CONTROLE.match(s):
            achados += confere_instrucao(instrucao, parametros, nome_mostrado or caminho)
            instrucao = []
    achados += confere_instrucao(instrucao, parametros, nome_mostrado or caminho)
    return achados


def confere_instrucao(instrucao, parametros, nome):
    if not instrucao:
        return []
    if not any(PALAVRA_SQL.search(lit) for _, _, l in instrucao for lit in LITERAL.findall(l)):
        return []
    texto = tira_chamadas("\n".join(l for _, _, l in instrucao))
    achados = []
    for (n, bruta, _), resto in zip(instrucao, texto.split("\n")):
        if MARCA in bruta:
            continue
        resto = LITERAL.sub('""', resto)
        motivo = None
        if TEXTO_DE_CONTROLE.search(resto):
            motivo = "texto de um controle"
        else:
            for p in sorted(parametros):
                if re.search(r"(?<![\w.>])" + re.escape(p) + r"\b(?!\s*\()", resto):
                    motivo = "parâmetro " + p
                    break
        if motivo:
            achados.append("%s:%d: SQL concatenado com %s sem um construtor de literais: %s"
                           % (nome, n, motivo, bruta.strip()))
    return achados


def arquivos(alvos, raiz):
    for alvo in alvos:
        caminho = alvo if os.path.isabs(alvo) else os.path.join(raiz, alvo)
        if os.path.isfile(caminho):
            yield caminho
        elif os.path.isdir(caminho):
            for base, _, nomes in os.walk(caminho):
                for nome in sorted(nomes):
                    if nome.endswith((".cpp", ".h")):
                        yield os.path.join(base, nome)


def main(args):
    raiz = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    alvos = args or PASTAS
    achados = []
    for caminho in arquivos(alvos, raiz):
        relativo = os.path.relpath(caminho, raiz)
        if not args and relativo in CONFIAVEIS:
            continue
        achados += confere(caminho, relativo)
    for a in achados:
        print(a)
    return 1 if achados else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
