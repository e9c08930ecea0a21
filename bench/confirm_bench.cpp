// The confirmation of a large service ("Confirma T&ransferência" without its window): the orders
// of the service hold 1,000 lines of distinct items, each met from one or two storage rows, over
// a warehouse's history at each journal size (bench/support/Volume.h: 10,000 and 1,000,000
// journal rows by default). The run is recorded (GravadorComandos); the stock invariants and an
// empty GRLALOCK are checked; then the recorded statements are replayed from the same starting
// data through libpq / libsqlite3 as the layer's messages (bench/support/Repeticao.h). Prints
// both times and their ratio (goal: 1.5 or less), first on the base never analyzed, then after
// ANALYZE, and the never-analyzed time against the analyzed one (goal: 1.2 or less); at the end
// each analyzed time at the largest size against the smallest (goal: 1.2 or less).
//
//   confirm_bench [lines] [earlier movements per item]     (default 1000, 0)
//
// PostgreSQL runs when ZQ_PG_HOST / ZQ_PG_PORT / ZQ_PG_USER name a server (scripts/bench.sh
// starts one); then SQLite in a temporary folder.

#include "Atendimentos.h"
#include "Estoque.h"
#include "Ordens.h"
#include "Repeticao.h"
#include "TestDb.h"
#include "Volume.h"

#include "core/db/Estatisticas.h"
#include "core/forms/Mensagens.h"
#include "picking/ConfirmacaoAtendimento.h"
#include "stock/Movimentos.h"
#include "platform/Localidade.h"

#include <QCoreApplication>

#include <cstdio>
#include <map>
#include <optional>
#include <stdexcept>

using namespace zq;
using namespace zq::bench;

namespace {

const QString Unid = QStringLiteral("01");
const QString Dep = QStringLiteral("00001");
const int LinhasPorOrdem = 100;   // LINHA_OE holds two digits

QString item(int i) { return QStringLiteral("CB%1").arg(i, 5, 10, QLatin1Char('0')); }

// Boxes are counted, never shown; the run must show none.
class Contador : public Mensagens
{
public:
    Resposta mostra(const Caixa &c) override
    {
        ++caixas;
        ultimo = c.texto;
        return Resposta::Ok;
    }
    int caixas = 0;
    QString ultimo;
};

// The starting data, the same for both runs: locations, parameters, the items' storage rows built
// by earlier entries (journal and balance together) and some earlier transfers between the
// storage locations, the orders and the service. Item i needs 10 units: odd items have one row of
// 12, even items two rows of 6 (the first taken whole, the second in part).
// The base (bench/support/Volume.h) holds the clock row, the transfer documents and the history.
atendimento::ChaveAtendimento prepara(const test::TestDatabase &tdb, dao::Database &db, int linhas, int anteriores)
{
    const QString k = tdb.serverKind();
    test::MontaEstoque(db, k)
        .local(QStringLiteral("ARM1"), QStringLiteral("1"))
        .local(QStringLiteral("ARM2"), QStringLiteral("1"))
        .local(QStringLiteral("EXP1"), QStringLiteral("1"), QStringLiteral("E"));

    const PostoEstoque semente(db, QStringLiteral("01"), QStringLiteral("SEMENTE"), k);
    const QString hora = QStringLiteral("080000");
    int numero = 0;
    auto movimento = [&](const QString &it, const QString &loc, const QString &data, const QString &sinal, int qtd) {
        const QString doc = sinal == QLatin1String("+") ? QStringLiteral("ENT") : QStringLiteral("SAI");
        GravaLancamento(semente, Lancamento::movimento(Unid, it, doc, QString::number(++numero), loc, QString(),
                                                       Carimbo{data, hora}, sinal, Decimal(qtd), QString()));
        const ChaveSaldo chave{Unid, it, loc, QString()};
        if (sinal == QLatin1String("+"))
            AumentaSaldo(semente, chave, Decimal(qtd), data);
        else if (!BaixaSaldo(semente, chave, Decimal(qtd)))
            throw std::runtime_error("seeding: an exit found no stock");
    };
    for (int i = 1; i <= linhas; ++i) {
        TransacaoEstoque t(semente);
        const QString it = item(i);
        for (int n = 0; n < anteriores; ++n) {   // history: a unit in and out again
            movimento(it, QStringLiteral("ARM1"), QStringLiteral("20240102"), QStringLiteral("+"), 1);
            movimento(it, QStringLiteral("ARM1"), QStringLiteral("20240103"), QStringLiteral("-"), 1);
        }
        if (i % 2) {
            for (int n = 0; n < 4; ++n)
                movimento(it, QStringLiteral("ARM1"), QStringLiteral("20240110"), QStringLiteral("+"), 3);
        } else {
            movimento(it, QStringLiteral("ARM1"), QStringLiteral("20240110"), QStringLiteral("+"), 3);
            movimento(it, QStringLiteral("ARM1"), QStringLiteral("20240110"), QStringLiteral("+"), 3);
            movimento(it, QStringLiteral("ARM2"), QStringLiteral("20240120"), QStringLiteral("+"), 3);
            movimento(it, QStringLiteral("ARM2"), QStringLiteral("20240120"), QStringLiteral("+"), 3);
        }
        t.confirma();
    }

    test::ConstrutorOrdens ordens(db, k);
    test::MontaAtendimento servico(db, k, QStringLiteral("1"), atendimento::Estado::AConfirmar, Dep);
    for (int o = 0; o * LinhasPorOrdem < linhas; ++o) {
        test::OrdemTeste ordem;
        ordem.depositante = Dep;
        ordem.notaFiscal = QStringLiteral("%1").arg(o + 1, 10, 10, QLatin1Char('0'));
        for (int l = 0; l < LinhasPorOrdem && o * LinhasPorOrdem + l < linhas; ++l)
            ordem.linhas.push_back(test::LinhaTeste::de(QStringLiteral("%1").arg(l, 2, 10, QLatin1Char('0')),
                                                        item(o * LinhasPorOrdem + l + 1), QStringLiteral("10.000")));
        ordens.grava(ordem);
        servico.ordem(ordem.numero());
    }
    return servico.chave();
}

struct Tempos {
    double camada = 0, direto = 0;
};

bool mede(const char *motor, long tamanho, int linhas, int anteriores, bool postgres, Tempos &tempos)
{
    std::vector<ComandoGravado> comandos;
    bool ok = true;
    std::optional<atendimento::ChaveAtendimento> chave;
    bench::PedidoBase pedido;
    pedido.linhas = tamanho;
    pedido.extra = [&](const test::TestDatabase &tdb, dao::Database &db) { chave = prepara(tdb, db, linhas, anteriores); };
    const std::unique_ptr<test::TestDatabase> base = bench::BaseHistorica(motor, pedido);
    // The confirmation on a fresh copy; the first round's statements and checks are the
    // ones reported and replayed.
    bool primeira = true;
    auto viaCamada = [&]() -> double {
        double camada = 0;
        test::TestDatabase tdb(*base);
        auto db = tdb.open();
        const test::FotoEstoque inicio = test::fotografaEstoque(*db);
        const long diarioAntes = db->openRecordset(QStringLiteral("SELECT COUNT(*) FROM ADMATRNS")).value(0).toLongLong();

        GravadorComandos gravador;
        PostoEstoque p(*db, QStringLiteral("01"), QStringLiteral("BENCH"), tdb.serverKind());
        p.gravador = &gravador;
        Contador caixas;
        defineMensagens(&caixas);
        ResultadoConfirmacao r{};
        int movimentos = 0;
        camada = segundos([&] {
            ConfirmacaoAtendimento run(p, *chave);
            r = run.executa();
            movimentos = run.movimentos();
        });
        defineMensagens(nullptr);
        if (!primeira)
            return camada;
        primeira = false;
        comandos = gravador.comandos();

        QStringList quebras = test::verificaInvariantes(*db, inicio);
        if (r != ResultadoConfirmacao::Confirmado)
            quebras << QStringLiteral("the run ended with %1 (%2 boxes, last: %3)").arg(int(r)).arg(caixas.caixas).arg(caixas.ultimo);
        const QStringList travas = test::travas(*db);
        if (!travas.isEmpty())
            quebras << QStringLiteral("GRLALOCK not empty: ") + travas.join(QStringLiteral(", "));
        const int esperados = linhas + linhas / 2;
        if (movimentos != esperados)
            quebras << QStringLiteral("%1 movements, %2 expected").arg(movimentos).arg(esperados);
        std::printf("%s: %d lines, %d movements over a journal of %ld rows\n", motor, linhas, movimentos, diarioAntes);
        if (quebras.isEmpty()) {
            std::printf("  invariants hold (GRLALOCK empty, service confirmed)\n");
        } else {
            for (const QString &q : quebras.mid(0, 20))
                std::printf("  BREACH: %s\n", qPrintable(q));
            ok = false;
        }
        return camada;
    };
    auto viaDireto = [&]() -> double {
        test::TestDatabase tdb(*base);   // the same starting data
        // The run's statistics step (on PostgreSQL, ANALYZE of its tables that have none) is no
        // statement of the station's: it is timed here as the layer runs it, then the replay.
        const double estatisticas = segundos([&] { AtualizaEstatisticas(*tdb.open(), ConfirmacaoAtendimento::TabelasLidas()); });
        return estatisticas + Repete(tdb, comandos);
    };
    const auto rodadas = [&](const char *estado) {
        const Melhores melhor = Alterna(Rodadas(), viaCamada, viaDireto);
        long transacoes = 0;
        for (const ComandoGravado &c : comandos)
            transacoes += c.tipo == ComandoGravado::Tipo::Inicio;
        std::printf("  %s: %zu statements, %ld transactions, best of %d alternating rounds: layer %.3f s, raw %.3f s, "
                    "layer/raw %.2f (goal 1.5 or less)\n",
                    estado, comandos.size(), transacoes, melhor.rodadas, melhor.camada, melhor.direto,
                    melhor.camada / melhor.direto);
        std::fflush(stdout);
        return Tempos{melhor.camada, melhor.direto};
    };
    const Tempos nunca = rodadas("never analyzed");
    AnalisaBase(*base);
    const Tempos analisado = rodadas("analyzed");
    std::printf("  never analyzed / analyzed: layer %.2f, raw %.2f (goal 1.2 or less)\n", nunca.camada / analisado.camada,
                nunca.direto / analisado.direto);
    std::printf("  %s\n", DescricaoRaw(postgres));
    std::fflush(stdout);
    tempos = analisado;
    return ok;
}

bool motor(const char *nome, int linhas, int anteriores, bool postgres)
{
    bool ok = true;
    std::map<long, Tempos> tempos;
    for (const long tamanho : TamanhosDiario())
        ok = mede(nome, tamanho, linhas, anteriores, postgres, tempos[tamanho]) && ok;
    if (tempos.size() > 1) {
        const auto &[menor, a] = *tempos.begin();
        const auto &[maior, b] = *tempos.rbegin();
        std::printf("%s confirmation at %s / at %s journal rows: layer %.2f, raw %.2f (goal 1.2 or less)\n\n", nome,
                    Milhares(maior).c_str(), Milhares(menor).c_str(), b.camada / a.camada, b.direto / a.direto);
    }
    return ok;
}

}   // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    zq::FixaLocalidadeBiblioteca();   // numbers in the C form and text in UTF-8 for the drivers, whatever the desktop
    // scripts/bench.sh hands every benchmark the same arguments: only the first two count here.
    const int linhas = argc > 1 ? std::max(2, atoi(argv[1])) : 1000;
    const int anteriores = argc > 2 ? std::max(0, atoi(argv[2])) : 0;
    bool ok = true;
    try {
        if (!qEnvironmentVariable("ZQ_PG_HOST").isEmpty()) {
            qputenv("ZQ_TEST_ENGINE", "postgres");
            ok = motor("PostgreSQL", linhas, anteriores, true) && ok;
        } else {
            std::printf("PostgreSQL: skipped (ZQ_PG_HOST not set)\n");
        }
        qputenv("ZQ_TEST_ENGINE", "sqlite");
        ok = motor("SQLite", linhas, anteriores, false) && ok;
    } catch (const std::exception &e) {
        std::printf("failed: %s\n", e.what());
        return 2;
    }
    return ok ? 0 : 1;
}
