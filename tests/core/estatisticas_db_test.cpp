// The program keeps its engines' statistics where nothing else does: each maintenance step, on
// the engine it applies to, leaves a table that grew without statistics with them, and the
// step is skipped where it does not apply.

#include "TestDb.h"

#include "core/db/Estatisticas.h"

#include <QSet>

#include <functional>

using namespace zq;

namespace {

class Estatisticas : public test::DbTest
{
protected:
    // A table of 400 rows in 20 groups, with an index on the group, never analyzed.
    void criaTabela(const QString &nome)
    {
        tdb->runSql(*db, QStringLiteral("CREATE TABLE %1 (ID INTEGER NOT NULL PRIMARY KEY, GRUPO CHAR(2) NOT NULL, NOME CHAR(20));\n"
                                        "CREATE INDEX %1_GRUPO ON %1 (GRUPO);\n")
                             .arg(nome));
        QStringList linhas;
        for (int i = 1; i <= 400; ++i)
            linhas << QStringLiteral("(%1, '%2', 'NOME %1')").arg(i).arg(i % 20, 2, 10, QLatin1Char('0'));
        db->execute(QStringLiteral("INSERT INTO %1 (ID, GRUPO, NOME) VALUES ").arg(nome) + linhas.join(QLatin1Char(',')));
    }

    // Whether the engine holds statistics of the table, read on a connection of its own.
    bool temEstatisticas(const QString &tabela) const
    {
        auto c = tdb->open();
        if (tdb->engine() == test::TestEngine::Postgres)
            return c->openRecordset(QStringLiteral("SELECT COUNT(*) FROM pg_stats WHERE tablename = '%1'").arg(tabela.toLower()))
                       .value(0)
                       .toInt()
                   > 0;
        if (!c->hasTable(QStringLiteral("sqlite_stat1")))
            return false;
        return c->openRecordset(QStringLiteral("SELECT COUNT(*) FROM sqlite_stat1 WHERE tbl = '%1'").arg(tabela)).value(0).toInt() > 0;
    }

    // SQLite's version, as major * 1000 + minor.
    int versaoSqlite() const
    {
        const QStringList v = db->openRecordset(QStringLiteral("SELECT sqlite_version()")).text(0).split(QLatin1Char('.'));
        return v.size() < 2 ? 0 : v[0].toInt() * 1000 + v[1].toInt();
    }
};

TEST_F(Estatisticas, EachStepGathersTheGrownTablesStatisticsWhereItApplies)
{
    using test::TestEngine;
    struct Passo {
        const char *quando;
        TestEngine motor;
        std::function<bool()> aplica;   // beyond the engine
        std::function<void(const QString &tabela)> executa;
    };
    const Passo passos[] = {
        {"a connection that read the table closes", TestEngine::Sqlite, [] { return true; },
         [this](const QString &t) {
             auto c = tdb->open();
             EXPECT_EQ(c->openRecordset(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE GRUPO = '07'").arg(t)).value(0).toInt(), 20);
             c->close();
         }},
        {"a connection opens (SQLite 3.46 on)", TestEngine::Sqlite, [this] { return versaoSqlite() >= 3046; },
         [this](const QString &) { tdb->open(); }},
        {"a posting names the tables it grew", TestEngine::Postgres, [] { return true; },
         [this](const QString &t) { AtualizaEstatisticas(*db, {t}); }},
    };
    int n = 0;
    for (const Passo &p : passos) {
        SCOPED_TRACE(p.quando);
        if (p.motor != tdb->engine() || !p.aplica())
            continue;
        const QString tabela = QStringLiteral("T_ESTAT%1").arg(++n);
        criaTabela(tabela);
        ASSERT_FALSE(temEstatisticas(tabela));
        p.executa(tabela);
        EXPECT_TRUE(temEstatisticas(tabela));
    }
}

// Inside a transaction, or on an engine that keeps its statistics by itself, the posting's step
// does nothing (PostgreSQL's ANALYZE would hold its lock until the posting ends).
TEST_F(Estatisticas, APostingsStepWaitsForItsTransactionAndLeavesSqliteAlone)
{
    criaTabela(QStringLiteral("T_ESTAT"));
    {
        dao::Transaction t(*db);
        AtualizaEstatisticas(*db, {QStringLiteral("T_ESTAT")});
        t.commit();
    }
    EXPECT_FALSE(temEstatisticas(QStringLiteral("T_ESTAT")));
    AtualizaEstatisticas(*db, {QStringLiteral("T_ESTAT")});
    EXPECT_EQ(temEstatisticas(QStringLiteral("T_ESTAT")), tdb->engine() == test::TestEngine::Postgres);
}

// An empty table has no column statistics even once analyzed: the step, run at every login,
// analyzes it once and again only when rows came in.
TEST_F(Estatisticas, AnEmptyTableIsAnalyzedOnceUntilRowsComeIn)
{
    if (tdb->engine() != test::TestEngine::Postgres)
        GTEST_SKIP() << "PostgreSQL's step";
    tdb->runSql(*db, QStringLiteral("CREATE TABLE T_VAZIA (ID INTEGER NOT NULL PRIMARY KEY, NOME CHAR(20));\n"));
    const auto analises = [this] {
        return db->openRecordset(QStringLiteral("SELECT analyze_count FROM pg_stat_user_tables WHERE relname = 't_vazia'"))
            .value(0)
            .toInt();
    };
    for (int vez = 0; vez < 3; ++vez)
        AtualizaEstatisticas(*db, {QStringLiteral("T_VAZIA")});
    EXPECT_EQ(analises(), 1);
    db->execute(QStringLiteral("INSERT INTO T_VAZIA (ID, NOME) VALUES (1, 'UM')"));
    db->openRecordset(QStringLiteral("SELECT pg_stat_force_next_flush()"));   // the insert counted at once
    AtualizaEstatisticas(*db, {QStringLiteral("T_VAZIA")});
    EXPECT_EQ(analises(), 2);
    EXPECT_TRUE(temEstatisticas(QStringLiteral("T_VAZIA")));
}

// The lists of the tables whose statistics the program keeps name tables of the suite's schema,
// each once: a name mistyped would be passed over without a word.
TEST_F(Estatisticas, TheListsNameTablesOfTheSchema)
{
    const QStringList existentes = db->tableNames();
    for (const QStringList *lista : {&TabelasEstoque(), &TabelasOrdens(), &TabelasConfirmacao(), &TabelasQueCrescem()}) {
        EXPECT_EQ(QSet<QString>(lista->cbegin(), lista->cend()).size(), lista->size()) << lista->join(' ').toStdString();
        for (const QString &t : *lista)
            EXPECT_TRUE(existentes.contains(t)) << t.toStdString();
    }
}

}   // namespace
