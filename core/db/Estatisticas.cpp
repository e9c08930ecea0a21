/*
 * Lists groups of table names and refreshes PostgreSQL planner statistics for those whose data
 * changed enough since their last analysis. Each list is built once on first use and the same
 * object is returned after that; the confirmation and growing lists are built from the stock and
 * order lists. AtualizaEstatisticas asks pg_stat_user_tables which of the given tables need it,
 * runs ANALYZE on each of them, and swallows any failure.
 */
#include "core/db/Estatisticas.h"

#include "core/db/Comando.h"
#include "core/db/SqlLiterais.h"
#include "platform/Dao.h"

#include <exception>
#include <vector>

namespace zq {

const QStringList &TabelasEstoque()
{
    static const QStringList t = {QStringLiteral("ADMATRNS"), QStringLiteral("ADMATRNF"), QStringLiteral("ADMATRIT"),
                                  QStringLiteral("ADMAESTQ")};
    return t;
}

const QStringList &TabelasOrdens()
{
    static const QStringList t = {QStringLiteral("ORDEMEXP"), QStringLiteral("ORDEMEXPNF")};
    return t;
}

const QStringList &TabelasConfirmacao()
{
    static const QStringList t = TabelasEstoque() + QStringList{QStringLiteral("GRLALOCA")} + TabelasOrdens()
                                 + QStringList{QStringLiteral("ATENDIMENTO"), QStringLiteral("ATENDIMENTODET")};
    return t;
}

const QStringList &TabelasQueCrescem()
{
    static const QStringList t = TabelasEstoque() + QStringList{QStringLiteral("ADMATROB")} + TabelasOrdens()
                                 + QStringList{QStringLiteral("ORDEMEXPVOL"), QStringLiteral("ORDEMEXPVOLVV"),
                                               QStringLiteral("ORDEMEXPOBS"), QStringLiteral("ATENDIMENTO"),
                                               QStringLiteral("ATENDIMENTODET"), QStringLiteral("VERATENDIMENTO"),
                                               QStringLiteral("VERATENDIMENTODET"), QStringLiteral("ROMANEIO"),
                                               QStringLiteral("ROMANEIODET")};
    return t;
}

void AtualizaEstatisticas(dao::Database &banco, const QStringList &tabelas)
{
    // Does nothing on other engines, inside an open transaction, or when no tables are given.
    if (banco.engine() != dao::Engine::Postgres || banco.inTransaction() || tabelas.isEmpty())
        return;
    try {
        std::vector<Valor> nomes;
        for (const QString &t : tabelas)
            nomes.push_back(TextoLivre(t.toLower()));
        // A table is picked when the rows changed since its last analysis exceed 50 plus a tenth
        // of its live rows: 1000 live rows need more than 150 changes.
        const QString sql =
            Comando::selecao(QStringLiteral("relname"), QStringLiteral("pg_stat_user_tables"))
                .ondeEm(QStringLiteral("relname"), nomes)
                // Never analyzed: no column statistics (a database copied from another keeps
                // them, though its counters start again). An empty table has none even once
                // analyzed: it is analyzed again only when rows came in.
                .ondeExpressao(QStringLiteral("n_mod_since_analyze > 50 + 0.1 * n_live_tup OR (NOT EXISTS (SELECT 1 FROM pg_stats "
                                              "WHERE pg_stats.schemaname = pg_stat_user_tables.schemaname AND "
                                              "pg_stats.tablename = pg_stat_user_tables.relname) AND (n_live_tup > 0 OR "
                                              "n_mod_since_analyze > 0 OR (last_analyze IS NULL AND last_autoanalyze IS NULL)))"))
                .sql(servidor::POSTGRESQL);
        QStringList analisar;
        for (dao::Recordset rs = banco.openRecordset(sql); !rs.eof(); rs.moveNext())
            analisar << rs.text(0).trimmed();
        // ANALYZE runs only for tables the query returned, using the caller's spelling of the
        // name, unquoted.
        for (const QString &t : tabelas)
            if (analisar.contains(t.toLower()))
                banco.execute(QStringLiteral("ANALYZE ") + t);
    } catch (const std::exception &) {
        // Statistics are an aid: a posting already committed is not undone for them.
    }
}

}   // namespace zq
