// A connection file names its database in every form the driver manager takes: a data source of
// odbc.ini (with "ODBC;" in front or not, or by its bare name), a file data source, a driver
// named directly, a path that holds ".dsn"; and a SQLite database wherever it lies. The test
// writes an ODBC configuration of its own, whose driver entries have names of their own.

#include "ProcessoFilho.h"
#include "TestDb.h"

#include "platform/Dao.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <odbcinst.h>
#include <grp.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <vector>

using namespace zq;
using namespace zq::dao;

namespace {

// The library an installed driver entry names.
QString bibliotecaDe(const char *driver)
{
    char valor[1024] = {0};
    SQLGetPrivateProfileString(driver, "Driver", "", valor, int(sizeof valor), "odbcinst.ini");
    return QString::fromUtf8(valor);
}

void escreve(const QString &caminho, const QString &texto)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << caminho.toStdString();
    f.write(texto.toUtf8());
}

// The variable that hands the process run by the test the folder of its ODBC configuration.
constexpr const char *PastaFontes = "ZQ_TESTE_FONTES_ODBC";

// The test's own ODBC configuration: the system's two driver entries the suite names, and the
// same drivers under names that say nothing of their engine ("Armazem", "PG15"); the data sources
// go in its odbc.ini. The driver manager reads where the configuration lies once per process, so
// the cases run in a process of their own started with it (FontesDadosNoProcesso below); in this
// one they are skipped.
TEST(FontesDados, EveryFormOpensInAProcessWithAConfigurationOfTheTestsOwn)
{
    if (qEnvironmentVariableIsSet(PastaFontes))
        GTEST_SKIP() << "the process started by this test";
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString sqlite = bibliotecaDe("SQLite3");
    const QString postgres = bibliotecaDe("PostgreSQL Unicode");
    ASSERT_FALSE(sqlite.isEmpty());
    ASSERT_FALSE(postgres.isEmpty());
    escreve(pasta.filePath(QStringLiteral("odbcinst.ini")),
            QStringLiteral("[SQLite3]\nDriver=%1\n[PostgreSQL Unicode]\nDriver=%2\n[Armazem]\nDriver=%1\n[PG15]\nDriver=%2\n")
                .arg(sqlite, postgres));
    escreve(pasta.filePath(QStringLiteral("odbc.ini")), QString());

    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QString::fromLatin1(PastaFontes), pasta.path());
    ambiente.insert(QStringLiteral("ODBCSYSINI"), pasta.path());
    ambiente.insert(QStringLiteral("ODBCINI"), pasta.filePath(QStringLiteral("odbc.ini")));
    const test::ProcessoFilho filho = test::RodaNoProcesso(QStringLiteral("FontesDadosNoProcesso.*"), ambiente, 300000);
    EXPECT_TRUE(filho.passou()) << filho.saida.toStdString();
}

// The cases, in the process started above: the configuration's folder comes in its environment.
class FontesDadosNoProcesso : public test::DbTest
{
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet(PastaFontes))
            GTEST_SKIP() << "run by FontesDados.EveryFormOpensInAProcessWithAConfigurationOfTheTestsOwn";
        DbTest::SetUp();
        pasta = qEnvironmentVariable(PastaFontes);
        tdb->runSql(*db, QStringLiteral("CREATE TABLE T_FONTE (ID CHAR(5) NOT NULL PRIMARY KEY);\n"
                                        "INSERT INTO T_FONTE (ID) VALUES ('F1');\n"));
    }

    // A keyword's value in the suite's connect string.
    QString daSuite(const char *chave) const
    {
        return QRegularExpression(QStringLiteral("(?i)%1=([^;]*);").arg(QLatin1String(chave))).match(tdb->connectString()).captured(1);
    }
    // The keywords that reach the test's database, for a data source (odbc.ini's names) or a
    // connect string (the driver's own).
    QString fonte(const QString &nome, const QString &driver) const
    {
        if (tdb->engine() == test::TestEngine::Sqlite)
            return QStringLiteral("[%1]\nDriver=%2\nDatabase=%3\n").arg(nome, driver, daSuite("Database"));
        return QStringLiteral("[%1]\nDriver=%2\nServername=%3\nPort=%4\nDatabase=%5\nUsername=%6\n")
            .arg(nome, driver, daSuite("SERVER"), daSuite("PORT"), daSuite("DATABASE"), daSuite("UID"));
    }

    // A file of the configuration's folder.
    QString emPasta(const QString &nome) const { return QDir(pasta).filePath(nome); }

    QString pasta;
};

QStringList idsDaFonte(Database &conexao)
{
    QStringList ids;
    for (Recordset rs = conexao.openRecordset(QStringLiteral("SELECT ID FROM T_FONTE ORDER BY ID")); !rs.eof(); rs.moveNext())
        ids << rs.text(0).trimmed();
    return ids;
}

}   // namespace

// Every form of naming the database opens it as written, on both engines, with what the program
// adds decided by the driver (its library), whatever its entry or data source is called.
TEST_F(FontesDadosNoProcesso, EveryFormTheDriverManagerTakesOpensAsWritten)
{
    const bool sqlite = tdb->engine() == test::TestEngine::Sqlite;
    const QString driver = sqlite ? QStringLiteral("Armazem") : QStringLiteral("PG15");
    // A folder whose name holds ".dsn", the test's own database inside (SQLite); a value
    // holding it for the server (PostgreSQL: the session's application name).
    const QString comDsn = emPasta(QStringLiteral("dados.dsn"));
    if (sqlite) {
        ASSERT_TRUE(QFile::link(QFileInfo(daSuite("Database")).absolutePath(), comDsn));
    }
    const QString caminhoDsn = comDsn + QStringLiteral("/zq.db");
    const QString valorDsn = sqlite ? QStringLiteral("Database=%1;").arg(caminhoDsn) : QStringLiteral("pqopt={application_name=zq.dsn};");
    escreve(emPasta(QStringLiteral("odbc.ini")), fonte(QStringLiteral("zqfonte"), driver));
    const QString arquivo = emPasta(QStringLiteral("fonte.dsn"));
    escreve(arquivo, QStringLiteral("[ODBC]\n") + fonte(QStringLiteral("x"), driver).section(QLatin1Char('\n'), 1)
                                                      .replace(QStringLiteral("Servername="), QStringLiteral("SERVER="))
                                                      .replace(QStringLiteral("Username="), QStringLiteral("UID=")));
    const QString direto = QString(tdb->connectString())
                               .replace(QRegularExpression(QStringLiteral("DRIVER=(\\{[^}]*\\}|[^;]*);")),
                                        QStringLiteral("DRIVER={%1};").arg(driver));

    struct Caso {
        const char *nome;
        QString conexao;
        bool valorDsn = false;   // the string carries the value holding ".dsn"
    };
    const std::vector<Caso> casos = {
        {"ODBC;DSN= with a user and a password", QStringLiteral("ODBC;DSN=zqfonte;UID=%1;PWD=x;").arg(daSuite("UID"))},
        {"DSN= alone", QStringLiteral("DSN=zqfonte;")},
        {"dsn= in lower case, not ended by ';'", QStringLiteral("dsn=zqfonte")},
        {"ODBC; and the bare name", QStringLiteral("ODBC;zqfonte")},
        {"the bare name", QStringLiteral("zqfonte")},
        {"a keyword before DSN=", QStringLiteral("UID=%1;DSN=zqfonte;").arg(daSuite("UID"))},
        {"FILEDSN=", QStringLiteral("FILEDSN=%1").arg(arquivo)},
        {"ODBC;FILEDSN= with a keyword of its own", QStringLiteral("ODBC;FILEDSN=%1;UID=%2;").arg(arquivo, daSuite("UID"))},
        {"DRIVER= under a name of its own", direto},
        {"DRIVER= with a value holding .dsn", direto + valorDsn, true},
        {"DSN= with a value holding .dsn", QStringLiteral("DSN=zqfonte;") + valorDsn, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        std::unique_ptr<Database> estacao;
        ASSERT_NO_THROW(estacao = Database::open(c.conexao)) << c.conexao.toStdString();
        EXPECT_EQ(estacao->engine(), db->engine());
        EXPECT_EQ(idsDaFonte(*estacao), QStringList{QStringLiteral("F1")});
        if (!sqlite && c.valorDsn) {
            EXPECT_EQ(estacao->openRecordset(QStringLiteral("SHOW application_name")).text(0).trimmed(), QStringLiteral("zq.dsn"));
        }
        // The program's additions come from the driver's library, not from the names.
        const ConnectPlan plano = planConnection(c.conexao, 700, 30, dataSourceOf(c.conexao));
        EXPECT_EQ(plano.liveFirst, !sqlite) << plano.driverManager.toStdString();
        if (sqlite) {
            EXPECT_TRUE(plano.driverManager.contains(QStringLiteral("Timeout=%1;").arg(sqliteTimeoutFor(700))))
                << plano.driverManager.toStdString();
        }
        // A clean-up kept by the station runs (on SQLite on a side connection of its own).
        db->execute(QStringLiteral("INSERT INTO T_FONTE (ID) VALUES ('L1')"));
        const Database::CleanupHandle limpeza = estacao->keepCleanup(QStringLiteral("DELETE FROM T_FONTE WHERE ID = 'L1'"));
        limpeza.due();
        EXPECT_EQ(idsDaFonte(*estacao), QStringList{QStringLiteral("F1")});
        EXPECT_FALSE(limpeza.kept());
    }
}

// A SQLite data source whose name says nothing of SQLite waits for another station's writer for
// the lock time-out, no longer (the driver's own wait is 100 s, and it tries a refused statement
// twice); one that sets its own Timeout keeps it.
TEST_F(FontesDadosNoProcesso, ASqliteDataSourceOfAnyNameKeepsTheLockTimeOut)
{
    if (tdb->engine() != test::TestEngine::Sqlite)
        GTEST_SKIP() << "the driver's busy loop is SQLite's";
    escreve(emPasta(QStringLiteral("odbc.ini")),
            fonte(QStringLiteral("armazem"), QStringLiteral("Armazem")) + fonte(QStringLiteral("proprio"), QStringLiteral("Armazem"))
                + QStringLiteral("Timeout=1234\n"));
    EXPECT_FALSE(planConnection(QStringLiteral("proprio"), 700, 30, dataSourceOf(QStringLiteral("proprio")))
                     .driverManager.contains(QStringLiteral("Timeout=")))
        << "the data source's own Timeout is the user's";

    Database::Options opcoes;
    opcoes.lockTimeoutMs = 1000;
    const std::unique_ptr<Database> estacao = Database::open(QStringLiteral("ODBC;DSN=armazem;"), opcoes);
    Transaction segura(*db);
    db->execute(QStringLiteral("UPDATE T_FONTE SET ID = 'F2' WHERE ID = 'F1'"));
    QElapsedTimer relogio;
    relogio.start();
    try {
        estacao->execute(QStringLiteral("INSERT INTO T_FONTE (ID) VALUES ('E1')"));
        FAIL() << "expected the other station's lock";
    } catch (const DaoError &e) {
        EXPECT_TRUE(e.isLocked()) << e.descricao().toStdString();
    }
    EXPECT_GE(relogio.elapsed(), opcoes.lockTimeoutMs) << "refused before the bound";
    EXPECT_LT(relogio.elapsed(), opcoes.lockTimeoutMs * 3 / 2) << "waited beyond the bound";
}

// A SQLite database in a folder whose name holds accents and spaces (a Brazilian desktop's own)
// opens, reads and writes the file at that very path, named directly or through a data source.
TEST_F(FontesDadosNoProcesso, ASqliteDatabaseOpensWhereverItLies)
{
    if (tdb->engine() != test::TestEngine::Sqlite)
        GTEST_SKIP() << "a PostgreSQL database is named by the server, not by a path";
    const QString pastaAcentos = emPasta(QStringLiteral("Área de Trabalho/ZQ Logística/ÁÁ joão"));
    ASSERT_TRUE(QDir().mkpath(pastaAcentos));
    const QString arquivo = pastaAcentos + QStringLiteral("/zq.db");
    escreve(emPasta(QStringLiteral("odbc.ini")), QStringLiteral("[acentos]\nDriver=Armazem\nDatabase=%1\n").arg(arquivo));

    {
        test::CriaBancoSqliteVazio(arquivo);
        const std::unique_ptr<Database> criada = Database::open(QStringLiteral("DRIVER=SQLite3;Database=%1;").arg(arquivo));
        tdb->runSql(*criada, QStringLiteral("CREATE TABLE T_FONTE (ID CHAR(5) NOT NULL PRIMARY KEY);\n"
                                            "INSERT INTO T_FONTE (ID) VALUES ('A1');\n"));
    }
    EXPECT_TRUE(QFile::exists(arquivo));
    EXPECT_EQ(QDir(pastaAcentos).entryList({QStringLiteral("*.db")}, QDir::Files), QStringList{QStringLiteral("zq.db")});
    for (const QString &conexao : {QStringLiteral("ODBC;DRIVER=SQLite3;Database=%1;").arg(arquivo), QStringLiteral("DSN=acentos;"),
                                   QStringLiteral("acentos")}) {
        SCOPED_TRACE(conexao.toStdString());
        std::unique_ptr<Database> estacao;
        ASSERT_NO_THROW(estacao = Database::open(conexao));
        EXPECT_EQ(idsDaFonte(*estacao), QStringList{QStringLiteral("A1")});
        estacao->execute(QStringLiteral("INSERT INTO T_FONTE (ID) VALUES ('L1')"));
        const Database::CleanupHandle limpeza = estacao->keepCleanup(QStringLiteral("DELETE FROM T_FONTE WHERE ID = 'L1'"));
        limpeza.due();
        EXPECT_EQ(idsDaFonte(*estacao), QStringList{QStringLiteral("A1")});
        EXPECT_FALSE(limpeza.kept()) << "the clean-up's side connection opens the same file";
    }
}

// A SQLite database that is not where the connection names it is refused by its path, and nothing
// is made there: a typo, a folder not mounted, a folder's name holding ';' written without braces
// (the driver manager cuts the path at it). In braces, that path opens its very file.
TEST(BancoSqlite, IsOpenedNeverMade)
{
    if (test::currentEngine() != test::TestEngine::Sqlite)
        GTEST_SKIP() << "a PostgreSQL database is named by the server, not by a path";
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QDir p(pasta.path());
    ASSERT_TRUE(p.mkpath(QStringLiteral("a;b")));
    const QString arquivo = p.filePath(QStringLiteral("a;b/zq.db"));
    test::CriaBancoSqliteVazio(arquivo);
    {
        const std::unique_ptr<Database> criada = Database::open(QStringLiteral("DRIVER=SQLite3;Database={%1};").arg(arquivo));
        criada->execute(QStringLiteral("CREATE TABLE T_FONTE (ID CHAR(5) NOT NULL PRIMARY KEY)"));
        criada->execute(QStringLiteral("INSERT INTO T_FONTE (ID) VALUES ('B1')"));
    }
    const auto tudo = [&] {
        QStringList nomes;
        for (QDirIterator it(p.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
            nomes << p.relativeFilePath(it.next());
        nomes.sort();
        return nomes;
    };
    const QStringList antes = tudo();

    struct Caso {
        const char *nome;
        QString conexao;
        QString ausente;   // the path the refusal names
    };
    const Caso casos[] = {
        {"a typo", QStringLiteral("DRIVER=SQLite3;Database={%1};").arg(p.filePath(QStringLiteral("a;b/zw.db"))),
         p.filePath(QStringLiteral("a;b/zw.db"))},
        {"a folder not mounted", QStringLiteral("DRIVER=SQLite3;Database=%1;").arg(p.filePath(QStringLiteral("montada/zq.db"))),
         p.filePath(QStringLiteral("montada/zq.db"))},
        {"a folder holding ';' without braces", QStringLiteral("DRIVER=SQLite3;Database=%1;").arg(arquivo), p.filePath(QStringLiteral("a"))},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        try {
            Database::open(c.conexao);
            ADD_FAILURE() << "opened";
        } catch (const DaoError &e) {
            EXPECT_EQ(e.numero(), ErrCannotOpen);
            EXPECT_EQ(e.descricao().toStdString(),
                      (QStringLiteral("ODBC--connection failed. ") + TextoBancoNaoEncontrado.arg(c.ausente)).toStdString());
        }
        // The driver itself, handed what the program hands it, makes nothing either.
        {
            QSqlDatabase direto = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QStringLiteral("zq-direto"));
            direto.setDatabaseName(planConnection(c.conexao, 1000, 30, {}).asWritten);
            EXPECT_FALSE(direto.open());
        }
        QSqlDatabase::removeDatabase(QStringLiteral("zq-direto"));
        EXPECT_EQ(tudo(), antes) << "nothing made";
    }
    const std::unique_ptr<Database> aberta = Database::open(QStringLiteral("ODBC;DRIVER=SQLite3;Database={%1}").arg(arquivo));
    EXPECT_EQ(idsDaFonte(*aberta), QStringList{QStringLiteral("B1")});
}

namespace {

// Every entry below a folder, with its size unless told not to: a refused open shows by it that it
// made and wrote nothing.
QStringList entradasComTamanho(const QString &pasta, bool comTamanho = true)
{
    const QDir p(pasta);
    QStringList nomes;
    for (QDirIterator it(pasta, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QFileInfo f(it.next());
        nomes << p.relativeFilePath(f.filePath()) + (comTamanho ? QLatin1Char(':') + QString::number(f.isDir() ? 0 : f.size()) : QString());
    }
    nomes.sort();
    return nomes;
}

// The refusal of an open as the login shows it: a connection that failed, naming the path.
void confereRecusa(const QString &conexao, const QString &texto)
{
    try {
        Database::open(conexao);
        ADD_FAILURE() << "opened";
    } catch (const DaoError &e) {
        EXPECT_EQ(e.numero(), ErrCannotOpen);
        EXPECT_EQ(e.kind(), ErrorKind::ConnectionFailed);
        EXPECT_EQ(e.descricao().toStdString(), (QStringLiteral("ODBC--connection failed. ") + texto).toStdString());
    }
}

// A SQLite database of one row (T_FONTE: 'B1') at that path, made elsewhere and copied there.
void copiaBancoDeUmaLinha(const QString &destino)
{
    QTemporaryDir origem;
    ASSERT_TRUE(origem.isValid());
    const QString arquivo = origem.filePath(QStringLiteral("zq.db"));
    test::CriaBancoSqliteVazio(arquivo);
    {
        const std::unique_ptr<Database> db = Database::open(QStringLiteral("DRIVER=SQLite3;Database={%1};").arg(arquivo));
        db->execute(QStringLiteral("CREATE TABLE T_FONTE (ID CHAR(5) NOT NULL PRIMARY KEY)"));
        db->execute(QStringLiteral("INSERT INTO T_FONTE (ID) VALUES ('B1')"));
    }
    ASSERT_TRUE(QDir().mkpath(QFileInfo(destino).absolutePath()));
    ASSERT_TRUE(QFile::copy(arquivo, destino)) << destino.toStdString();
}

// Adds folders of a Brazilian desktop's names below 'base' until 'basta' says the path is long enough.
QString pastasComAcentos(QString base, const std::function<bool(const QString &)> &basta)
{
    for (int i = 1; !basta(base + QStringLiteral("/zq.db")); ++i)
        base += QStringLiteral("/\u00c1rea de Trabalho S\u00e3o Jo\u00e3o %1").arg(i);
    return base + QStringLiteral("/zq.db");
}

}   // namespace

// Whatever the SQLite driver would make, cut or write instead of opening the very file named is
// refused by its path, resolved as the driver resolves it, before the driver is asked: the folder
// holds the same files of the same sizes afterwards. What the driver can open opens, its very file.
TEST(BancoSqlite, WhatTheDriverWouldMakeOrWriteIsRefusedByItsPath)
{
    if (test::currentEngine() != test::TestEngine::Sqlite)
        GTEST_SKIP() << "a PostgreSQL database is named by the server, not by a path";
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QDir p(pasta.path());
    const QString anterior = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(p.path()));   // where the driver would resolve a relative name
    const auto volta = qScopeGuard([&] { QDir::setCurrent(anterior); });

    // The URI percent-encoded (an accented letter 6 characters, a blank 3) runs past the driver's
    // 511 bytes; with its letters as UTF-8 it fits.
    const auto percentual = [](const QString &c) { return 13 + c.toUtf8().toPercentEncoding("/").size(); };
    const QString cabeCurto = pastasComAcentos(p.filePath(QStringLiteral("curto")), [&](const QString &c) { return percentual(c) > 530; });
    ASSERT_LT(13 + cabeCurto.toUtf8().size(), 511) << "the fixture: the shorter form fits";
    ASSERT_NO_FATAL_FAILURE(copiaBancoDeUmaLinha(cabeCurto));
    // Beyond 511 bytes even so.
    const QString longo = pastasComAcentos(p.filePath(QStringLiteral("longo")), [](const QString &c) { return 13 + c.toUtf8().size() > 530; });
    ASSERT_NO_FATAL_FAILURE(copiaBancoDeUmaLinha(longo));
    const QString vazio = p.filePath(QStringLiteral("vazio.db"));
    ASSERT_TRUE(QFile(vazio).open(QIODevice::WriteOnly));
    const QString texto = p.filePath(QStringLiteral("texto.db"));
    const QByteArray linhas = QByteArrayLiteral("DEMO;01;n\xc3\xa3o \xc3\xa9 um banco\n");
    {
        QFile f(texto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(linhas);
    }
    const QString acentos = p.filePath(QStringLiteral("\u00c1rea S\u00e3o Jo\u00e3o/zq.db"));
    ASSERT_NO_FATAL_FAILURE(copiaBancoDeUmaLinha(acentos));
    struct Caso {
        const char *nome;
        QString conexao;
        QString recusa;   // empty: it opens, and reads the row of its very file
    };
    const Caso casos[] = {
        {"a long accented path, in the shorter form", QStringLiteral("DRIVER=SQLite3;Database=%1;").arg(cabeCurto), {}},
        {"a URI of the user's own with raw accents", QStringLiteral("DRIVER=SQLite3;Database=file:%1;").arg(acentos), {}},
        {"a path the driver would cut", QStringLiteral("DRIVER=SQLite3;Database=%1;").arg(longo), TextoCaminhoBancoLongo.arg(longo)},
        {"an empty Database=", QStringLiteral("DRIVER=SQLite3;Database=;"), TextoBancoNaoInformado},
        {"an empty file", QStringLiteral("DRIVER=SQLite3;Database=%1;").arg(vazio), TextoArquivoNaoEBanco.arg(vazio)},
        {"a text file", QStringLiteral("DRIVER=SQLite3;Database=%1;").arg(texto), TextoArquivoNaoEBanco.arg(texto)},
        {"a relative name, told made absolute", QStringLiteral("DRIVER=SQLite3;Database=falta.db;"),
         TextoBancoNaoEncontrado.arg(p.filePath(QStringLiteral("falta.db")))},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QStringList antes = entradasComTamanho(p.path());
        const QStringList nomesAntes = entradasComTamanho(p.path(), false);
        if (c.recusa.isEmpty()) {
            {
                std::unique_ptr<Database> db;
                ASSERT_NO_THROW(db = Database::open(c.conexao));
                EXPECT_EQ(idsDaFonte(*db), QStringList{QStringLiteral("B1")});
            }
            // Closed: its journal's files are gone again; the statistics may have grown the file.
            EXPECT_EQ(entradasComTamanho(p.path(), false), nomesAntes) << "nothing made";
        } else {
            confereRecusa(c.conexao, c.recusa);
            EXPECT_EQ(entradasComTamanho(p.path()), antes) << "nothing made, nothing written";
        }
    }
    QFile f(texto);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), linhas);
}

namespace {

// The folder the child run below finds its databases in, as the user without rights over them.
constexpr const char *PastaSemGravacao = "ZQ_TESTE_PASTA_SEM_GRAVACAO";
// The user the child run becomes when the test runs as root (for whom every file is writable).
constexpr uid_t UsuarioSemDireitos = 65534;

}   // namespace

// A database the user cannot write (the file, or its folder, where the journal's -wal and -shm
// files go, or a -wal or -shm file left beside it) is refused by the path of what cannot be
// written before the driver is asked, nothing written. Root may write everything: run as root,
// the test checks in a run of its own that drops to an unprivileged user.
TEST(BancoSqlite, ADatabaseTheUserCannotWriteIsRefused)
{
    if (test::currentEngine() != test::TestEngine::Sqlite)
        GTEST_SKIP() << "a PostgreSQL database is named by the server, not by a path";
    const auto confere = [](const QString &pasta) {
        const QStringList antes = entradasComTamanho(pasta);
        struct Caso {
            const char *banco;
            const char *nomeado;   // the file the refusal names
        };
        const Caso casos[] = {
            {"arquivo/zq.db", "arquivo/zq.db"},
            {"pasta/zq.db", "pasta/zq.db"},
            {"wal/zq.db", "wal/zq.db-wal"},                  // a -wal another user left, read-only
            {"shm/zq.db", "shm/zq.db-shm"},                  // the same for the -shm
        };
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.banco);
            const QString arquivo = QDir(pasta).filePath(QString::fromLatin1(c.banco));
            confereRecusa(QStringLiteral("DRIVER=SQLite3;Database=%1;").arg(arquivo),
                          TextoBancoSemGravacao.arg(QDir(pasta).filePath(QString::fromLatin1(c.nomeado))));
            EXPECT_EQ(entradasComTamanho(pasta), antes) << "nothing made, nothing written";
        }
    };
    if (const QString dada = qEnvironmentVariable(PastaSemGravacao); !dada.isEmpty()) {
        if (::geteuid() == 0) {
            ASSERT_EQ(::setgroups(0, nullptr), 0);
            ASSERT_EQ(::setgid(UsuarioSemDireitos), 0);
            ASSERT_EQ(::setuid(UsuarioSemDireitos), 0);
        }
        confere(dada);
        return;
    }

    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QDir p(pasta.path());
    const QString soLeitura = p.filePath(QStringLiteral("arquivo/zq.db"));
    const QString pastaSoLeitura = p.filePath(QStringLiteral("pasta/zq.db"));
    ASSERT_NO_FATAL_FAILURE(copiaBancoDeUmaLinha(soLeitura));
    ASSERT_NO_FATAL_FAILURE(copiaBancoDeUmaLinha(pastaSoLeitura));
    constexpr auto Todos = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    constexpr auto Entrar = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    constexpr auto Gravar = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    ASSERT_TRUE(QFile::setPermissions(p.path(), Todos | Entrar | QFileDevice::WriteOwner));
    ASSERT_TRUE(QFile::setPermissions(p.filePath(QStringLiteral("arquivo")), Todos | Entrar | Gravar));
    ASSERT_TRUE(QFile::setPermissions(soLeitura, Todos));
    ASSERT_TRUE(QFile::setPermissions(pastaSoLeitura, Todos | Gravar));
    ASSERT_TRUE(QFile::setPermissions(p.filePath(QStringLiteral("pasta")), Todos | Entrar));
    // Databases the user may write, in folders the user may write, beside journal files the user
    // may not.
    for (const char *banco : {"wal/zq.db", "shm/zq.db"}) {
        const QString arquivo = p.filePath(QString::fromLatin1(banco));
        ASSERT_NO_FATAL_FAILURE(copiaBancoDeUmaLinha(arquivo));
        ASSERT_TRUE(QFile::setPermissions(arquivo, Todos | Gravar));
        ASSERT_TRUE(QFile::setPermissions(QFileInfo(arquivo).absolutePath(), Todos | Entrar | Gravar));
    }
    for (const char *diario : {"wal/zq.db-wal", "shm/zq.db-shm"}) {
        QFile f(p.filePath(QString::fromLatin1(diario)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        ASSERT_TRUE(f.setPermissions(Todos));
    }
    const auto devolve = qScopeGuard([&] {   // so that the folder can be removed
        QFile::setPermissions(p.filePath(QStringLiteral("pasta")), Todos | Entrar | QFileDevice::WriteOwner);
        QFile::setPermissions(soLeitura, Todos | QFileDevice::WriteOwner);
    });

    if (::geteuid() != 0) {
        confere(p.path());
        return;
    }
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QString::fromLatin1(PastaSemGravacao), p.path());
    const test::ProcessoFilho r = test::RodaNoProcesso(QStringLiteral("BancoSqlite.ADatabaseTheUserCannotWriteIsRefused"), ambiente, 60000);
    EXPECT_TRUE(r.passou()) << r.saida.toStdString();
}

// A -wal or -shm that is no plain file (a symbolic link, dangling or to a file the user may write;
// a folder) stands in the journal's way, whatever its rights: the open refuses it by its path
// before the driver is asked, and nothing is made or written, beside the database or where a
// link points.
TEST(BancoSqlite, ALinkOrAFolderInAJournalFilesPlaceIsRefusedAsInTheWay)
{
    if (test::currentEngine() != test::TestEngine::Sqlite)
        GTEST_SKIP() << "a PostgreSQL database is named by the server, not by a path";
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QDir p(pasta.path());
    ASSERT_TRUE(p.mkdir(QStringLiteral("fora")));
    const QString alvo = p.filePath(QStringLiteral("fora/alvo"));
    const QByteArray conteudo = QByteArrayLiteral("o alvo do link");
    {
        QFile f(alvo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    const QString ausente = p.filePath(QStringLiteral("fora/ausente"));   // its folder is there
    enum class Item { LinkPendente, LinkParaArquivo, Pasta };
    struct Caso {
        const char *nome;
        const char *sufixo;
        Item item;
    };
    const Caso casos[] = {
        {"a dangling link as -wal", "-wal", Item::LinkPendente},
        {"a dangling link as -shm", "-shm", Item::LinkPendente},
        {"a link to a writable file as -wal", "-wal", Item::LinkParaArquivo},
        {"a link to a writable file as -shm", "-shm", Item::LinkParaArquivo},
        {"a folder as -wal", "-wal", Item::Pasta},
        {"a folder as -shm", "-shm", Item::Pasta},
    };
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString banco = p.filePath(QStringLiteral("caso%1/zq.db").arg(++n));
        ASSERT_NO_FATAL_FAILURE(copiaBancoDeUmaLinha(banco));
        const QString diario = banco + QLatin1String(c.sufixo);
        switch (c.item) {
        case Item::LinkPendente:
            ASSERT_TRUE(QFile::link(ausente, diario));
            break;
        case Item::LinkParaArquivo:
            ASSERT_TRUE(QFile::link(alvo, diario));
            break;
        case Item::Pasta:
            ASSERT_TRUE(QDir().mkdir(diario));
            break;
        }
        const QStringList antes = entradasComTamanho(p.path());
        confereRecusa(QStringLiteral("DRIVER=SQLite3;Database=%1;").arg(banco), TextoDiarioObstruido.arg(diario));
        EXPECT_EQ(entradasComTamanho(p.path()), antes) << "nothing made, nothing written";
        EXPECT_FALSE(QFileInfo::exists(ausente)) << "nothing made where the link points";
    }
    QFile f(alvo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), conteudo);
}
