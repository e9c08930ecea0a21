#pragma once
// Access data of the shell's database tests: two companies with a unit each, users with their
// passwords and company access, item locks, and connection files to the test database.

#include "Estoque.h"
#include "TestDb.h"

#include "shell/ArquivoConexao.h"

#include "zq_version.h"

#include <QDir>
#include <QStringList>

namespace zq::test {

// Companies 01 "ARMAZENS REUNIDOS LTDA" (short name "  ARMAZEM  ") and 02 "FILIAL NORTE", both
// of own-company type O, each with its unit 01.
inline void insereEmpresas(const TestDatabase &tdb, dao::Database &db)
{
    tdb.runSql(db, QStringLiteral(
        "INSERT INTO EMPRESA (CODIGO, NOME, NOMEABREV, TIPOEMPRESA, CODIGOEMPRESA) "
        "VALUES ('01', 'ARMAZENS REUNIDOS LTDA', '  ARMAZEM  ', 'O', '00001');\n"
        "INSERT INTO EMPRESA (CODIGO, NOME, NOMEABREV, TIPOEMPRESA, CODIGOEMPRESA) "
        "VALUES ('02', 'FILIAL NORTE', 'NORTE', 'O', '00002');\n"
        "INSERT INTO UNIDADE (CODIGOEMP, CODIGO, NOME) VALUES ('01', '01      ', 'MATRIZ');\n"
        "INSERT INTO UNIDADE (CODIGOEMP, CODIGO, NOME) VALUES ('02', '01      ', 'NORTE');\n"));
}

// A user: its code, the scrambled password and the renewal as SQL literals (or NULL), the
// active flag and the companies it may enter.
inline void insereUsuario(const TestDatabase &tdb, dao::Database &db, const char *codigo, const char *senha,
                          const char *renova, const char *ativo, const QStringList &empresas)
{
    const QString m = QString::fromLatin1(codigo).leftJustified(15, QLatin1Char(' '));
    tdb.runSql(db, QStringLiteral("INSERT INTO GRLAMATR (AMATR_MATRICULA, AMATR_NOME, AMATR_SENHA, AMATR_RENOVA, "
                                  "AMATR_STS_ATIVA) VALUES ('%1', '%2', %3, %4, '%5');")
                       .arg(m, QString::fromLatin1(codigo), QString::fromLatin1(senha), QString::fromLatin1(renova),
                            QString::fromLatin1(ativo)));
    for (const QString &e : empresas)
        tdb.runSql(db, QStringLiteral("INSERT INTO PERMISSAOZ (CODIGOEMP, MATRICULA) VALUES ('%1', '%2');").arg(e, m));
}

// A connection file in 'pasta' with the test database's server kind, the connect string given
// and the decimal separator ".".
inline void escreveConexao(const TestDatabase &tdb, const QString &pasta, const QString &nome, const QString &conexao)
{
    ValoresConexao v;
    v.servidor = tdb.serverKind();
    v.conexao = conexao;
    v.separador = QStringLiteral(".");
    GravaArquivoConexao(QDir(pasta).filePath(nome), v);
}

}   // namespace zq::test

// The product's name as the start and the login show it.
inline const QString Produto = QString::fromUtf8(ZQ_PRODUCT_NAME);
