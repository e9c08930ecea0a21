// Stress of the stock posting engine: N stations (threads, each with its own connection and
// user) post random movements over a small pool of items and locations seeded by entries, so
// that they collide: transfers between locations and between items, manual entries and exits.
// Afterwards the invariants are checked (balances against the journal, pairing rows, each
// station's postings against its journal rows, an empty GRLALOCK).
//
// Then the cost of the layer on one station: transfers posted with their statements recorded,
// and the same statements replayed in the same transactions through libpq / libsqlite3 from the
// same starting data.
//
//   stock_stress [stations] [movements] [transfers]     (default 4, 10000, 2000)
//
// PostgreSQL runs when ZQ_PG_HOST / ZQ_PG_PORT / ZQ_PG_USER name a server (scripts/bench.sh
// starts one); then SQLite in a temporary folder.

#include "Estoque.h"
#include "Repeticao.h"
#include "TestDb.h"

#include "core/db/SqlLiterais.h"
#include "core/forms/Mensagens.h"
#include "stock/Bloqueios.h"
#include "stock/Movimentos.h"
#include "stock/Transferencia.h"

#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <random>
#include <stdexcept>
#include <thread>

using namespace zq;
using bench::segundos;

namespace {

const QString Unid = QStringLiteral("01");
const int Itens = 6;
const int Locais = 5;

QString item(int i) { return QStringLiteral("ITEM%1").arg(i, 2, 10, QLatin1Char('0')); }
QString local(int l) { return QStringLiteral("L%1").arg(l, 2, 10, QLatin1Char('0')); }

// Message boxes of all stations counted, never shown.
class Contador : public Mensagens
{
public:
    Resposta mostra(const Caixa &c) override
    {
        std::lock_guard<std::mutex> g(m);
        ++porTexto[c.texto.left(40)];
        return Resposta::Ok;
    }
    std::mutex m;
    std::map<QString, int> porTexto;
};

struct Contagem {
    long postados = 0, linhasDiario = 0, itemBloqueado = 0, saldoInsuficiente = 0, registroBloqueado = 0, erros = 0;
    void soma(const Contagem &o)
    {
        postados += o.postados;
        linhasDiario += o.linhasDiario;
        itemBloqueado += o.itemBloqueado;
        saldoInsuficiente += o.saldoInsuficiente;
        registroBloqueado += o.registroBloqueado;
        erros += o.erros;
    }
};

// A single movement as the manual entry and exit post it: lock, number, stamp, one transaction.
ResultadoPostagem movimento(const PostoEstoque &p, const QString &it, const QString &loc, const QString &sinal,
                            const Decimal &qtd)
{
    try {
        ConjuntoBloqueios travas(p, programa::EntradaSaida);
        if (!travas.bloqueia({it}))
            return ResultadoPostagem::ItemBloqueado;
        const ChaveSaldo k{Unid, it, loc, QString()};
        const QString doc = sinal == QLatin1String("+") ? QStringLiteral("ENT") : QStringLiteral("SAI");
        const Carimbo c = LeCarimbo(p);
        const QString numero = ObtemProxDocumento(p, Unid, doc);
        TransacaoEstoque t(p);
        GravaLancamento(p, Lancamento::movimento(Unid, it, doc, numero, loc, QString(), c, sinal, qtd, QString()));
        if (sinal == QLatin1String("+"))
            AumentaSaldo(p, k, qtd, c.data);
        else if (!BaixaSaldo(p, k, qtd))
            return ResultadoPostagem::SaldoInsuficiente;
        t.confirma();
        travas.libera();
        return ResultadoPostagem::Postado;
    } catch (const dao::DaoError &e) {
        return e.isLocked() ? ResultadoPostagem::RegistroBloqueado : ResultadoPostagem::Erro;
    } catch (...) {
        return ResultadoPostagem::Erro;
    }
}

void conta(Contagem &c, ResultadoPostagem r, int linhas)
{
    switch (r) {
    case ResultadoPostagem::Postado: ++c.postados; c.linhasDiario += linhas; break;
    case ResultadoPostagem::ItemBloqueado: ++c.itemBloqueado; break;
    case ResultadoPostagem::SaldoInsuficiente: ++c.saldoInsuficiente; break;
    case ResultadoPostagem::RegistroBloqueado: ++c.registroBloqueado; break;
    default: ++c.erros; break;
    }
}

void estacao(const test::TestDatabase &tdb, int n, int movimentos, Contagem &out)
{
    auto db = tdb.open();
    const PostoEstoque p(*db, QStringLiteral("01"), QStringLiteral("EST%1").arg(n), tdb.serverKind());
    std::mt19937 rnd(1000u + unsigned(n));
    auto sorteio = [&](int ate) { return int(rnd() % unsigned(ate)) + 1; };
    for (int i = 0; i < movimentos; ++i) {
        const int tipo = sorteio(100);
        const QString it = item(sorteio(Itens));
        const QString o = local(sorteio(Locais));
        const Decimal q(sorteio(20));
        if (tipo <= 45) {   // between locations
            QString d = local(sorteio(Locais));
            if (d == o)
                d = local(o == local(1) ? 2 : 1);
            conta(out, TransfereEstoque(p, Unid, it, o, QString(), q, d, it, programa::TransferenciaLocais), 2);
        } else if (tipo <= 60) {   // between items
            QString id = item(sorteio(Itens));
            if (id == it)
                id = item(it == item(1) ? 2 : 1);
            conta(out, TransfereEstoque(p, Unid, it, o, QString(), q, local(sorteio(Locais)), id, programa::TransferenciaItens), 2);
        } else if (tipo <= 80) {
            conta(out, movimento(p, it, o, QStringLiteral("+"), q), 1);
        } else {
            conta(out, movimento(p, it, o, QStringLiteral("-"), q), 1);
        }
    }
}

// The pool: every item at every location, by entries of a seeding station.
void semeia(const test::TestDatabase &tdb, dao::Database &db)
{
    const PostoEstoque p(db, QStringLiteral("01"), QStringLiteral("SEMENTE"), tdb.serverKind());
    for (int i = 1; i <= Itens; ++i)
        for (int l = 1; l <= Locais; ++l)
            if (movimento(p, item(i), local(l), QStringLiteral("+"), Decimal(200)) != ResultadoPostagem::Postado)
                throw std::runtime_error("seeding failed");
}

void preparaBase(const test::TestDatabase &tdb, dao::Database &db)
{
    tdb.runScript(db, test::sourcePath(QStringLiteral("schema/demo/00_base.sql")));
    test::MontaEstoque m(db, tdb.serverKind());
    m.parametros(QStringLiteral("TRS"), QStringLiteral("TRE"));
    for (int l = 1; l <= Locais; ++l)
        m.local(local(l), QStringLiteral("1"));
}

bool estresse(const char *motor, int estacoes, int movimentos)
{
    test::TestDatabase tdb;
    auto db = tdb.open();
    preparaBase(tdb, *db);
    const test::FotoEstoque inicio = test::fotografaEstoque(*db);
    semeia(tdb, *db);
    const long linhasSemente = Itens * Locais;

    Contador caixas;
    defineMensagens(&caixas);
    std::vector<Contagem> contagens(static_cast<size_t>(estacoes));
    std::vector<std::thread> threads;
    const double s = segundos([&] {
        for (int n = 0; n < estacoes; ++n)
            threads.emplace_back(estacao, std::cref(tdb), n + 1, movimentos / estacoes + (n < movimentos % estacoes ? 1 : 0),
                                 std::ref(contagens[size_t(n)]));
        for (std::thread &t : threads)
            t.join();
    });
    defineMensagens(nullptr);

    Contagem total;
    for (const Contagem &c : contagens)
        total.soma(c);
    std::printf("%s: %d stations, %d movements in %.2f s: %.0f movements/s (%ld posted)\n", motor, estacoes, movimentos, s,
                movimentos / s, total.postados);
    std::printf("  refused: item locked %ld, stock short %ld; locked records %ld; errors %ld\n", total.itemBloqueado,
                total.saldoInsuficiente, total.registroBloqueado, total.erros);

    QStringList quebras = test::verificaInvariantes(*db, inicio);
    for (int n = 0; n < estacoes; ++n) {
        const long linhas = db->openRecordset(QStringLiteral("SELECT COUNT(*) FROM ADMATRNS WHERE ATRNS_MATRICULA = '%1'")
                                                  .arg(QStringLiteral("EST%1").arg(n + 1).leftJustified(15, QLatin1Char(' '))))
                                .value(0)
                                .toLongLong();
        if (linhas != contagens[size_t(n)].linhasDiario)
            quebras << QStringLiteral("station %1 posted %2 journal rows, the journal holds %3")
                           .arg(n + 1)
                           .arg(contagens[size_t(n)].linhasDiario)
                           .arg(linhas);
    }
    const long diario = db->openRecordset(QStringLiteral("SELECT COUNT(*) FROM ADMATRNS")).value(0).toLongLong();
    if (diario != total.linhasDiario + linhasSemente)
        quebras << QStringLiteral("journal rows %1, postings account for %2").arg(diario).arg(total.linhasDiario + linhasSemente);
    const QStringList travas = test::travas(*db);
    if (!travas.isEmpty())
        quebras << QStringLiteral("GRLALOCK not empty: ") + travas.join(QStringLiteral(", "));
    if (total.erros)
        quebras << QStringLiteral("%1 postings ended in an error").arg(total.erros);
    if (quebras.isEmpty()) {
        std::printf("  invariants hold (GRLALOCK empty)\n");
        return true;
    }
    for (const QString &q : quebras.mid(0, 20))
        std::printf("  BREACH: %s\n", qPrintable(q));
    return false;
}

// ---- Layer against the engines' own clients -------------------------------------------------

struct Gravacao {
    std::vector<ComandoGravado> comandos;
    double segundos = 0;
};

void preparaRazao(const test::TestDatabase &tdb, dao::Database &db)
{
    preparaBase(tdb, db);
    test::MontaEstoque m(db, tdb.serverKind());
    for (int i = 1; i <= Itens; ++i)
        for (int l = 1; l <= Locais; ++l)
            m.saldo(item(i), local(l), QString(), QStringLiteral("100000.000"));
}

Gravacao grava(const test::TestDatabase &tdb, int transferencias)
{
    auto db = tdb.open();
    preparaRazao(tdb, *db);
    GravadorComandos gravador;
    PostoEstoque p(*db, QStringLiteral("01"), QStringLiteral("RAZAO"), tdb.serverKind());
    p.gravador = &gravador;
    Contador caixas;
    defineMensagens(&caixas);
    Gravacao g;
    g.segundos = segundos([&] {
        for (int i = 0; i < transferencias; ++i) {
            const int l = i % Locais + 1;
            if (TransfereEstoque(p, Unid, item(i % Itens + 1), local(l), QString(), Decimal(1), local(l % Locais + 1),
                                 item(i % Itens + 1), programa::TransferenciaLocais)
                != ResultadoPostagem::Postado)
                throw std::runtime_error("a recorded transfer was refused");
        }
    });
    defineMensagens(nullptr);
    g.comandos = gravador.comandos();
    return g;
}

void razao(const char *motor, int transferencias, bool postgres)
{
    Gravacao g;
    {
        test::TestDatabase tdb;
        g = grava(tdb, transferencias);
    }
    test::TestDatabase tdb;   // the same starting data
    {
        auto db = tdb.open();
        preparaRazao(tdb, *db);
    }
    const double direto = postgres ? bench::RepetePostgres(tdb, g.comandos) : bench::RepeteSqlite(tdb, g.comandos);
    long transacoes = 0;
    for (const ComandoGravado &c : g.comandos)
        transacoes += c.tipo == ComandoGravado::Tipo::Inicio;
    std::printf("%s: %d transfers, %zu statements (%ld movement transactions): layer %.3f s, raw %.3f s, layer/raw %.2f\n",
                motor, transferencias, g.comandos.size(), transacoes, g.segundos, direto, g.segundos / direto);
}

}   // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int estacoes = argc > 1 ? std::max(1, atoi(argv[1])) : 4;
    const int movimentos = argc > 2 ? std::max(1, atoi(argv[2])) : 10000;
    const int transferencias = argc > 3 ? std::max(1, atoi(argv[3])) : 2000;
    bool ok = true;
    try {
        if (!qEnvironmentVariable("ZQ_PG_HOST").isEmpty()) {
            qputenv("ZQ_TEST_ENGINE", "postgres");
            ok = estresse("PostgreSQL", estacoes, movimentos) && ok;
            razao("PostgreSQL", transferencias, true);
        } else {
            std::printf("PostgreSQL: skipped (ZQ_PG_HOST not set)\n");
        }
        qputenv("ZQ_TEST_ENGINE", "sqlite");
        ok = estresse("SQLite", estacoes, movimentos) && ok;
        razao("SQLite", transferencias, false);
    } catch (const std::exception &e) {
        std::printf("failed: %s\n", e.what());
        return 2;
    }
    return ok ? 0 : 1;
}
