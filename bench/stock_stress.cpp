// The stock posting engine on a warehouse's volumes, at each journal size (bench/support/Volume.h:
// 10,000 and 1,000,000 journal rows by default):
//
// 1. Stress: 1, 2, 4 and 8 stations (threads, each with its own connection and user) post random
//    movements through the procedures the windows run (estoque::PostaMovimento for the manual
//    entries and exits, TransfereEstoque for the transfers between locations and between items)
//    over a pool of 400 items at 5 locations. Prints the posted movements per second and the
//    refusals apart; the invariants are checked after each round (balances against the journal,
//    pairing rows, each station's postings against its journal rows, an empty GRLALOCK).
// 2. Single posting: one station posts transfers and manual entries in turn with their
//    statements recorded; the same statements are then replayed from the same starting data
//    through libpq / libsqlite3 as the layer's messages (bench/support/Repeticao.h). Prints both
//    costs per posting, their ratio, and the statements of one transfer and one manual movement.
//
// The single posting runs on the base never analyzed, then after ANALYZE; the stress on the
// base never analyzed. A session on the base never analyzed starts with the statistics step the
// program runs at login, untimed (its time is printed once). At the end: each analyzed cost at the largest size against the smallest
// (goal: 1.2 or less).
//
//   stock_stress [movements per round] [postings]     (default 4000, 600)
//
// PostgreSQL runs when ZQ_PG_HOST / ZQ_PG_PORT / ZQ_PG_USER name a server (scripts/bench.sh
// starts one); then SQLite in a temporary folder.

#include "Estoque.h"
#include "Repeticao.h"
#include "TestDb.h"
#include "Volume.h"

#include "core/db/SqlLiterais.h"
#include "core/forms/Mensagens.h"
#include "shell/CargaSessao.h"
#include "stock/Bloqueios.h"
#include "stock/MovimentoManual.h"
#include "stock/Transferencia.h"
#include "platform/Localidade.h"

#include <QCoreApplication>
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
const int Itens = 400;   // the pool: the first items of the history
const int Locais = 5;    // at its first locations, each holding stock

QString item(int i) { return test::ItemHistorico(i); }
QString local(int l) { return test::LocalHistorico(l); }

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
    long tentativas = 0, postados = 0, linhasDiario = 0, itemBloqueado = 0, saldoInsuficiente = 0, numeroUsado = 0,
         registroBloqueado = 0, erros = 0;
    void soma(const Contagem &o)
    {
        tentativas += o.tentativas;
        postados += o.postados;
        linhasDiario += o.linhasDiario;
        itemBloqueado += o.itemBloqueado;
        saldoInsuficiente += o.saldoInsuficiente;
        numeroUsado += o.numeroUsado;
        registroBloqueado += o.registroBloqueado;
        erros += o.erros;
    }
};

void conta(Contagem &c, ResultadoPostagem r, int linhas)
{
    ++c.tentativas;
    switch (r) {
    case ResultadoPostagem::Postado: ++c.postados; c.linhasDiario += linhas; break;
    case ResultadoPostagem::ItemBloqueado: ++c.itemBloqueado; break;
    case ResultadoPostagem::SaldoInsuficiente: ++c.saldoInsuficiente; break;
    case ResultadoPostagem::RegistroBloqueado: ++c.registroBloqueado; break;
    default: ++c.erros; break;
    }
}

void conta(Contagem &c, estoque::ResultadoMovimento r)
{
    using R = estoque::ResultadoMovimento;
    ++c.tentativas;
    switch (r) {
    case R::Postado: ++c.postados; ++c.linhasDiario; break;
    case R::ItemBloqueado: ++c.itemBloqueado; break;
    case R::SemEstoque:
    case R::ExcedeEstoque: ++c.saldoInsuficiente; break;
    case R::NumeroCadastrado: ++c.numeroUsado; break;
    case R::RegistroBloqueado: ++c.registroBloqueado; break;
    default: ++c.erros; break;
    }
}

estoque::MovimentoManual manual(const QString &it, const QString &loc, bool entrada, long numero, int qtd)
{
    estoque::MovimentoManual m;
    m.unidade = Unid;
    m.item = it;
    m.documento = entrada ? QStringLiteral("ENT") : QStringLiteral("SAI");
    m.numero = QString::number(numero);
    m.localizacao = loc;
    m.sinal = entrada ? estoque::SinalEntrada : estoque::SinalSaida;
    m.quantidade = Decimal(qtd);
    m.observacao = QStringLiteral("BENCH");
    return m;
}

QString matricula(int estacoes, int n) { return QStringLiteral("S%1E%2").arg(estacoes).arg(n); }

void estacao(const test::TestDatabase &tdb, int estacoes, int n, int movimentos, Contagem &out)
{
    auto db = tdb.open();
    const PostoEstoque p(*db, QStringLiteral("01"), matricula(estacoes, n), tdb.serverKind());
    std::mt19937 rnd(1000u * unsigned(estacoes) + unsigned(n));
    auto sorteio = [&](int ate) { return int(rnd() % unsigned(ate)) + 1; };
    // Manual movement numbers of their own per round and station: 10 digits.
    long numero = 9000000000L + estacoes * 100000000L + n * 10000000L;
    for (int i = 0; i < movimentos; ++i) {
        const int tipo = sorteio(100);
        const QString it = item(sorteio(Itens));
        const QString o = local(sorteio(Locais));
        const int q = sorteio(20);
        if (tipo <= 45) {   // between locations
            QString d = local(sorteio(Locais));
            if (d == o)
                d = local(o == local(1) ? 2 : 1);
            conta(out, TransfereEstoque(p, Unid, it, o, QString(), Decimal(q), d, it, programa::TransferenciaLocais), 2);
        } else if (tipo <= 55) {   // between items
            QString id = item(sorteio(Itens));
            if (id == it)
                id = item(it == item(1) ? 2 : 1);
            conta(out, TransfereEstoque(p, Unid, it, o, QString(), Decimal(q), local(sorteio(Locais)), id,
                                        programa::TransferenciaItens),
                  2);
        } else {
            conta(out, estoque::PostaMovimento(p, manual(it, o, tipo <= 80, ++numero, q)));
        }
    }
}

bool estresse(const char *motor, const test::TestDatabase &tdb, int estacoes, int movimentos)
{
    auto db = tdb.open();
    const test::FotoEstoque inicio = test::fotografaEstoque(*db);
    const long diarioAntes = db->openRecordset(QStringLiteral("SELECT COUNT(*) FROM ADMATRNS")).value(0).toLongLong();

    Contador caixas;
    defineMensagens(&caixas);
    std::vector<Contagem> contagens(static_cast<size_t>(estacoes));
    std::vector<std::thread> threads;
    const double s = segundos([&] {
        for (int n = 0; n < estacoes; ++n)
            threads.emplace_back(estacao, std::cref(tdb), estacoes, n + 1,
                                 movimentos / estacoes + (n < movimentos % estacoes ? 1 : 0), std::ref(contagens[size_t(n)]));
        for (std::thread &t : threads)
            t.join();
    });
    defineMensagens(nullptr);

    Contagem total;
    for (const Contagem &c : contagens)
        total.soma(c);
    const long recusas = total.itemBloqueado + total.saldoInsuficiente + total.numeroUsado;
    std::printf("  %s %d station%s: %ld attempts in %.2f s: %.0f posted movements/s (%ld posted); refused %ld (%.1f %%): "
                "item locked %ld, stock short %ld, number used %ld; locked records %ld; errors %ld\n",
                motor, estacoes, estacoes > 1 ? "s" : " ", total.tentativas, s, double(total.postados) / s, total.postados,
                recusas, 100.0 * double(recusas) / double(std::max(1L, total.tentativas)), total.itemBloqueado,
                total.saldoInsuficiente, total.numeroUsado, total.registroBloqueado, total.erros);

    QStringList quebras = test::verificaInvariantes(*db, inicio);
    for (int n = 0; n < estacoes; ++n) {
        const long linhas = db->openRecordset(QStringLiteral("SELECT COUNT(*) FROM ADMATRNS WHERE ATRNS_MATRICULA = '%1'")
                                                  .arg(matricula(estacoes, n + 1).leftJustified(15, QLatin1Char(' '))))
                                .value(0)
                                .toLongLong();
        if (linhas != contagens[size_t(n)].linhasDiario)
            quebras << QStringLiteral("station %1 posted %2 journal rows, the journal holds %3")
                           .arg(n + 1)
                           .arg(contagens[size_t(n)].linhasDiario)
                           .arg(linhas);
    }
    const long diario = db->openRecordset(QStringLiteral("SELECT COUNT(*) FROM ADMATRNS")).value(0).toLongLong();
    if (diario != diarioAntes + total.linhasDiario)
        quebras << QStringLiteral("journal rows %1, postings account for %2").arg(diario).arg(diarioAntes + total.linhasDiario);
    const QStringList travas = test::travas(*db);
    if (!travas.isEmpty())
        quebras << QStringLiteral("GRLALOCK not empty: ") + travas.join(QStringLiteral(", "));
    if (total.erros)
        quebras << QStringLiteral("%1 postings ended in an error").arg(total.erros);
    if (quebras.isEmpty()) {
        std::printf("    invariants hold (GRLALOCK empty)\n");
        std::fflush(stdout);
        return true;
    }
    for (const QString &q : quebras.mid(0, 20))
        std::printf("    BREACH: %s\n", qPrintable(q));
    std::fflush(stdout);
    return false;
}

// ---- Single posting: layer against the engines' own clients ----------------------------------

struct Contas {
    int leituras = 0, escritas = 0, transacoes = 0;
    int total() const { return leituras + escritas; }
};

Contas contas(const std::vector<ComandoGravado> &c, size_t de, size_t ate)
{
    Contas r;
    for (size_t i = de; i < ate && i < c.size(); ++i) {
        r.leituras += c[i].tipo == ComandoGravado::Tipo::Leitura;
        r.escritas += c[i].tipo == ComandoGravado::Tipo::Escrita;
        r.transacoes += c[i].tipo == ComandoGravado::Tipo::Inicio;
    }
    return r;
}

struct Custo {
    double camada = 0, direto = 0;   // seconds per posting
};

// The statistics step the program runs as a user logs in (on PostgreSQL, ANALYZE of the tables
// its postings grow that have none): a session on the base never analyzed starts with it, as a
// user's does. Returns its seconds.
double passoLogin(dao::Database &db)
{
    return segundos([&] { AtualizaEstatisticasPrograma(db); });
}

Custo postagemUnica(const char *motor, const test::TestDatabase &base, int postagens, bool postgres, bool login)
{
    std::vector<ComandoGravado> comandos;
    size_t fimTransferencia = 0, fimMovimento = 0;
    // The layer's postings on a fresh copy; the first round's statements are the raw side's.
    auto viaCamada = [&]() -> double {
        double camada = 0;
        test::TestDatabase tdb(base);
        auto db = tdb.open();
        if (login)
            passoLogin(*db);
        GravadorComandos gravador;
        PostoEstoque p(*db, QStringLiteral("01"), QStringLiteral("RAZAO"), tdb.serverKind());
        p.gravador = &gravador;
        Contador caixas;
        defineMensagens(&caixas);
        camada = segundos([&] {
            for (int i = 0; i < postagens; ++i) {
                const int it = i / 2 % Itens + 1, l = i % Locais + 1;
                if (i % 2 == 0) {
                    if (TransfereEstoque(p, Unid, item(it), local(l), QString(), Decimal(1), local(l % Locais + 1), item(it),
                                         programa::TransferenciaLocais)
                        != ResultadoPostagem::Postado)
                        throw std::runtime_error("a recorded transfer was refused");
                    if (i == 0 && comandos.empty())
                        fimTransferencia = gravador.comandos().size();
                } else {
                    if (estoque::PostaMovimento(p, manual(item(it), local(l), true, 8000000000L + i, 1))
                        != estoque::ResultadoMovimento::Postado)
                        throw std::runtime_error("a recorded manual entry was refused");
                    if (i == 1 && comandos.empty())
                        fimMovimento = gravador.comandos().size();
                }
            }
        });
        defineMensagens(nullptr);
        if (comandos.empty())
            comandos = gravador.comandos();
        return camada;
    };
    auto direto = [&]() -> double {
        test::TestDatabase tdb(base);   // the same starting data
        if (login)
            passoLogin(*tdb.open());
        return bench::Repete(tdb, comandos);
    };
    const bench::Melhores melhor = bench::Alterna(bench::Rodadas(), viaCamada, direto);
    const double camada = melhor.camada;
    const Contas t = contas(comandos, 0, fimTransferencia), m = contas(comandos, fimTransferencia, fimMovimento);
    std::printf("  %s single posting: %d postings (transfers and manual entries in turn), %zu statements, best of %d "
                "alternating rounds: layer %.3f ms, raw %.3f ms per posting, layer/raw %.2f (goal 1.2 or less)\n",
                motor, postagens, comandos.size(), melhor.rodadas, 1000 * camada / postagens, 1000 * melhor.direto / postagens,
                camada / melhor.direto);
    std::printf("    one transfer: %d statements (%d reads, %d writes, %d movement transactions); one manual entry: %d "
                "statements (%d reads, %d writes, %d movement transactions)\n",
                t.total(), t.leituras, t.escritas, t.transacoes, m.total(), m.leituras, m.escritas, m.transacoes);
    if (!qEnvironmentVariableIsEmpty("ZQ_BENCH_STATEMENTS")) {
        // The statements of the first transfer and the first manual entry, one per line.
        static const char *const tipos[] = {"read ", "write", "BEGIN", "COMMIT", "ROLLBACK"};
        for (size_t i = 0; i < fimMovimento && i < comandos.size(); ++i) {
            if (i == 0 || i == fimTransferencia)
                std::printf("    %s:\n", i == 0 ? "one transfer" : "one manual entry");
            std::printf("      %s %s\n", tipos[int(comandos[i].tipo)], qPrintable(comandos[i].sql.left(160)));
        }
    }
    std::printf("    %s\n", bench::DescricaoRaw(postgres));
    std::fflush(stdout);
    return {camada / postagens, melhor.direto / postagens};
}

bool motor(const char *nome, int movimentos, int postagens, bool postgres)
{
    bool ok = true;
    std::map<long, Custo> custos;
    for (const long tamanho : bench::TamanhosDiario()) {
        bench::PedidoBase pedido;
        pedido.linhas = tamanho;
        pedido.itensReforco = Itens;
        pedido.locaisReforco = Locais;
        // The pool's items in the item master with their unit's row: a posting reads them again.
        pedido.extra = [](const test::TestDatabase &t, dao::Database &db) {
            test::MontaEstoque cadastro(db, t.serverKind());
            for (int i = 1; i <= Itens; ++i)
                cadastro.item(item(i));
        };
        const std::unique_ptr<test::TestDatabase> base = bench::BaseHistorica(nome, pedido);
        std::printf("%s at %s journal rows:\n", nome, bench::Milhares(tamanho).c_str());
        {
            test::TestDatabase tdb(*base);
            std::printf("  the login's statistics step on the base never analyzed: %.3f s\n", passoLogin(*tdb.open()));
            for (const int estacoes : {1, 2, 4, 8})
                ok = estresse(nome, tdb, estacoes, movimentos) && ok;
        }
        std::printf("  never analyzed:\n");
        const Custo nunca = postagemUnica(nome, *base, postagens, postgres, true);
        bench::AnalisaBase(*base);
        std::printf("  analyzed:\n");
        custos[tamanho] = postagemUnica(nome, *base, postagens, postgres, false);
        std::printf("  %s single posting never analyzed / analyzed: layer %.2f, raw %.2f (goal 1.2 or less)\n", nome,
                    nunca.camada / custos[tamanho].camada, nunca.direto / custos[tamanho].direto);
    }
    if (custos.size() > 1) {
        const auto &[menor, a] = *custos.begin();
        const auto &[maior, b] = *custos.rbegin();
        std::printf("%s single posting at %s / at %s journal rows: layer %.2f, raw %.2f (goal 1.2 or less)\n\n", nome,
                    bench::Milhares(maior).c_str(), bench::Milhares(menor).c_str(), b.camada / a.camada, b.direto / a.direto);
    }
    return ok;
}

}   // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    zq::FixaLocalidadeBiblioteca();   // numbers in the C form and text in UTF-8 for the drivers, whatever the desktop
    const int movimentos = argc > 1 ? std::max(8, atoi(argv[1])) : 4000;
    const int postagens = argc > 2 ? std::max(2, atoi(argv[2])) : 600;
    bool ok = true;
    try {
        if (!qEnvironmentVariable("ZQ_PG_HOST").isEmpty()) {
            qputenv("ZQ_TEST_ENGINE", "postgres");
            ok = motor("PostgreSQL", movimentos, postagens, true) && ok;
        } else {
            std::printf("PostgreSQL: skipped (ZQ_PG_HOST not set)\n");
        }
        qputenv("ZQ_TEST_ENGINE", "sqlite");
        ok = motor("SQLite", movimentos, postagens, false) && ok;
    } catch (const std::exception &e) {
        std::printf("failed: %s\n", e.what());
        return 2;
    }
    return ok ? 0 : 1;
}
