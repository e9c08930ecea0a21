// The largest order listing: "Ordens de Expedição sem Atendimento" per order, grouped by
// depositor, over 100,000 open orders in no service (1 to 5 lines each) and a fifth as many
// again in services, which the consult leaves out. 20 depositors, 50 carriers, 2,000 clients (a
// fifth of them with a delivery address of their own, named by half of their orders), 500 items.
// The window offscreen from the click on "&Consultar" to its end state (query, look-ups, group
// rows, grid and widths), against the same main SELECT fetched to its last row by the engine's
// own C client (libsqlite3, libpq; bench/support's replay), best of three; the database layer's
// own fetch (Database::openRecordset) beside them. The goal is a ratio of at most 2. It reports,
// never fails.
//
//   consulta_ordens_bench [orders]      (default 100000)
//
// SQLite runs in a temporary folder; PostgreSQL on the server scripts/bench.sh starts
// (ZQ_PG_HOST / ZQ_PG_PORT / ZQ_PG_USER), skipped without one.

#include "Repeticao.h"
#include "ScriptedMessages.h"
#include "SessaoBench.h"
#include "Volume.h"
#include "TestDb.h"

#include "core/db/Sessao.h"
#include "core/grid/Grade.h"
#include "queries/OrdensSemAtendimento.h"
#include "queries/frmConZQOes.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <limits>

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
    t.emAtendimento = ordens / 5;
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
            "DATA_EMISSAO) VALUES "));
        Insercoes ordensServico(db, QStringLiteral(
            "INSERT INTO ATENDIMENTODET (EMPRESA, UNIDADE, ATENDIMENTO, TIPO_DEPOSITANTE, DEPOSITANTE, NUMERO_OE, "
            "MATR_ASSOCIACAO_AT, DATA_ASSOCIACAO_AT, TRANSF_EXPEDICAO) VALUES "));
        const QDate base(2024, 1, 1);
        for (int n = inicio; n < std::min(total, inicio + kOrdensPorTransacao); ++n) {
            const QString depositante = codigo(n % kDepositantes + 1, 5);
            const QString numero = codigo(n + 1, 10);
            const int cliente = clienteDa(n);
            const QString endereco = comEndereco(cliente) && n % 2 == 0 ? QStringLiteral("01") : QStringLiteral("00");
            const QString emissao = base.addDays(n % 365).toString(QStringLiteral("yyyy-MM-dd"));
            cabecalhos.linha(QStringLiteral("('01', '01      ', 'D', '%1', '%2', 'C', '%3', 'T', '%4', ' ', '     ', '%5', "
                                            "'BENCH          ', '%6', 'BENCH          ', '%6 08:00:00', '               ', "
                                            "'          ', 'A', '%7', NULL)")
                                 .arg(depositante, numero, codigo(cliente, 5), codigo((n * 7) % kTransportadoras + 1, 5),
                                      endereco, emissao, codigo(n + 1, 10)));
            const int nLinhas = 1 + (n * 7 + n / 3) % 5;
            for (int k = 0; k < nLinhas; ++k) {
                linhas.linha(QStringLiteral("('01', '01      ', 'D', '%1', '%2', '%3', '%3', 'ITEM%4', 1.000, %5.000, 10.00, "
                                            "'          ', '  ', '   ', '               ')")
                                 .arg(depositante, numero, codigo(k + 1, 2), codigo((n * 31 + k * 17) % kItens + 1, 4))
                                 .arg(1 + (n + k) % 40));
                ++t.linhas;
            }
            // The orders after the open ones are in services of their depositor.
            if (n >= t.ordens) {
                const int s = (n - t.ordens) / kOrdensPorAtendimento;
                const QString atendimento = codigo(s + 1, 10);
                if ((n - t.ordens) % kOrdensPorAtendimento == 0)
                    for (int d = 1; d <= kDepositantes; ++d)
                        servicos.linha(QStringLiteral("('01', '01      ', '%1', 'D', '%2', 'BENCH          ', '2024-06-01 09:00:00')")
                                           .arg(atendimento, codigo(d, 5)));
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
    db.execute(QStringLiteral("ANALYZE"));
    return t;
}

double ms(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

void mede(const char *motor, int ordens, int vezes)
{
    qputenv("ZQ_TEST_ENGINE", motor);
    test::TestDatabase tdb;
    auto db = tdb.open();
    QElapsedTimer carga;
    carga.start();
    const Tamanhos t = carrega(*db, ordens);
    const double msCarga = ms(carga);

    bench::AbreSessao(tdb, std::move(db));
    Sessao &s = sessao();
    test::ScriptedMessages mensagens;

    double janela = std::numeric_limits<double>::max(), camada = janela, cliente = janela;
    int linhas = 0, linhasGrade = 0;
    for (int v = 0; v < vezes; ++v) {
        QString sql;
        {
            frmConZQOes w;   // per order, grouped by depositor: the window's defaults
            janela = std::min(janela, bench::MsConsulta(w));
            linhasGrade = w.grade()->rows() - 1;
            if (!mensagens.shown.isEmpty())
                std::printf("  (message: %s)\n", qPrintable(mensagens.lastText()));
            sql = ConsultaOrdensSemAtendimento().principal(w.instantaneo());
        }
        QElapsedTimer relogio;
        relogio.start();
        {
            const dao::Recordset rs = s.banco().openRecordset(sql);
            linhas = rs.recordCount();
        }
        camada = std::min(camada, ms(relogio));
        cliente = std::min(cliente, 1000.0 * bench::Repete(tdb, {{ComandoGravado::Tipo::Leitura, sql}}));
    }

    const bool postgres = tdb.engine() == test::TestEngine::Postgres;
    std::printf("%s: %s open orders in no service + %s in services, %s lines, %d addresses; loaded in %.1f s\n",
                postgres ? "PostgreSQL" : "SQLite", bench::Milhares(t.ordens).c_str(),
                bench::Milhares(t.emAtendimento).c_str(), bench::Milhares(t.linhas).c_str(), t.enderecos, msCarga / 1000);
    std::printf("  (%s)\n", bench::DescricaoRaw(postgres));
    std::printf("%-10s %7d rows (grid %7d)   C client %9.1f ms   layer fetch %9.1f ms   consult %9.1f ms   "
                "ratio %.2f (goal <= 2)\n",
                postgres ? "PostgreSQL" : "SQLite", linhas, linhasGrade, cliente, camada, janela, janela / cliente);
    std::fflush(stdout);
    bench::FechaSessao();
}

}   // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int ordens = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
    std::printf("orders without a service, per order grouped by depositor: %d depositors, %d carriers, %s clients, "
                "%d items (best of 3)\n",
                kDepositantes, kTransportadoras, bench::Milhares(kClientes).c_str(), kItens);
    return bench::MedeNosMotores("consulta_ordens_bench", [&](const char *motor) { mede(motor, ordens, 3); });
}
