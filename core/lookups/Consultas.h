#pragma once
// The small facts that many windows read from the shared database: partner and unit names,
// the base unit, the own company's state, user names, the chart of accounts, status codes,
// code tables, applications, the next service number, an order's delivery address and the
// user's right to keep partners of a type.
//
// Each look-up reads through the login context's open database with one snapshot, takes the
// first row and answers a fixed value when nothing is found. Every caller value enters the
// statement through the statement builder (core/db/Comando.h): apostrophes blanked, and a code
// looked up by its beginning is literal text ('%' and '_' match themselves). A failed read is
// never answered as "none": its error goes on to the caller's guard, which shows the standard
// error box once, with a context text naming what was being read where the look-up has one.

#include "core/db/Sessao.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>


namespace zq {

// Short (AEMPR_NOME_ABREV) or, with option "R", legal name (AEMPR_RAZAO_SOCIAL) of a partner,
// trimmed. Option "AC" looks the partner up by the beginning of its CNPJ ("0" and the code, as
// literal text) instead of its code.
// Empty when there is none.
QString ObtemNomeEmpresa(const QString &pTipo, const QString &pCodigo, const QString &pOpcao);

// Whether the company has the unit.
bool ExisteUnidade(const QString &pEmpresa, const QString &pUnidade);

// Unit of the suite's base application (8 characters); empty, after a message, when the
// parameter row is missing.
QString ObtemUnidadeBase();
// The same unit; 8 blanks when the parameter row is missing.
QString ObtemUnidadePadrao();

// Name (or, with option "A", short name) of a unit; 50 (or 20) blanks when there is none.
QString ObtemNomeUnidade(const QString &pEmpresa, const QString &pUnidade, const QString &pOpcao);

// State (UF) of the logged company's own partner row; 2 blanks when there is none.
QString ObtemUFEmpresa();

// Name of a user; 80 blanks when there is none.
QString ObtemNomeUsuario(const QString &pMatricula);

// Current chart of accounts of the logged company (3 characters); 3 blanks when there is none.
QString ObtemPlanoAtual();

// Description of a ledger account; 50 blanks when there is none.
QString ObtemDescConta(const QString &pEmpresa, const QString &pPlano, const QString &pConta);

// Whether a partner status means inactive.
bool StatusInativo(const QString &pStatus);

// Description (option "N") or short description of a code-table entry: table "STEM" reads the
// status codes, any other table the general code tables. One blank when there is none.
QString ObtemDescTabela(const QString &pTabela, const QString &pCodigo, const QString &pOpcao);

// Closing date ("YYYYMMDD") of a closed application, or "FALSE".
QString AplicacaoEncerrada(const QString &pAplicacao);

// Description (option "N", 80 blanks when none) or short description (20 blanks) of an
// application.
QString ObtemDescAplicacao(const QString &pAplicacao, const QString &pOpcao);

// Whether the application exists (with the caller's extra condition on GRLAAPLC) and has a row
// for the company (with the caller's extra condition on GRLAAPDT). The extra conditions run as
// they are given: SQL written by the calling code, beginning with " AND" or empty, every value
// inside them built by the literal builders (core/db/SqlLiterais.h, core/db/Conversoes.h) or the
// statement builder (core/db/Comando.h); a typed value is never concatenated into them.
bool ExisteAplicacao(const QString &pAplicacao, const QString &pFiltroAplicacao, const QString &pEmpresa,
                     const QString &pFiltroDetalhe);

// Fills the login context's EnderecoEntrega with the partner's alternative address pEndereco,
// or with its main address when pEndereco is "00" or that address does not exist. True when an
// address was found; the fields stay empty otherwise.
bool ObtemEnderecoEntrega(const QString &pTipoCliente, const QString &pCliente, const QString &pEndereco);

// The two look-ups above for many keys at once, for a consult that names many partners: one
// statement per chunk of codes (a list of codes on the table's key) instead of one per key. Each
// answers what the single look-up answers for each key given.
inline constexpr int CodigosPorLeitura = 400;
// The names by code as given (option "R" or the short name; not "AC"): only the codes whose
// look-up would not be empty are in the answer.
QHash<QString, QString> ObtemNomesEmpresas(const QString &pTipo, const QStringList &pCodigos, const QString &pOpcao,
                                           int pPorLeitura = CodigosPorLeitura);
// The delivery address of each (client, address number) of the type: only those found are in
// the answer; the login context's EnderecoEntrega is left alone.
QHash<QPair<QString, QString>, EnderecoEntregaT> ObtemEnderecosEntrega(const QString &pTipoCliente,
                                                                       const QList<QPair<QString, QString>> &pPedidos,
                                                                       int pPorLeitura = CodigosPorLeitura);

// The statements the company-name and delivery-address look-ups (single and batched) have run
// since the program started: what a consult spends on them, for tests and measurements.
long LeiturasDeEmpresas();

// Whether the user may keep partners of the type letter (C, F for depositors, R, T, O).
// Any other letter is not permitted.
bool PermiteTipoEmpresa(const QString &pMatricula, const QString &pTipo);


}   // namespace zq
