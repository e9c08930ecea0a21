// The order queries ("3.1.1" to "3.1.6") over 100,000 open orders in no service (1 to 5 lines
// each) and half as many again in services of their depositor: a third of the services new, a
// third confirmed (in shipping), a third closed with their orders. 20 depositors, 50 carriers,
// 2,000 clients (a fifth of them with a delivery address of their own, named by half of their
// orders), 500 items. Each window offscreen from the click on "&Consultar" to its end state
// (query, look-ups, group rows, grid and widths), best of three (the first printed apart: on
// PostgreSQL it gathers the statistics the tables lack, as a consult does), first on the database
// as it was loaded, never analyzed (SQLite as the program leaves it; PostgreSQL before autovacuum
// has run, autovacuum off for the timing), then after ANALYZE; against the window's SELECTs fetched to
// their last row by the engine's own C client (libsqlite3, libpq; bench/support's replay) on the
// analyzed database. The goal: the consult on the never-analyzed database within 2x the raw run
// on the analyzed one. It reports, never fails.
//
// Then the demo database as scripts/demo.sh builds it, grown by SQL with 20,000 open orders of
// one depositor (no ANALYZE): "3.1.2-. Sem Atendimento" with its default selection, timed once.
//
//   consulta_ordens_bench [orders] [demo orders]     (default 100000 20000)
//
// SQLite runs in a temporary folder; PostgreSQL on the server scripts/bench.sh starts
// (ZQ_PG_HOST / ZQ_PG_PORT / ZQ_PG_USER), skipped without one.

#include "Repeticao.h"
#include "ScriptedMessages.h"
#include "SessaoBench.h"
#include "Volume.h"
#include "TestDb.h"

#include "Digitacao.h"

#include "core/db/Sessao.h"
#include "core/forms/Guarda.h"
#include "core/grid/Grade.h"
#include "queries/OrdensAtendidas.h"
#include "queries/OrdensDetalhadas.h"
#include "queries/OrdensEmExpedicao.h"
#include "queries/OrdensSemAtendimento.h"
#include "queries/ResumoOperacoes.h"
#include "queries/frmConZQGer.h"
#include "queries/frmConZQOeDet.h"
#include "queries/frmConZQOea.h"
#include "queries/frmConZQOeb.h"
#include "queries/frmConZQOes.h"
#include "queries/frmConZQOex.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QPushButton>

#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>

using namespace zq;

namespace {

constexpr int kDepositantes = 20;
constexpr int kTransportadoras = 50;
constexpr int kClientes = 2000;
constexpr int kItens = 500;
constexpr int kOrdensPorAtendimento = 10;
constexpr int kLote = 500;            // rows per INSERT
constexpr int kOrdensPorTransacao = 25000;

QString codigo(int n, int largura) { return QStringLiteral("%1").arg(n, largura, 10, QLatin1Char('0')); }

// Multi-row inserts of one table, sent every kLote rows.
class Insercoes
{
public:
    Insercoes(dao::Database &db, QString cabeca) : m_db(db), m_cabeca(std::move(cabeca)) {}
    void linha(const QString &valores)
    {
        m_valores << valores;
        if (m_valores.size() == kLote)
            envia();
    }
    void envia()
    {
        if (!m_valores.isEmpty())
            m_db.execute(m_cabeca + m_valores.join(QLatin1Char(',')));
        m_valores.clear();
    }

private:
    dao::Database &m_db;
    QString m_cabeca;
    QStringList m_valores;
};

struct Tamanhos {
    int ordens = 0;        // open, in no service
    int emAtendimento = 0;
    long linhas = 0;
    int enderecos = 0;
};

// The client of an order, and whether it names the client's own delivery address.
int clienteDa(int n) { return (n * 13) % kClientes + 1; }
bool comEndereco(int cliente) { return cliente % 5 == 0; }

Tamanhos carrega(dao::Database &db, int ordens)
{
    Tamanhos t;
    t.ordens = ordens;
    t.emAtendimento = ordens / 2;
    {
        dao::Transaction tr(db);
        Insercoes empresas(db, QStringLiteral("INSERT INTO SUPAEMPR (AEMPR_TIPO, AEMPR_CODIGO, AEMPR_RAZAO_SOCIAL, "
                                              "AEMPR_NOME_ABREV, AEMPR_STATUS, AEMPR_CIDADE, AEMPR_ESTADO) VALUES "));
        const auto empresa = [&](const char *tipo, int n, const QString &nome) {
            empresas.linha(QStringLiteral("('%1', '%2', '%3', '%4', 'AT', 'CIDADE %5', 'SP')")
                               .arg(QLatin1String(tipo), codigo(n, 5), nome, nome.left(20), codigo(n % 97, 3)));
        };
        for (int d = 1; d <= kDepositantes; ++d)
            empresa("D", d, QStringLiteral("DEPOSITANTE NUMERO %1 LTDA").arg(d));
        for (int c = 1; c <= kTransportadoras; ++c)
            empresa("T", c, QStringLiteral("TRANSPORTADORA NUMERO %1 LTDA").arg(c));
        for (int c = 1; c <= kClientes; ++c)
            empresa("C", c, QStringLiteral("CLIENTE NUMERO %1 COMERCIO LTDA").arg(c));
        empresas.envia();

        Insercoes enderecos(db, QStringLiteral("INSERT INTO SUPAENDR (AENDR_TIPO_EMPR, AENDR_CODIGO, AENDR_NUM_ENDER, "
                                               "AENDR_RUA_AV, AENDR_CIDADE, AENDR_ESTADO) VALUES "));
        for (int c = 1; c <= kClientes; ++c)
            if (comEndereco(c)) {
                enderecos.linha(QStringLiteral("('C', '%1', '01', 'RUA DA ENTREGA %2', 'ENTREGA %3', 'RJ')")
                                    .arg(codigo(c, 5))
                                    .arg(c)
                                    .arg(codigo(c % 89, 3)));
                ++t.enderecos;
            }
        enderecos.envia();

        Insercoes itens(db, QStringLiteral("INSERT INTO ENGAITCD (AITCD_COD_ITEM, AITCD_DESCRICAO, AITCD_UNID_MEDIDA) VALUES "));
        for (int i = 1; i <= kItens; ++i)
            itens.linha(QStringLiteral("('ITEM%1', 'PRODUTO DE TESTE NUMERO %2', 'UN')").arg(codigo(i, 4)).arg(i));
        itens.envia();
        tr.commit();
    }

    const int total = t.ordens + t.emAtendimento;
    for (int inicio = 0; inicio < total; inicio += kOrdensPorTransacao) {
        dao::Transaction tr(db);
        Insercoes cabecalhos(db, QStringLiteral(
            "INSERT INTO ORDEMEXP (EMPRESA, UNIDADE, TIPO_DEPOSITANTE, DEPOSITANTE, NUMERO_OE, TIPO_EMPRESA, COD_EMPRESA, "
            "TIPO_TRANS, TRANSPORTADORA, TIPO_REDES, REDESPACHO, END_ENTR_PEDIDO, MATR_EMISSAO_OE, DATA_EMISSAO_OE, "
            "MATR_IMPORTA_OE, DATA_IMPORTA_OE, MATR_ENCERRA_OE, LOCAL_ESTOQUE, STATUS_OE, NUMERO_NFF, DATA_ENCERRA_OE) VALUES "));
        Insercoes linhas(db, QStringLiteral(
            "INSERT INTO ORDEMEXPNF (EMPRESA, UNIDADE, TIPO_DEPOSITANTE, DEPOSITANTE, NUMERO_OE, LINHA_OE, LINHA_NFF, "
            "COD_ITEM, PESO_LIQ_ITEM, QUANTIDADE_OE, VALOR_LINHA_NFF, NUMERO_PEDIDO, LINHA_PEDIDO, ENTREGA_PEDIDO, "
            "APLICACAO) VALUES "));
        Insercoes servicos(db, QStringLiteral(
            "INSERT INTO ATENDIMENTO (EMPRESA, UNIDADE, ATENDIMENTO, TIPO_DEPOSITANTE, DEPOSITANTE, MATR_EMISSAO, "
            "DATA_EMISSAO, DATA_IMPRESSAO, DATA_CONFIRMACAO, DATA_ENCERRAMENTO) VALUES "));
        Insercoes ordensServico(db, QStringLiteral(
            "INSERT INTO ATENDIMENTODET (EMPRESA, UNIDADE, ATENDIMENTO, TIPO_DEPOSITANTE, DEPOSITANTE, NUMERO_OE, "
            "MATR_ASSOCIACAO_AT, DATA_ASSOCIACAO_AT, TRANSF_EXPEDICAO) VALUES "));
        const QDate base(2024, 1, 1);
        for (int n = inicio; n < std::min(total, inicio + kOrdensPorTransacao); ++n) {
            const QString depositante = codigo(n % kDepositantes + 1, 5);
            // The orders after the open ones are in services of their depositor: new, confirmed
            // (printed) or closed with their orders, in turn.
            const int s = n >= t.ordens ? (n - t.ordens) / kOrdensPorAtendimento : -1;
            const bool encerrada = s >= 0 && s % 3 == 2;
            const QString numero = codigo(n + 1, 10);
            const int cliente = clienteDa(n);
            const QString endereco = comEndereco(cliente) && n % 2 == 0 ? QStringLiteral("01") : QStringLiteral("00");
            const QString emissao = base.addDays(n % 365).toString(QStringLiteral("yyyy-MM-dd"));
            cabecalhos.linha(QStringLiteral("('01', '01      ', 'D', '%1', '%2', 'C', '%3', 'T', '%4', ' ', '     ', '%5', "
                                            "'BENCH          ', '%6', 'BENCH          ', '%6 08:00:00', '               ', "
                                            "'          ', '%8', '%7', %9)")
                                 .arg(depositante, numero, codigo(cliente, 5), codigo((n * 7) % kTransportadoras + 1, 5),
                                      endereco, emissao, codigo(n + 1, 10), encerrada ? QStringLiteral("E") : QStringLiteral("A"),
                                      encerrada ? QStringLiteral("'2024-06-03 17:00:00'") : QStringLiteral("NULL")));
            const int nLinhas = 1 + (n * 7 + n / 3) % 5;
            for (int k = 0; k < nLinhas; ++k) {
                linhas.linha(QStringLiteral("('01', '01      ', 'D', '%1', '%2', '%3', '%3', 'ITEM%4', 1.000, %5.000, 10.00, "
                                            "'          ', '  ', '   ', '               ')")
                                 .arg(depositante, numero, codigo(k + 1, 2), codigo((n * 31 + k * 17) % kItens + 1, 4))
                                 .arg(1 + (n + k) % 40));
                ++t.linhas;
            }
            if (s >= 0) {
                const QString atendimento = codigo(s + 1, 10);
                static const char *const datas[3] = {"NULL, NULL, NULL",
                                                     "'2024-06-01 10:00:00', '2024-06-01 11:00:00', NULL",
                                                     "'2024-06-01 10:00:00', '2024-06-01 11:00:00', '2024-06-03 17:00:00'"};
                if ((n - t.ordens) % kOrdensPorAtendimento == 0)
                    for (int d = 1; d <= kDepositantes; ++d)
                        servicos.linha(QStringLiteral("('01', '01      ', '%1', 'D', '%2', 'BENCH          ', "
                                                      "'2024-06-01 09:00:00', %3)")
                                           .arg(atendimento, codigo(d, 5), QLatin1String(datas[s % 3])));
                ordensServico.linha(QStringLiteral("('01', '01      ', '%1', 'D', '%2', '%3', 'BENCH          ', "
                                                   "'2024-06-01 09:00:00', 'S')")
                                        .arg(atendimento, depositante, numero));
            }
        }
        cabecalhos.envia();
        linhas.envia();
        servicos.envia();
        ordensServico.envia();
        tr.commit();
    }
    return t;
}

double ms(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

// A query window of the family: how it is made, the selection typed before the click, and the
// SELECTs it runs (the replay's yardstick).
struct Janela {
    const char *menu;
    std::function<std::unique_ptr<JanelaConsulta>()> cria;
    std::function<void(JanelaConsulta &)> seleciona;
    std::function<QStringList(const InstantaneoConsulta &)> selects;
};

template <class C>
QStringList comandosDe(const InstantaneoConsulta &i)
{
    const C c;
    QStringList r;
    if (!c.existencia(i).isEmpty())
        r << c.existencia(i);
    return r + c.secoes(i);
}

std::vector<Janela> janelas()
{
    const auto nada = [](JanelaConsulta &) {};
    return {
        {"3.1.1-. Detalhada por Depositante", [] { return std::make_unique<frmConZQOeDet>(); },
         [](JanelaConsulta &j) {
             auto &w = static_cast<frmConZQOeDet &>(j);
             test::digita(w.ui.txtCódigoEmpresa, QStringLiteral("1"));
             QTest::keyClick(w.ui.txtCódigoEmpresa, Qt::Key_Return);
         },
         [](const InstantaneoConsulta &i) { return comandosDe<ConsultaOrdensDetalhadas>(i) << VolumesOrdensDetalhadas(i); }},
        {"3.1.2-. Sem Atendimento", [] { return std::make_unique<frmConZQOes>(); }, nada,
         comandosDe<ConsultaOrdensSemAtendimento>},
        {"3.1.3-. Com Atendimento", [] { return std::make_unique<frmConZQOea>(); }, nada,
         comandosDe<ConsultaOrdensComAtendimento>},
        {"3.1.4-. Em Expedição", [] { return std::make_unique<frmConZQOex>(); }, nada, comandosDe<ConsultaOrdensEmExpedicao>},
        {"3.1.5-. Expedidas", [] { return std::make_unique<frmConZQOeb>(); }, nada, comandosDe<ConsultaOrdensExpedidas>},
        {"3.1.6-. Resumo no período", [] { return std::make_unique<frmConZQGer>(); },
         [](JanelaConsulta &j) {
             auto &w = static_cast<frmConZQGer &>(j);
             test::digita(w.ui.txtInicial, QStringLiteral("01012024"));
             test::digita(w.ui.txtFinal, QStringLiteral("31122024"));
         },
         comandosDe<resumoOperacoes::ConsultaResumoOperacoes>},
    };
}

struct Medida {
    double consulta = std::numeric_limits<double>::max();
    double primeira = 0;   // the first consult: on PostgreSQL it gathers the statistics the tables lack
    int linhasGrade = 0;
    QStringList selects;
    QString mensagem;
};

// Each window's consult, best of `vezes`, on the session's connection.
std::vector<Medida> consultas(int vezes)
{
    test::ScriptedMessages mensagens;
    std::vector<Medida> r;
    for (const Janela &j : janelas()) {
        Medida m;
        for (int v = 0; v < vezes; ++v) {
            mensagens.shown.clear();
            std::unique_ptr<JanelaConsulta> w = j.cria();
            w->show();
            QCoreApplication::processEvents();
            j.seleciona(*w);
            const double t = bench::MsConsulta(*w);
            if (v == 0)
                m.primeira = t;
            m.consulta = std::min(m.consulta, t);
            m.linhasGrade = w->grade()->rows() - 1;
            m.selects = j.selects(w->instantaneo());
            if (!mensagens.shown.isEmpty())
                m.mensagem = mensagens.lastText();
        }
        r.push_back(m);
    }
    return r;
}

// The window's SELECTs through the engine's own client, best of `vezes`, in ms; their rows.
double bruto(const test::TestDatabase &tdb, const QStringList &selects, int vezes, long &linhas)
{
    std::vector<ComandoGravado> comandos;
    for (const QString &sql : selects)
        comandos.push_back({ComandoGravado::Tipo::Leitura, sql});
    linhas = 0;
    for (const QString &sql : selects)
        linhas += sessao().banco().openRecordset(sql).recordCount();
    double melhor = std::numeric_limits<double>::max();
    for (int v = 0; v < vezes; ++v)
        melhor = std::min(melhor, 1000.0 * bench::Repete(tdb, comandos));
    return melhor;
}

// The tables the load grows: autovacuum leaves them alone while the never-analyzed database is
// timed.
const char *const TabelasCarga[] = {"SUPAEMPR", "SUPAENDR", "ENGAITCD", "ORDEMEXP", "ORDEMEXPNF", "ATENDIMENTO", "ATENDIMENTODET"};

void mede(const char *motor, int ordens, int vezes)
{
    qputenv("ZQ_TEST_ENGINE", motor);
    test::TestDatabase tdb;
    auto db = tdb.open();
    const bool postgres = tdb.engine() == test::TestEngine::Postgres;
    if (postgres)
        for (const char *t : TabelasCarga)
            db->execute(QStringLiteral("ALTER TABLE %1 SET (autovacuum_enabled = off)").arg(QLatin1String(t)));
    QElapsedTimer carga;
    carga.start();
    const Tamanhos t = carrega(*db, ordens);
    const double msCarga = ms(carga);
    std::printf("%s: %s open orders in no service + %s in services, %s lines, %d addresses; loaded in %.1f s\n",
                postgres ? "PostgreSQL" : "SQLite", bench::Milhares(t.ordens).c_str(),
                bench::Milhares(t.emAtendimento).c_str(), bench::Milhares(t.linhas).c_str(), t.enderecos, msCarga / 1000);
    std::fflush(stdout);

    // Never analyzed: the loading connection serves the windows; the raw client's run of their
    // SELECTs on the same database shows the plans the engine took.
    bench::AbreSessao(tdb, std::move(db));
    const std::vector<Medida> nunca = consultas(vezes);
    std::vector<double> brutoNunca;
    for (const Medida &m : nunca) {
        long linhas = 0;
        brutoNunca.push_back(bruto(tdb, m.selects, vezes, linhas));
    }
    bench::FechaSessao();

    db = tdb.open();
    db->execute(QStringLiteral("ANALYZE"));
    bench::AbreSessao(tdb, std::move(db));
    const std::vector<Medida> analisado = consultas(vezes);
    std::printf("  (raw: %s, on the analyzed database)\n", bench::DescricaoRaw(postgres));
    const std::vector<Janela> js = janelas();
    for (size_t k = 0; k < js.size(); ++k) {
        long linhas = 0;
        const double cliente = bruto(tdb, analisado[k].selects, vezes, linhas);
        std::printf("  %-34s %7ld rows (grid %6d)  raw %8.1f ms   consult never analyzed %8.1f ms  ratio %5.2f (goal <= 2)   "
                    "analyzed %8.1f ms  ratio %5.2f   (raw %s %8.1f ms)\n",
                    js[k].menu, linhas, nunca[k].linhasGrade, cliente, nunca[k].consulta, nunca[k].consulta / cliente,
                    analisado[k].consulta, analisado[k].consulta / cliente,
                    postgres ? "after the consults' own statistics" : "never analyzed", brutoNunca[k]);
        std::printf("    first consult never analyzed %.1f ms%s\n", nunca[k].primeira,
                    postgres ? " (it gathers the statistics the tables it reads lack)" : "");
        if (!nunca[k].mensagem.isEmpty() || !analisado[k].mensagem.isEmpty())
            std::printf("    (message: %s)\n", qPrintable(nunca[k].mensagem.isEmpty() ? analisado[k].mensagem : nunca[k].mensagem));
        if (nunca[k].linhasGrade != analisado[k].linhasGrade)
            std::printf("    GRIDS DIFFER: %d rows never analyzed, %d analyzed\n", nunca[k].linhasGrade, analisado[k].linhasGrade);
    }
    std::fflush(stdout);
    bench::FechaSessao();
}

// The demo database as a user's, grown by SQL with open orders of one depositor in no service
// (two lines each), never analyzed: "3.1.2-. Sem Atendimento" with its default selection, once.
void medeDemo(const char *motor, int ordens)
{
    qputenv("ZQ_TEST_ENGINE", motor);
    test::TestDatabase tdb;
    auto db = tdb.open();
    tdb.loadDemo(*db);
    const bool postgres = tdb.engine() == test::TestEngine::Postgres;
    const dao::Recordset dep = db->openRecordset(QStringLiteral(
        "SELECT EMPRESA, UNIDADE, TIPO_DEPOSITANTE, DEPOSITANTE, TIPO_EMPRESA, COD_EMPRESA, TIPO_TRANS, TRANSPORTADORA FROM "
        "ORDEMEXP WHERE EMPRESA = '01' ORDER BY NUMERO_OE"));
    const dao::Recordset linha = db->openRecordset(QStringLiteral("SELECT COD_ITEM FROM ORDEMEXPNF ORDER BY NUMERO_OE"));
    if (dep.eof() || linha.eof()) {
        std::printf("%s demo: no order to copy\n", motor);
        return;
    }
    QElapsedTimer carga;
    carga.start();
    {
        dao::Transaction tr(*db);
        Insercoes cabecalhos(*db, QStringLiteral("INSERT INTO ORDEMEXP (EMPRESA, UNIDADE, TIPO_DEPOSITANTE, DEPOSITANTE, "
                                                 "NUMERO_OE, TIPO_EMPRESA, COD_EMPRESA, TIPO_TRANS, TRANSPORTADORA, "
                                                 "END_ENTR_PEDIDO, DATA_EMISSAO_OE, DATA_IMPORTA_OE, STATUS_OE, NUMERO_NFF) VALUES "));
        Insercoes linhas(*db, QStringLiteral("INSERT INTO ORDEMEXPNF (EMPRESA, UNIDADE, TIPO_DEPOSITANTE, DEPOSITANTE, NUMERO_OE, "
                                             "LINHA_OE, LINHA_NFF, COD_ITEM, QUANTIDADE_OE) VALUES "));
        const auto c = [&](int k) { return dep.text(k); };
        for (int n = 0; n < ordens; ++n) {
            const QString numero = codigo(8000000 + n, 10);
            cabecalhos.linha(QStringLiteral("('%1', '%2', '%3', '%4', '%5', '%6', '%7', '%8', '%9', '00', '2024-03-01', "
                                            "'2024-03-01 08:00:00', 'A', '%5')")
                                 .arg(c(0), c(1), c(2), c(3), numero, c(4), c(5), c(6), c(7)));
            for (int k = 1; k <= 2; ++k)
                linhas.linha(QStringLiteral("('%1', '%2', '%3', '%4', '%5', '%6', '%6', '%7', %8.000)")
                                 .arg(c(0), c(1), c(2), c(3), numero, codigo(k, 2), linha.text(0).trimmed())
                                 .arg(k));
        }
        cabecalhos.envia();
        linhas.envia();
        tr.commit();
    }
    std::printf("%s demo + %s open orders of depositor %s-%s in no service (by SQL in %.1f s, never analyzed)\n",
                postgres ? "PostgreSQL" : "SQLite", bench::Milhares(ordens).c_str(), qPrintable(dep.text(2)),
                qPrintable(dep.text(3)), ms(carga) / 1000);
    db.reset();
    bench::AbreSessao(tdb, tdb.open());
    test::ScriptedMessages mensagens;
    frmConZQOes w;
    const double janela = bench::MsConsulta(w);
    std::printf("  \"3.1.2-. Sem Atendimento\", default selection: %d grid rows in %.2f s%s\n", w.grade()->rows() - 1,
                janela / 1000, mensagens.shown.isEmpty() ? "" : qPrintable(QStringLiteral(" (message: ") + mensagens.lastText() + QLatin1Char(')')));
    std::fflush(stdout);
    bench::FechaSessao();
}

}   // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    AplicacaoGuardada app(argc, argv);   // the program's own application object
    const int ordens = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
    const int demo = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20000;
    std::printf("order queries, default selections (3.1.1: depositor 00001; 3.1.6: the year 2024): %d depositors, %d carriers, "
                "%s clients, %d items (best of 3)\n",
                kDepositantes, kTransportadoras, bench::Milhares(kClientes).c_str(), kItens);
    return bench::MedeNosMotores("consulta_ordens_bench", [&](const char *motor) {
        mede(motor, ordens, 3);
        medeDemo(motor, demo);
    });
}
