/*
 * Reads the journal sizes from the environment, formats counts with thousands separators, seeds
 * and times a historical database per size, and runs ANALYZE on a finished base.
 */
#include "Volume.h"

#include "Estoque.h"
#include "Repeticao.h"

#include <QStringList>

#include <cstdio>

namespace zq::bench {

std::vector<long> TamanhosDiario()
{
    const QString texto = qEnvironmentVariable("ZQ_BENCH_JOURNAL", QStringLiteral("10000,1000000"));
    std::vector<long> r;
    for (const QString &t : texto.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const long n = t.trimmed().toLong(&ok);
        // Entries that are not numbers, or are zero or below, are dropped. For example, "10000,
        // x,0" gives {10000}.
        if (ok && n > 0)
            r.push_back(n);
    }
    return r;
}

std::string Milhares(long n)
{
    const std::string d = std::to_string(n);
    std::string r;
    for (size_t i = 0; i < d.size(); ++i) {
        // A comma goes before each digit whose remaining digit count is a multiple of 3. For
        // 1234567 this happens at i=1 (6 left) and i=4 (3 left), giving "1,234,567".
        if (i > 0 && (d.size() - i) % 3 == 0)
            r += ',';
        r += d[i];
    }
    return r;
}

std::unique_ptr<test::TestDatabase> BaseHistorica(const char *motor, const PedidoBase &pedido)
{
    auto tdb = std::make_unique<test::TestDatabase>();
    test::ResumoHistorico r;
    // The timed span covers the schema script, the documents, the history and the extra step.
    const double s = segundos([&] {
        auto db = tdb->open();
        tdb->runScript(*db, test::sourcePath(QStringLiteral("schema/demo/00_base.sql")));
        test::MontaEstoque(*db, tdb->serverKind())
            .parametros(QStringLiteral("TRS"), QStringLiteral("TRE"))
            .documento(QStringLiteral("ENT"), QStringLiteral("ENTRADA"), QStringLiteral("+"))
            .documento(QStringLiteral("SAI"), QStringLiteral("SAIDA"), QStringLiteral("-"));
        test::Historico h;
        h.linhasDiario = pedido.linhas;
        // One order per 20 journal rows, by integer division: 10000 rows give 500 orders.
        h.ordens = int(pedido.linhas / 20);
        h.itensReforco = pedido.itensReforco;
        h.locaisReforco = pedido.locaisReforco;
        h.quantidadeReforco = pedido.quantidadeReforco;
        // The summary filled here is read after the lambda returns, for the printed line.
        r = test::SemeiaHistorico(*tdb, *db, h);
        if (pedido.extra)
            pedido.extra(*tdb, *db);
        // Never analyzed: SQLite as the program leaves it as its connection closes, PostgreSQL
        // as a database loaded minutes ago is before autovacuum has run (scripts/bench.sh
        // turns it off). AnalisaBase gathers the statistics for the runs measured apart.
    });
    std::printf("%s: seeded %s journal rows (%s pairing rows, %s balances, %s orders of %s lines, %s services) in %.1f s\n",
                motor, Milhares(r.diario).c_str(), Milhares(r.pareamentos).c_str(), Milhares(r.saldos).c_str(),
                Milhares(r.ordens).c_str(), Milhares(r.linhasOrdem).c_str(), Milhares(r.atendimentos).c_str(), s);
    std::fflush(stdout);
    return tdb;
}

void AnalisaBase(const test::TestDatabase &base)
{
    auto db = base.open();
    // A single connection runs ANALYZE on the whole database and closes when the function returns.
    db->execute(QStringLiteral("ANALYZE"));
}

}   // namespace zq::bench
