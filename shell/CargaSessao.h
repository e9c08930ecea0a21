#pragma once
// What both start paths do once the user is identified: the context load, the version stamp
// in DOCNUMERO and (in core) the release of the user's stale item locks.

#include "platform/Dao.h"

#include <QString>
#include <QStringList>

namespace zq {

inline const QString TextoVerifiqueParametros = QStringLiteral("Verifique parâmetros de conexão e permissão de acesso.");
inline const QString ContextoCargaSessao = QStringLiteral("Erro verificando permissão de acesso/parâmetros de ambiente");

// The version text: major, ".", minor, " Rev. ", revision ("1.6 Rev. 4").
QString TextoVersao(int maior, int menor, int revisao);
QString TextoVersao();   // of this build

// True when GRLAMATR holds the user, active (AMATR_STS_ATIVA 'S'), with exactly this code,
// case included, as the login accepts it. Throws dao::DaoError.
bool UsuarioAtivo(const QString &matricula);

// The company access of a user: PERMISSAOZ joined with VIEWEMPUNIDS for the company and the
// user, with the columns CODIGO, NOME, NOMEABREV, TIPOEMPRESA and CODIGOEMPRESA; a company with
// several units gives several rows. Throws dao::DaoError.
dao::Recordset LeAcessoEmpresa(const QString &empresa, const QString &matricula);

// The company's part of the login context (name, short name trimmed, own type and code) from the
// current row of that read.
void AplicaEmpresa(const dao::Recordset &acesso);

// Context load of a start by another module, for EmpresaLogada and MatriculaUsuario.
// False when the program must end: a user who is not active in GRLAMATR, or no company access,
// gives "Verifique parâmetros de conexão e permissão de acesso."; a database error gives the
// error box with its context text.
bool CarregaSessao();

// The part of the context load that the login repeats after its own checks: the print
// folder, the grants flag, the window arrangement and AjusteResolucao. Throws dao::DaoError.
void CarregaParametrosSessao();

// On PostgreSQL, the statistics of the tables the program's postings grow (TabelasQueCrescem,
// core/db/Estatisticas.h) that have none yet or grew well past their last analysis (a database
// loaded a while ago, before autovacuum came round, or where it is off):
// the planner's guesses without them turn reads of a few rows into minutes. Once the user is
// identified, on the session's connection; every failure is passed over.
void AtualizaEstatisticasPrograma(dao::Database &banco);

// The version stamp of the application in DOCNUMERO for EmpresaLogada; every failure is
// passed over (a failed write is rolled back).
void RegistraVersao(const QString &codigoAplicacao);

}   // namespace zq
