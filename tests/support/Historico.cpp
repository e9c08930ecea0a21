/*
 * Seeds a deterministic stock and order history from Historico's settings. It registers locations
 * through MontaEstoque, then writes a journal of entries, exits and paired transfers spread from
 * fim less anos years up to fim, top-up entries on fim, the positive balances those movements
 * leave, and closed orders grouped into services. Every row goes through one Escritor, which keeps
 * a Lote per table that gathers rows into multi-row inserts, and commits after each
 * linhasPorTransacao rows counted over all tables together. Balances are summed in memory as the
 * journal is written, so ADMAESTQ agrees with ADMATRNS. The same semente gives the same rows.
 */
#include "Historico.h"

#include "Estoque.h"

#include "core/db/Comando.h"

#include <QDateTime>

#include <map>
#include <memory>
#include <random>
#include <vector>

namespace zq::test {

namespace {

// Rows of one table gathered into multi-row inserts; the rows of a transaction are committed
// together every `porTransacao` rows of the whole seed (see Escritor).
class Lote
{
public:
    Lote(QString tabela, int porComando) : m_tabela(std::move(tabela)), m_porComando(porComando) {}

    // Starts a new insert for the table when none is pending, and otherwise adds a row to the
    // pending one. m_linhas counts the rows of the pending insert only, so with porComando 3 the
    // third call makes cheio() true.
    Comando &linha()
    {
        if (!m_cmd) {
            m_cmd = std::make_unique<Comando>(Comando::insercao(m_tabela));
            m_linhas = 0;
        } else {
            m_cmd->linha();
        }
        ++m_linhas;
        return *m_cmd;
    }
    bool cheio() const { return m_cmd && m_linhas >= m_porComando; }
    // Sends the pending insert in the SQL of the given server kind and drops it, so the next
    // linha() starts a fresh insert. With nothing pending it sends nothing.
    void descarrega(dao::Database &db, const QString &servidor)
    {
        if (!m_cmd)
            return;
        db.execute(m_cmd->sql(servidor));
        m_cmd.reset();
    }

private:
    QString m_tabela;
    int m_porComando;
    std::unique_ptr<Comando> m_cmd;
    int m_linhas = 0;
};

// The open transaction and the batches of every table written in it.
class Escritor
{
public:
    // Keeps h by reference, so the Historico must outlive the Escritor.
    Escritor(dao::Database &db, QString servidor, const Historico &h) : m_db(db), m_servidor(std::move(servidor)), m_h(h) {}
    ~Escritor() = default;

    // Creates one Lote per table on first use. The map's nodes and the Lotes they own never move,
    // so the references SemeiaHistorico keeps stay valid while the Escritor lives.
    Lote &lote(const QString &tabela)
    {
        auto it = m_lotes.find(tabela);
        if (it == m_lotes.end())
            it = m_lotes.emplace(tabela, std::make_unique<Lote>(tabela, m_h.linhasPorComando)).first;
        return *it->second;
    }
    // After a row: the batch goes when full, the transaction when it holds enough rows.
    void depois(Lote &l)
    {
        // The transaction is opened before any batch can be sent, so every insert runs inside one.
        if (!m_transacao)
            m_transacao = std::make_unique<dao::Transaction>(m_db);
        if (l.cheio())
            l.descarrega(m_db, m_servidor);
        // m_naTransacao counts rows of all tables. With linhasPorTransacao 1000, the thousandth
        // row commits and sends every table's partial batch with it.
        if (++m_naTransacao >= m_h.linhasPorTransacao)
            confirma();
    }
    // Rows reach the database only through descarrega, so this must follow the last row. It opens
    // a transaction if none is open, sends every pending batch, then commits.
    void confirma()
    {
        if (!m_transacao)
            m_transacao = std::make_unique<dao::Transaction>(m_db);
        // Batches are sent in the map's table-name order, not in the order their rows were added.
        for (auto &[nome, l] : m_lotes)
            l->descarrega(m_db, m_servidor);
        m_transacao->commit();
        m_transacao.reset();
        m_naTransacao = 0;
    }
    const QString &servidor() const { return m_servidor; }

private:
    dao::Database &m_db;
    QString m_servidor;
    const Historico &m_h;
    std::map<QString, std::unique_ptr<Lote>> m_lotes;
    std::unique_ptr<dao::Transaction> m_transacao;
    // Rows added since the last commit, across all tables.
    long m_naTransacao = 0;
};

// 42 gives "0000000042".
QString numeroDezDigitos(long n) { return QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0')); }

}   // namespace

// 7 gives "H00007"; LocalHistorico(3) gives "H003".
QString ItemHistorico(int i) { return QStringLiteral("H%1").arg(i, 5, 10, QLatin1Char('0')); }
QString LocalHistorico(int l) { return QStringLiteral("H%1").arg(l, 3, 10, QLatin1Char('0')); }

ResumoHistorico SemeiaHistorico(const TestDatabase &tdb, dao::Database &db, const Historico &h)
{
    const QString k = tdb.serverKind();
    ResumoHistorico r;
    {
        // MontaEstoque registers the locations in a block of its own, which ends its life before
        // the Escritor writes any row.
        MontaEstoque m(db, k, h.empresa, h.unidade);
        for (int l = 1; l <= h.locais; ++l)
            m.local(LocalHistorico(l), h.depositante);
    }

    Escritor w(db, k, h);
    std::mt19937 rnd(h.semente);
    // h.itens and h.locais must be at least 1, since sorteio takes the remainder by its argument.
    auto sorteio = [&](int ate) { return int(rnd() % unsigned(ate)) + 1; };   // 1..ate

    // Balances in whole units per item and location (index item * locais + local).
    std::vector<long> saldo(size_t(h.itens + 1) * size_t(h.locais + 1), 0);
    // The date of the last positive movement of each place, later written as AESTQ_DATA_ENTRADA.
    std::vector<QString> entrada(saldo.size());
    // Row 0 and column 0 stay unused because items and locations are 1-based. With locais 4,
    // idx(2, 3) is 2 * 5 + 3 = 13.
    auto idx = [&](int i, int l) { return size_t(i) * size_t(h.locais + 1) + size_t(l); };
    std::map<QString, long> numeros;   // the last number of each document code
    const QDate inicio = h.fim.addYears(-h.anos);
    const long dias = inicio.daysTo(h.fim);

    Lote &diario = w.lote(QStringLiteral("ADMATRNS"));
    // Writes one journal row and keeps saldo and entrada in step with it. qtd is stored as given,
    // and its sign is stored again in ATRNS_SINAL.
    auto lanca = [&](int i, const QString &doc, long num, int l, long qtd, const QString &data, const QString &hora) {
        Comando &c = diario.linha();
        c.valor(QStringLiteral("ATRNS_EMPRESA"), Texto(h.empresa, 2))
            .valor(QStringLiteral("ATRNS_UNIDADE"), Texto(h.unidade, 8))
            .valor(QStringLiteral("ATRNS_COD_ITEM"), Texto(ItemHistorico(i), 16))
            .valor(QStringLiteral("ATRNS_DOCUMENTO"), Texto(doc, 5))
            .valor(QStringLiteral("ATRNS_NUM_DOCUM"), Codigo(numeroDezDigitos(num), 10))
            .valor(QStringLiteral("ATRNS_LOCALIZACAO"), Texto(LocalHistorico(l), 10))
            .valor(QStringLiteral("ATRNS_LOTE"), Texto(QString(), 15))
            .valor(QStringLiteral("ATRNS_DATA"), Texto(data, 8))
            .valor(QStringLiteral("ATRNS_HORA"), Texto(hora, 10))
            .valor(QStringLiteral("ATRNS_MATRICULA"), Texto(QStringLiteral("HISTORICO"), 15))
            .valor(QStringLiteral("ATRNS_QTD_ESTOQUE"), Inteiro(qtd))
            .valor(QStringLiteral("ATRNS_SINAL"), Texto(qtd < 0 ? QStringLiteral("-") : QStringLiteral("+"), 1))
            .valor(QStringLiteral("ATRNS_APLICACAO"), Texto(QString(), 15))
            .valor(QStringLiteral("ATRNS_FLAG_CTB"), Texto(QString(), 1))
            .valor(QStringLiteral("ATRNS_COD_PROJETO"), Texto(QString(), 50));
        w.depois(diario);
        ++r.diario;
        saldo[idx(i, l)] += qtd;
        if (qtd > 0)
            entrada[idx(i, l)] = data;
    };
    Lote &parLocais = w.lote(QStringLiteral("ADMATRNF"));
    Lote &parItens = w.lote(QStringLiteral("ADMATRIT"));
    // Writes the pair row of a transfer: ADMATRNF when the item stays the same and only the
    // locations differ, ADMATRIT when the item changes. Both carry the exit's and the entry's
    // document numbers.
    auto pareia = [&](int i, long numO, int o, int id, long numD, int d, long qtd) {
        if (i == id) {
            parLocais.linha()
                .valor(QStringLiteral("ATRNF_EMPRESA"), Texto(h.empresa, 2))
                .valor(QStringLiteral("ATRNF_UNIDADE"), Texto(h.unidade, 8))
                .valor(QStringLiteral("ATRNF_COD_ITEM"), Texto(ItemHistorico(i), 16))
                .valor(QStringLiteral("ATRNF_DOCUMENTO_O"), Texto(h.docSaida, 5))
                .valor(QStringLiteral("ATRNF_NUM_DOCUM_O"), Codigo(numeroDezDigitos(numO), 10))
                .valor(QStringLiteral("ATRNF_LOCAL_O"), Texto(LocalHistorico(o), 10))
                .valor(QStringLiteral("ATRNF_LOTE_O"), Texto(QString(), 15))
                .valor(QStringLiteral("ATRNF_DOCUMENTO_D"), Texto(h.docEntrada, 5))
                .valor(QStringLiteral("ATRNF_NUM_DOCUM_D"), Codigo(numeroDezDigitos(numD), 10))
                .valor(QStringLiteral("ATRNF_LOCAL_D"), Texto(LocalHistorico(d), 10))
                .valor(QStringLiteral("ATRNF_LOTE_D"), Texto(QString(), 15))
                .valor(QStringLiteral("ATRNF_QTD_ESTOQUE"), Inteiro(qtd));
            w.depois(parLocais);
        } else {
            parItens.linha()
                .valor(QStringLiteral("ATRIT_EMPRESA"), Texto(h.empresa, 2))
                .valor(QStringLiteral("ATRIT_UNIDADE"), Texto(h.unidade, 8))
                .valor(QStringLiteral("ATRIT_COD_ITEM_O"), Texto(ItemHistorico(i), 16))
                .valor(QStringLiteral("ATRIT_DOCUMENTO_O"), Texto(h.docSaida, 5))
                .valor(QStringLiteral("ATRIT_NUM_DOCUM_O"), Codigo(numeroDezDigitos(numO), 10))
                .valor(QStringLiteral("ATRIT_LOCAL_O"), Texto(LocalHistorico(o), 10))
                .valor(QStringLiteral("ATRIT_LOTE_O"), Texto(QString(), 15))
                .valor(QStringLiteral("ATRIT_COD_ITEM_D"), Texto(ItemHistorico(id), 16))
                .valor(QStringLiteral("ATRIT_DOCUMENTO_D"), Texto(h.docEntrada, 5))
                .valor(QStringLiteral("ATRIT_NUM_DOCUM_D"), Codigo(numeroDezDigitos(numD), 10))
                .valor(QStringLiteral("ATRIT_LOCAL_D"), Texto(LocalHistorico(d), 10))
                .valor(QStringLiteral("ATRIT_LOTE_D"), Texto(QString(), 15))
                .valor(QStringLiteral("ATRIT_QTD_ESTOQUE"), Inteiro(qtd));
            w.depois(parItens);
        }
        ++r.pareamentos;
    };

    // The events in time order: entries 30 %, exits 20 %, transfers between locations 45 % and
    // between items 5 %; an exit or a transfer from an empty place becomes an entry.
    long evento = 0;
    while (r.diario < h.linhasDiario) {
        // Dates grow with the rows written: dias 730 and linhasDiario 1000 put row 500 on day 365.
        const long dia = dias * r.diario / std::max(1L, h.linhasDiario);
        const QString data = inicio.addDays(dia).toString(QStringLiteral("yyyyMMdd"));
        // Times start at 06:00:00, advance one second per event and wrap after 50000 events, so
        // they stay before 19:53:20.
        const QString hhmmss = QTime(6, 0).addSecs(int(evento % 50000)).toString(QStringLiteral("HHmmss"));
        ++evento;
        const int tipo = sorteio(100);
        const int i = sorteio(h.itens);
        const int l = sorteio(h.locais);
        const long disponivel = saldo[idx(i, l)];
        const bool sobraUma = h.linhasDiario - r.diario < 2;
        // A transfer writes two rows, so with one row left it becomes an entry and the loop ends
        // at exactly linhasDiario rows; with 10 wanted and 9 written, tipo 70 writes one entry. An
        // empty or negative balance also turns an exit or transfer into an entry.
        if (tipo <= 30 || disponivel <= 0 || (tipo > 50 && sobraUma)) {
            lanca(i, QStringLiteral("ENT"), ++numeros[QStringLiteral("ENT")], l, sorteio(50), data, hhmmss + QStringLiteral("00-0"));
        } else if (tipo <= 50) {
            // An exit takes at most the balance, so no balance goes below zero.
            lanca(i, QStringLiteral("SAI"), ++numeros[QStringLiteral("SAI")], l, -std::min<long>(disponivel, sorteio(30)), data,
                  hhmmss + QStringLiteral("00-0"));
        } else {
            const long q = std::min<long>(disponivel, sorteio(30));
            int d = sorteio(h.locais);
            const int id = tipo <= 95 ? i : sorteio(h.itens);
            // A transfer to the same item and location moves to the next location and wraps
            // around: with locais 4, location 4 becomes 1.
            if (d == l && id == i)
                d = l % h.locais + 1;
            const long numO = ++numeros[h.docSaida];
            const long numD = ++numeros[h.docEntrada];
            // The exit is written before the entry, and its time ends in "00" against the entry's
            // "01", so in the same second the exit's time sorts first.
            lanca(i, h.docSaida, numO, l, -q, data, hhmmss + QStringLiteral("00-0"));
            lanca(id, h.docEntrada, numD, d, q, data, hhmmss + QStringLiteral("01-0"));
            pareia(i, numO, l, id, numD, d, q);
        }
    }

    {
        const QString data = h.fim.toString(QStringLiteral("yyyyMMdd"));
        // Writes top-up entries dated fim at 18:00 for the first itensReforco items at the first
        // locaisReforco locations, each capped by the real counts. They add to r.diario, which
        // then ends above linhasDiario.
        for (int i = 1; i <= std::min(h.itensReforco, h.itens); ++i)
            for (int l = 1; l <= std::min(h.locaisReforco, h.locais); ++l)
                lanca(i, QStringLiteral("ENT"), ++numeros[QStringLiteral("ENT")], l, h.quantidadeReforco, data,
                      QStringLiteral("18000000-0"));
    }

    Lote &saldos = w.lote(QStringLiteral("ADMAESTQ"));
    for (int i = 1; i <= h.itens; ++i)
        for (int l = 1; l <= h.locais; ++l) {
            // Only positive balances get an ADMAESTQ row. A positive balance came from at least
            // one entry, so its entrada date is always set.
            if (saldo[idx(i, l)] <= 0)
                continue;
            saldos.linha()
                .valor(QStringLiteral("AESTQ_EMPRESA"), Texto(h.empresa, 2))
                .valor(QStringLiteral("AESTQ_UNIDADE"), Texto(h.unidade, 8))
                .valor(QStringLiteral("AESTQ_COD_ITEM"), Texto(ItemHistorico(i), 16))
                .valor(QStringLiteral("AESTQ_LOCALIZACAO"), Texto(LocalHistorico(l), 10))
                .valor(QStringLiteral("AESTQ_LOTE"), Texto(QString(), 15))
                .valor(QStringLiteral("AESTQ_DATA_ENTRADA"), Texto(entrada[idx(i, l)], 8))
                .valor(QStringLiteral("AESTQ_QTD_ESTOQUE"), Inteiro(saldo[idx(i, l)]));
            w.depois(saldos);
            ++r.saldos;
        }

    // Closed orders in closed services of five orders each.
    Lote &ordens = w.lote(QStringLiteral("ORDEMEXP"));
    Lote &linhas = w.lote(QStringLiteral("ORDEMEXPNF"));
    Lote &servicos = w.lote(QStringLiteral("ATENDIMENTO"));
    Lote &det = w.lote(QStringLiteral("ATENDIMENTODET"));
    Lote &plano = w.lote(QStringLiteral("VERATENDIMENTO"));
    Lote &origens = w.lote(QStringLiteral("VERATENDIMENTODET"));
    // Zero-padded to five digits, so "12" gives "00012"; longer codes stay as they are.
    const QString dep = h.depositante.rightJustified(5, QLatin1Char('0'));
    auto chave = [&](Comando &c) -> Comando & {
        return c.valor(QStringLiteral("EMPRESA"), Texto(h.empresa, 2))
            .valor(QStringLiteral("UNIDADE"), Texto(h.unidade, 8))
            .valor(QStringLiteral("TIPO_DEPOSITANTE"), Texto(QStringLiteral("D"), 1))
            .valor(QStringLiteral("DEPOSITANTE"), Texto(dep, 5));
    };
    QString servico;
    std::map<int, long> noServico;   // item -> quantity of the current service
    // Writes one VERATENDIMENTO and one VERATENDIMENTODET row per item of the current service, in
    // item order, with the quantities of all its orders summed. It then empties the map for the
    // next service.
    auto fechaServico = [&]() {
        for (const auto &[it, q] : noServico) {
            Comando &p = plano.linha();
            p.valor(QStringLiteral("EMPRESA"), Texto(h.empresa, 2))
                .valor(QStringLiteral("UNIDADE"), Texto(h.unidade, 8))
                .valor(QStringLiteral("ATENDIMENTO"), Texto(servico, 10))
                .valor(QStringLiteral("TIPO_DEPOSITANTE"), Texto(QStringLiteral("D"), 1))
                .valor(QStringLiteral("DEPOSITANTE"), Texto(dep, 5))
                .valor(QStringLiteral("COD_ITEM"), Texto(ItemHistorico(it), 16))
                .valor(QStringLiteral("QUANTIDADE"), Inteiro(q))
                .valor(QStringLiteral("VOLUMES"), Inteiro(1))
                .valor(QStringLiteral("MATR_VER"), Texto(QStringLiteral("HISTORICO"), 15))
                .valor(QStringLiteral("MENSAGEM"), Texto(QString(), 80));
            w.depois(plano);
            // The origin location follows from the item as it % locais + 1, so item 6 with 4
            // locations gives H003.
            Comando &o = origens.linha();
            o.valor(QStringLiteral("EMPRESA"), Texto(h.empresa, 2))
                .valor(QStringLiteral("UNIDADE"), Texto(h.unidade, 8))
                .valor(QStringLiteral("ATENDIMENTO"), Texto(servico, 10))
                .valor(QStringLiteral("TIPO_DEPOSITANTE"), Texto(QStringLiteral("D"), 1))
                .valor(QStringLiteral("DEPOSITANTE"), Texto(dep, 5))
                .valor(QStringLiteral("COD_ITEM"), Texto(ItemHistorico(it), 16))
                .valor(QStringLiteral("LOCALORIGEM"), Texto(LocalHistorico(it % h.locais + 1), 10))
                .valor(QStringLiteral("LOCALEXP"), Texto(LocalHistorico(1), 10))
                .valor(QStringLiteral("LOTE"), Texto(QString(), 15))
                .valor(QStringLiteral("QTD_LOCAL_LOTE"), Inteiro(q));
            w.depois(origens);
        }
        noServico.clear();
    };
    for (int n = 0; n < h.ordens; ++n) {
        // Order dates spread over the same span as the journal, all at 09:00.
        const QDateTime quando(inicio.addDays(dias * n / std::max(1, h.ordens)), QTime(9, 0));
        // Each n that is a multiple of 5 closes the open service, if any, and opens number 100000
        // + n / 5; n 10 gives "0000100002".
        if (n % 5 == 0) {
            if (!servico.isEmpty())
                fechaServico();
            servico = numeroDezDigitos(100000 + n / 5);
            Comando &s = servicos.linha();
            s.valor(QStringLiteral("EMPRESA"), Texto(h.empresa, 2))
                .valor(QStringLiteral("UNIDADE"), Texto(h.unidade, 8))
                .valor(QStringLiteral("ATENDIMENTO"), Texto(servico, 10))
                .valor(QStringLiteral("TIPO_DEPOSITANTE"), Texto(QStringLiteral("D"), 1))
                .valor(QStringLiteral("DEPOSITANTE"), Texto(dep, 5));
            // All four steps get the HISTORICO user and the same moment as the order.
            for (const char *passo : {"EMISSAO", "IMPRESSAO", "CONFIRMACAO", "ENCERRAMENTO"})
                s.valor(QStringLiteral("MATR_") + QLatin1String(passo), Texto(QStringLiteral("HISTORICO"), 15))
                    .valor(QStringLiteral("DATA_") + QLatin1String(passo), DataHora(quando));
            w.depois(servicos);
            ++r.atendimentos;
        }
        // The order number is the depositor followed by 50000 + n in five digits, so "00012" and n
        // 3 give "0001250003".
        const QString oe = dep + QStringLiteral("%1").arg(50000 + n, 5, 10, QLatin1Char('0'));
        // Each order is written as closed: status E, invoice "9" followed by n in nine digits, and
        // closure two days after import.
        chave(ordens.linha())
            .valor(QStringLiteral("NUMERO_OE"), Texto(oe, 10))
            .valor(QStringLiteral("TIPO_EMPRESA"), Texto(QStringLiteral("C"), 1))
            .valor(QStringLiteral("COD_EMPRESA"), Texto(QStringLiteral("00100"), 5))
            .valor(QStringLiteral("TIPO_TRANS"), Texto(QStringLiteral("T"), 1))
            .valor(QStringLiteral("TRANSPORTADORA"), Texto(QStringLiteral("00200"), 5))
            .valor(QStringLiteral("DATA_IMPORTA_OE"), DataHora(quando))
            .valor(QStringLiteral("STATUS_OE"), Texto(QStringLiteral("E"), 1))
            .valor(QStringLiteral("NUMERO_NFF"), Texto(QStringLiteral("9%1").arg(n, 9, 10, QLatin1Char('0')), 10))
            .valor(QStringLiteral("DATA_ENCERRA_OE"), DataHora(quando.addDays(2)));
        w.depois(ordens);
        ++r.ordens;
        // Links the order to the service that is currently open.
        chave(det.linha())
            .valor(QStringLiteral("ATENDIMENTO"), Texto(servico, 10))
            .valor(QStringLiteral("NUMERO_OE"), Texto(oe, 10))
            .valor(QStringLiteral("MATR_ASSOCIACAO_AT"), Texto(QStringLiteral("HISTORICO"), 15))
            .valor(QStringLiteral("DATA_ASSOCIACAO_AT"), DataHora(quando))
            .valor(QStringLiteral("TRANSF_EXPEDICAO"), Texto(QStringLiteral("S"), 1));
        w.depois(det);
        // One to five lines per order. Each line's quantity also goes into noServico for the
        // service's plan rows.
        const int nLinhas = sorteio(5);
        for (int li = 1; li <= nLinhas; ++li) {
            const int it = sorteio(h.itens);
            const long q = sorteio(20);
            noServico[it] += q;
            chave(linhas.linha())
                .valor(QStringLiteral("NUMERO_OE"), Texto(oe, 10))
                .valor(QStringLiteral("LINHA_OE"), Codigo(QString::number(li), 2))
                .valor(QStringLiteral("LINHA_NFF"), Codigo(QString::number(li), 2))
                .valor(QStringLiteral("COD_ITEM"), Texto(ItemHistorico(it), 16))
                .valor(QStringLiteral("QUANTIDADE_OE"), Inteiro(q))
                .valor(QStringLiteral("APLICACAO"), Texto(QString(), 15));
            w.depois(linhas);
            ++r.linhasOrdem;
        }
    }
    // Closes the last service here, because the loop closes a service only when the next one
    // begins.
    if (!servico.isEmpty())
        fechaServico();
    // Sends every batch still pending and commits; without this call the last rows would stay in
    // memory.
    w.confirma();
    return r;
}

}   // namespace zq::test
