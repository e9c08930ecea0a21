// The statements of the postings use indexes: a manual entry and exit, a transfer between
// locations and between items, the confirmation of a service, an order import, the volumes of
// the service's orders, the operations of a load manifest and the closing of the service run over a
// database with years of history (a few thousand rows in every growing table), with their
// statements recorded; each statement then goes through the engine's planner. On SQLite
// (EXPLAIN QUERY PLAN) a full scan of a growing table fails, and so does an index search that
// narrows it by nothing but the company, the unit and the depositor (the whole unit's rows).
// On PostgreSQL the same statements are planned with sequential scans discouraged
// (enable_seqscan off): each growing table must be reached through an index condition that
// names a column beyond those.
//
// The windows' reads go through the same check on the same history never analyzed (a volume per
// line): the order queries' SELECTs with a selection their indexes serve, the manifest's
// candidates and pick lists, the volume, closing and label reads with their per-order reads. On
// SQLite a joined table must be reached by its key, not through a range of the selection carried
// over the join. PostgreSQL plans them with the statistics the program itself gathers for tables
// that have none (at login and before a consult), as no plan holds there on guesses alone.

#include "ArquivoOrdens.h"
#include "Atendimentos.h"
#include "DepositanteDemo.h"
#include "Estoque.h"
#include "Expedicao.h"
#include "Historico.h"
#include "Ordens.h"
#include "ScriptedMessages.h"
#include "PostagemTeste.h"
#include "TestDb.h"

#include "core/db/Estatisticas.h"
#include "core/db/Sessao.h"
#include "core/forms/Encerramento.h"
#include "masterdata/Itens.h"
#include "picking/ConfirmacaoAtendimento.h"
#include "picking/ImportacaoOrdens.h"
#include "queries/OrdensAtendidas.h"
#include "queries/OrdensDetalhadas.h"
#include "queries/OrdensEmExpedicao.h"
#include "queries/OrdensSemAtendimento.h"
#include "queries/ResumoOperacoes.h"
#include "shell/CargaSessao.h"
#include "shipping/EncerramentoAtendimento.h"
#include "shipping/Etiquetas.h"
#include "shipping/Observacoes.h"
#include "shipping/Romaneios.h"
#include "shipping/Volumes.h"
#include "stock/Bloqueios.h"
#include "stock/MovimentoManual.h"
#include "stock/Transferencia.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <set>
#include <sqlite3.h>

using namespace zq;

namespace {

// The tables that grow with the warehouse's years: those the program's postings grow.
const std::set<QString> &tabelasCrescentes()
{
    static const std::set<QString> t(TabelasQueCrescem().cbegin(), TabelasQueCrescem().cend());
    return t;
}

// A column that holds one value (or a handful) across a unit's rows: a search by these alone
// reads the unit's whole history.
bool colunaLarga(const QString &coluna)
{
    const QString c = coluna.toUpper();
    return c.endsWith(QLatin1String("EMPRESA")) || c.endsWith(QLatin1String("UNIDADE"))
           || c.endsWith(QLatin1String("DEPOSITANTE"));
}

// The growing tables a statement names, by the name or alias the planner shows.
std::map<QString, QString> tabelasDoComando(const QString &sql)
{
    static const std::set<QString> palavras = {
        QStringLiteral("WHERE"), QStringLiteral("SET"),   QStringLiteral("VALUES"), QStringLiteral("ON"),
        QStringLiteral("INNER"), QStringLiteral("LEFT"),  QStringLiteral("JOIN"),   QStringLiteral("ORDER"),
        QStringLiteral("GROUP"), QStringLiteral("UNION"), QStringLiteral("AND"),    QStringLiteral("OR"),
        QStringLiteral("LIMIT"), QStringLiteral("FOR"),   QStringLiteral("CROSS"),  QStringLiteral("OUTER"),
    };
    std::map<QString, QString> r;
    for (const QString &t : tabelasCrescentes()) {
        // The table's name as a word, not followed by "." (a column named after it), and its alias.
        const QRegularExpression nome(QStringLiteral("\\b") + t + QStringLiteral("\\b(?!\\.)(?:\\s+(?:AS\\s+)?([A-Z_][A-Z0-9_]*))?"),
                                      QRegularExpression::CaseInsensitiveOption);
        auto it = nome.globalMatch(sql);
        while (it.hasNext()) {
            const auto m = it.next();
            r[t] = t;
            const QString alias = m.captured(1).toUpper();
            if (!alias.isEmpty() && !palavras.count(alias))
                r[alias] = t;
        }
    }
    return r;
}

struct Gravado {
    QString operacao;
    QString sql;
};

// SQLite: the plan's lines that read a growing table whole, or through an index by its broad
// columns alone; with `juncoes`, also a table reached through a range on a column it is joined by
// to a table read before (the planner carried the range over the join and left the key unused:
// the range's rows are read again for each row of the loop). The plan is read through the
// engine's own client: the ODBC driver returns no rows for EXPLAIN.
QStringList varredurasSqlite(const QString &arquivo, const QString &sql, bool juncoes = false,
                             const std::map<QString, QString> &alcancadas = {})
{
    // 'alcancadas': the tables the plan must reach by a narrow index, when the statement does not
    // name them itself (a view's).
    const std::map<QString, QString> tabelas = alcancadas.empty() ? tabelasDoComando(sql) : alcancadas;
    if (tabelas.empty())
        return {};
    static const QRegularExpression passo(QStringLiteral("^(SCAN|SEARCH)\\s+(?:TABLE\\s+)?(\\w+)(.*)$"));
    static const QRegularExpression coluna(QStringLiteral("(\\w+)\\s*(?:=|<|>|IS)"));
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(arquivo.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {QStringLiteral("cannot open ") + arquivo};
    }
    sqlite3_stmt *st = nullptr;
    const QByteArray texto = (QStringLiteral("EXPLAIN QUERY PLAN ") + sql).toUtf8();
    if (sqlite3_prepare_v2(db, texto.constData(), -1, &st, nullptr) != SQLITE_OK) {
        const QString erro = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return {QStringLiteral("cannot plan: ") + erro};
    }
    QStringList r;
    std::set<QString> lidas;   // the tables of the steps so far
    static const QRegularExpression faixa(QStringLiteral("(\\w+)\\s*[<>]"));
    // A range on a column the statement joins to a table read before: the range was carried over
    // from that table, and the key equality left unused.
    const auto faixaHerdada = [&](const QString &tabela, const QString &restricoes) {
        auto f = faixa.globalMatch(restricoes);
        while (f.hasNext()) {
            const QString c = f.next().captured(1);
            const QRegularExpression juncao(QStringLiteral("\\b(\\w+)\\.%1\\s*=\\s*\\+?(\\w+)\\.%1\\b").arg(c),
                                            QRegularExpression::CaseInsensitiveOption);
            auto j = juncao.globalMatch(sql);
            while (j.hasNext()) {
                const auto mj = j.next();
                const QString a = mj.captured(1).toUpper(), b = mj.captured(2).toUpper();
                if ((a == tabela && lidas.count(b)) || (b == tabela && lidas.count(a)))
                    return true;
            }
        }
        return false;
    };
    std::set<int> comPasso;   // the plan lines under which a table step has been seen
    while (sqlite3_step(st) == SQLITE_ROW) {
        const int pai = sqlite3_column_int(st, 1);
        const QString detalhe = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 3)));
        const auto m = passo.match(detalhe);
        if (!m.hasMatch())
            continue;
        const QString nome = m.captured(2).toUpper();
        // The first table step under its line drives its loop: its ranges are its own.
        const bool primeiro = comPasso.insert(pai).second;
        const bool herdada = juncoes && !primeiro && faixaHerdada(nome, m.captured(3));
        lidas.insert(nome);
        const auto t = tabelas.find(nome);
        if (t == tabelas.end())
            continue;
        if (m.captured(1) == QLatin1String("SCAN")) {
            r << detalhe;
            continue;
        }
        if (herdada) {
            r << detalhe + QStringLiteral(" (a range carried over a join)");
            continue;
        }
        bool estreita = false;
        auto c = coluna.globalMatch(m.captured(3));
        while (c.hasNext())
            if (!colunaLarga(c.next().captured(1)))
                estreita = true;
        if (!estreita)
            r << detalhe;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return r;
}

// PostgreSQL: the columns of an index, in its order.
QStringList colunasIndice(dao::Database &db, const QString &indice)
{
    static std::map<QString, QStringList> lidas;
    auto it = lidas.find(indice);
    if (it != lidas.end())
        return it->second;
    QStringList r;
    dao::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT a.attname FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid "
                       "JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = ANY (i.indkey) "
                       "WHERE c.relname = '%1' ORDER BY array_position(i.indkey::int2[], a.attnum)")
            .arg(indice.toLower()));
    for (; !rs.eof(); rs.moveNext())
        r << rs.text(0).trimmed().toLower();
    lidas[indice] = r;
    return r;
}

// An index condition narrows when the leading columns it binds (a condition on a later column
// after an unbound one is only a filter over the index's range) include a narrowing column.
bool condicaoEstreita(dao::Database &db, const QString &indice, const QString &condicao)
{
    static const QRegularExpression coluna(QStringLiteral("([a-z_][a-z0-9_]*)\\s*(?:=|<|>|IS\\b)"));
    std::set<QString> ligadas;
    auto c = coluna.globalMatch(condicao);
    while (c.hasNext())
        ligadas.insert(c.next().captured(1));
    for (const QString &col : colunasIndice(db, indice)) {
        if (!ligadas.count(col))
            return false;
        if (!colunaLarga(col))
            return true;
    }
    return false;
}

// PostgreSQL: the nodes of a JSON plan that read a growing table whole, or through an index
// whose bound leading columns are only broad ones.
void nodosPostgres(dao::Database &db, const QJsonObject &no, QStringList &r)
{
    const QString tipo = no.value(QStringLiteral("Node Type")).toString();
    const QString tabela = no.value(QStringLiteral("Relation Name")).toString().toUpper();
    const bool leitura = tipo == QLatin1String("Seq Scan") || tipo == QLatin1String("Index Scan")
                         || tipo == QLatin1String("Index Only Scan") || tipo == QLatin1String("Bitmap Heap Scan");
    if (leitura && tabelasCrescentes().count(tabela)) {
        bool estreita = false;
        QString condicao;
        auto olha = [&](const QJsonObject &n) {
            const QString cond = n.value(QStringLiteral("Index Cond")).toString();
            condicao += cond;
            if (condicaoEstreita(db, n.value(QStringLiteral("Index Name")).toString(), cond))
                estreita = true;
        };
        if (tipo == QLatin1String("Bitmap Heap Scan")) {
            for (const QJsonValue &f : no.value(QStringLiteral("Plans")).toArray())
                olha(f.toObject());
        } else if (tipo != QLatin1String("Seq Scan")) {
            olha(no);
        }
        if (!estreita)
            r << tipo + QStringLiteral(" on ") + tabela + QStringLiteral(" using ") + no.value(QStringLiteral("Index Name")).toString()
                     + QStringLiteral(" (") + condicao + QLatin1Char(')');
    }
    for (const QJsonValue &f : no.value(QStringLiteral("Plans")).toArray())
        nodosPostgres(db, f.toObject(), r);
}

QStringList varredurasPostgres(dao::Database &db, const QString &sql)
{
    if (tabelasDoComando(sql).empty())
        return {};
    const dao::Recordset rs = db.openRecordset(QStringLiteral("EXPLAIN (FORMAT JSON) ") + sql);
    const QJsonArray planos = QJsonDocument::fromJson(rs.text(0).toUtf8()).array();
    QStringList r;
    for (const QJsonValue &p : planos)
        nodosPostgres(db, p.toObject().value(QStringLiteral("Plan")).toObject(), r);
    return r;
}

class PlanosTest : public test::PostagemTeste
{
protected:
    void SetUp() override
    {
        PostagemTeste::SetUp();   // the session and the clock row
        test::MontaEstoque(*db, kind())
            .local(QStringLiteral("EXP1"), Dep, QStringLiteral("E"))
            .parametros(QStringLiteral("TRS"), QStringLiteral("TRE"))
            .documento(encerramento::DocumentoBaixa, QStringLiteral("BAIXA POR ATENDIMENTO"), QStringLiteral("-"), QStringLiteral("N"));
        test::Historico h;
        h.depositante = Dep;
        h.itens = 300;
        h.locais = 10;
        h.linhasDiario = 6000;
        h.ordens = 1500;
        const test::ResumoHistorico r = test::SemeiaHistorico(*tdb, *db, h);
        ASSERT_GT(r.ordens, 1000);
        // The history's orders went out on load manifests, one per order.
        db->execute(QStringLiteral(
            "INSERT INTO ROMANEIODET (EMPRESA, UNIDADE, ROMANEIO, TIPO_TRANS, TRANSPORTADORA, TIPO_DEPOSITANTE, DEPOSITANTE, "
            "NUMERO_OE) SELECT EMPRESA, UNIDADE, NUMERO_OE, COALESCE(TIPO_TRANS, 'T'), COALESCE(TRANSPORTADORA, '00000'), "
            "TIPO_DEPOSITANTE, DEPOSITANTE, NUMERO_OE FROM ORDEMEXP"));
        // The history's statistics, as the server's autovacuum keeps them for tables that grew:
        // the postings below are planned on a warehouse's tables, not on tables the planner has
        // never seen (a confirmation's balance read then takes seconds).
        if (tdb->engine() == test::TestEngine::Postgres && analisaHistorico)
            db->execute(QStringLiteral("ANALYZE"));
        test::ConstrutorOrdens ordens(*db, kind());
        ordens.depositante(Dep).parceiro(QStringLiteral("C"), QStringLiteral("00100")).transportadora(QStringLiteral("00200"));
        test::MontaEstoque cadastro(*db, kind());
        for (int i = 1; i <= 20; ++i) {
            ordens.item(test::ItemHistorico(i), QStringLiteral("1.000"));
            cadastro.item(test::ItemHistorico(i));   // the postings read the item's unit row again
        }
    }

    void TearDown() override
    {
        EXPECT_EQ(fins, 0) << "a posting ended the program";
        PostagemTeste::TearDown();
    }


    // Runs f on a recorded station and keeps its statements under the operation's name.
    void grava(const QString &operacao, const std::function<void(const PostoEstoque &)> &f)
    {
        GravadorComandos gravador;
        PostoEstoque p(*db, QStringLiteral("01"), QStringLiteral("PLANOS"), kind());
        p.gravador = &gravador;
        f(p);
        int leituras = 0, escritas = 0, transacoes = 0;
        for (const ComandoGravado &c : gravador.comandos()) {
            leituras += c.tipo == ComandoGravado::Tipo::Leitura;
            escritas += c.tipo == ComandoGravado::Tipo::Escrita;
            transacoes += c.tipo == ComandoGravado::Tipo::Inicio;
        }
        std::printf("[ statements ] %s: %d reads, %d writes, %d transactions\n", qPrintable(operacao), leituras, escritas,
                    transacoes);
        for (const ComandoGravado &c : gravador.comandos())
            if (c.tipo == ComandoGravado::Tipo::Leitura || c.tipo == ComandoGravado::Tipo::Escrita)
                gravados.push_back({operacao, c.sql});
    }

    estoque::MovimentoManual movimento(const QString &numero, const QString &sinal, const QString &documento)
    {
        estoque::MovimentoManual m;
        m.unidade = Unid;
        m.item = test::ItemHistorico(1);
        m.documento = documento;
        m.numero = numero;
        m.localizacao = test::LocalHistorico(1);
        m.sinal = sinal;
        m.quantidade = Decimal(sinal == QLatin1String("+") ? 50 : 1);
        m.observacao = QStringLiteral("PLANO");
        return m;
    }

    // Every posting of the fixture, recorded; the outcomes must be postings.
    void postaTudo()
    {
        test::ScriptedMessages caixas;
        grava(QStringLiteral("manual entry"), [&](const PostoEstoque &p) {
            EXPECT_EQ(estoque::PostaMovimento(p, movimento(QStringLiteral("9000001"), QStringLiteral("+"), QStringLiteral("ENT"))),
                      estoque::ResultadoMovimento::Postado);
        });
        grava(QStringLiteral("manual exit"), [&](const PostoEstoque &p) {
            EXPECT_EQ(estoque::PostaMovimento(p, movimento(QStringLiteral("9000002"), QStringLiteral("-"), QStringLiteral("SAI"))),
                      estoque::ResultadoMovimento::Postado);
        });
        grava(QStringLiteral("transfer between locations"), [&](const PostoEstoque &p) {
            EXPECT_EQ(TransfereEstoque(p, Unid, test::ItemHistorico(1), test::LocalHistorico(1), QString(), Decimal(2),
                                       test::LocalHistorico(2), test::ItemHistorico(1), programa::TransferenciaLocais),
                      ResultadoPostagem::Postado);
        });
        grava(QStringLiteral("transfer between items"), [&](const PostoEstoque &p) {
            EXPECT_EQ(TransfereEstoque(p, Unid, test::ItemHistorico(1), test::LocalHistorico(1), QString(), Decimal(2),
                                       test::LocalHistorico(3), test::ItemHistorico(2), programa::TransferenciaItens),
                      ResultadoPostagem::Postado);
        });

        // A service of two orders over items the history holds, topped up first.
        {
            test::ScriptedMessages semRegistro;
            const PostoEstoque p(*db, QStringLiteral("01"), QStringLiteral("SEMENTE"), kind());
            for (int i = 3; i <= 8; ++i) {
                estoque::MovimentoManual m = movimento(QStringLiteral("%1").arg(9100000 + i), QStringLiteral("+"), QStringLiteral("ENT"));
                m.item = test::ItemHistorico(i);
                ASSERT_EQ(estoque::PostaMovimento(p, m), estoque::ResultadoMovimento::Postado);
            }
        }
        test::ConstrutorOrdens construtor(*db, kind());
        test::MontaAtendimento servico(*db, kind(), QStringLiteral("1"), atendimento::Estado::AConfirmar, Dep);
        QStringList ordensServico;
        for (int o = 0; o < 2; ++o) {
            test::OrdemTeste t;
            t.depositante = Dep;
            t.notaFiscal = QStringLiteral("%1").arg(o + 1, 10, 10, QLatin1Char('0'));
            for (int l = 0; l < 3; ++l)
                t.linhas.push_back(test::LinhaTeste::de(QStringLiteral("%1").arg(l + 1, 2, 10, QLatin1Char('0')),
                                                        test::ItemHistorico(3 + o * 3 + l), QStringLiteral("5.000")));
            construtor.grava(t);
            servico.ordem(t.numero());
            ordensServico << t.numero();
        }
        grava(QStringLiteral("service confirmation"), [&](const PostoEstoque &p) {
            ConfirmacaoAtendimento run(p, servico.chave());
            EXPECT_EQ(run.executa(), ResultadoConfirmacao::Confirmado) << caixas.texts().join(QLatin1Char('\n')).toStdString();
        });

        // The confirmed service's orders: their volumes, then a manifest of their carrier, filled,
        // printed, one order taken off and the manifest cancelled. Names and addresses are read
        // on the login's connection. (The candidates' read is the manifest window's, not a
        // posting's.)
        const atendimento::ChaveDepositante deposito(QStringLiteral("01"), Unid, Dep);
        // The range of the service's orders, as a clerk types it (the whole range reads every
        // order of the depositor by design).
        std::sort(ordensServico.begin(), ordensServico.end());
        grava(QStringLiteral("volume generation"), [&](const PostoEstoque &p) {
            const volumes::ResultadoGeracao r =
                volumes::GeraVolumes(p, {deposito, ordensServico.front(), ordensServico.back()});
            EXPECT_TRUE(r.recusadas.empty());
            // The read-back of an order whose commit got no answer.
            volumes::VolumesGerados(p, deposito, ordensServico.front(), QDateTime(QDate(2024, 3, 1), QTime(10, 0)), 3);
        });
        grava(QStringLiteral("order notes and their copy"), [&](const PostoEstoque &p) {
            const observacoes::ChaveOrdem origem(deposito, ordensServico.front());
            observacoes::IncluiObservacao(p, origem, QString(120, QLatin1Char('n')));
            observacoes::AlteraObservacao(p, origem, QString(70, QLatin1Char('m')));
            EXPECT_TRUE(observacoes::LeObservacao(p, origem).existe);
            const observacoes::FaixaCopia f{servico.chave(), origem.ordem, QStringLiteral("0000000000"),
                                            QStringLiteral("9999999999")};
            EXPECT_EQ(observacoes::CopiaObservacao(p, f, observacoes::OrdensDestino(p, f)).copiadas.size(), 1);
            observacoes::ExcluiObservacao(p, origem);
        });
        sessao().BancoDados = tdb->open();
        grava(QStringLiteral("load manifest"), [&](const PostoEstoque &p) {
            test::ScriptedMessages avisos;
            romaneio::ChaveRomaneio chave;
            chave.empresa = QStringLiteral("01");
            chave.unidade = Unid;
            chave.transportadora = QStringLiteral("00200");
            chave.numero = romaneio::ObtemProxRomaneio(p, chave.empresa, chave.unidade, chave.tipoTransportadora,
                                                       chave.transportadora, QStringLiteral("ATU"));
            ASSERT_EQ(chave.numero.size(), 10);
            // The service's orders; the admission rule is checked again by the insert itself.
            std::vector<romaneio::OrdemChave> ordens;
            for (const QString &o : ordensServico)
                ordens.push_back({QStringLiteral("D"), Dep, o});
            CacheConsulta cache;
            romaneio::AdicionaOrdens(p, chave, ordens, false);
            if (!ordens.empty())
                romaneio::OrdemIncluida(p, chave, ordens.front());   // the read-back of a commit without an answer
            romaneio::CarregaRomaneio(p, chave, cache);
            if (!ordens.empty())
                romaneio::RetiraOrdem(p, chave, ordens.front());
            romaneio::CarimbaImpressao(p, chave);
            romaneio::CancelaRomaneio(p, chave);
            EXPECT_TRUE(avisos.texts().isEmpty()) << avisos.texts().join(QLatin1Char('\n')).toStdString();
        });
        sessao().BancoDados.reset();

        // The service's orders on a manifest of their carrier, then the closing of the service.
        test::MontaExpedicao(*db, kind(), Dep).romaneio(QStringLiteral("0000099999"), ordensServico);
        grava(QStringLiteral("service closing"), [&](const PostoEstoque &p) {
            encerramento::EncerramentoAtendimento run(p, encerramento::Selecao{servico.chave()});
            EXPECT_EQ(run.executa(), encerramento::ResultadoEncerramento::Executado)
                << caixas.texts().join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(run.encerradas().size(), 2);
            EXPECT_TRUE(run.servicoEncerrado());
        });

        const QString pasta = tdb->tempPath(QStringLiteral("ordens"));
        QDir().mkpath(pasta);
        test::ArquivoOrdens arquivo;
        for (int n = 0; n < 2; ++n) {
            test::OrdemTeste t;
            t.depositante = Dep;
            t.notaFiscal = QStringLiteral("%1").arg(20001 + n, 10, 10, QLatin1Char('0'));
            t.linhas.push_back(test::LinhaTeste::de(QStringLiteral("01"), test::ItemHistorico(10 + n), QStringLiteral("3.000")));
            t.linhas.push_back(test::LinhaTeste::de(QStringLiteral("02"), test::ItemHistorico(12 + n), QStringLiteral("1.000")));
            arquivo.ordem(t);
        }
        arquivo.grava(pasta + QStringLiteral("/NF20001.TXT"));
        grava(QStringLiteral("order import"), [&](const PostoEstoque &p) {
            ImportacaoOrdens imp(p, Unid, Dep);
            const ResumoImportacao r = imp.executa(pasta);
            EXPECT_EQ(r.certos, 1);
        });
    }

    // The statements recorded, each planned: the plan lines that read a growing table whole or by
    // its broad columns alone, per statement. PostgreSQL plans with sequential scans discouraged;
    // `analisa` gathers the statistics first.
    QStringList quebrasDosGravados(bool analisa, int &planejados, bool juncoes = false)
    {
        std::unique_ptr<dao::Database> explica = tdb->open();
        if (tdb->engine() == test::TestEngine::Postgres) {
            if (analisa)
                explica->execute(QStringLiteral("ANALYZE"));
            explica->execute(QStringLiteral("SET enable_seqscan = off"));
        }
        QStringList quebras;
        std::set<QString> vistos;
        planejados = 0;
        for (const Gravado &g : gravados) {
            if (!vistos.insert(g.sql).second)
                continue;
            const QStringList v = tdb->engine() == test::TestEngine::Postgres
                                      ? varredurasPostgres(*explica, g.sql)
                                      : varredurasSqlite(tdb->tempPath(QStringLiteral("zq.db")), g.sql, juncoes);
            planejados += !tabelasDoComando(g.sql).empty();
            if (!v.isEmpty())
                quebras << g.operacao + QStringLiteral(": ") + g.sql + QStringLiteral("\n    ") + v.join(QStringLiteral("\n    "));
        }
        return quebras;
    }

    std::vector<Gravado> gravados;
    bool analisaHistorico = true;
};

TEST_F(PlanosTest, NoPostingStatementScansAGrowingTable)
{
    postaTudo();
    ASSERT_FALSE(HasFailure());
    std::set<QString> operacoes;
    for (const Gravado &g : gravados)
        operacoes.insert(g.operacao);
    ASSERT_EQ(operacoes.size(), 10u) << "every operation sent statements";

    // Statistics as the server's autovacuum keeps them; then no table is read whole unless
    // nothing else can serve the statement.
    int planejados = 0;
    const QStringList quebras = quebrasDosGravados(true, planejados);
    EXPECT_GT(planejados, 20);
    EXPECT_TRUE(quebras.isEmpty()) << quebras.join(QStringLiteral("\n")).toStdString();
}

// The item register's delete guard reads every table that may name the item (through the view of
// the item's references and directly) by an index on the item, within the company and unit or
// across them: a delete never reads a table whole, however long the warehouse's history. Both
// engines hold such an index for every table; SQLite's planner is seen taking it (PostgreSQL's
// choice among indexes follows the statistics of a table's rows).
class PlanosGuardaItem : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        sessao().limpa();
        sessao().ServidorDados = tdb->serverKind();
    }
    void TearDown() override
    {
        sessao().limpa();
        DbTest::TearDown();
    }
    // Every index of a table: its columns in their order, upper case.
    std::vector<QStringList> indices(const QString &tabela)
    {
        const bool pg = tdb->engine() == test::TestEngine::Postgres;
        const QString sql = pg ? QStringLiteral("SELECT c.relname, a.attname FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid "
                                                "JOIN pg_class t ON t.oid = i.indrelid JOIN pg_attribute a ON a.attrelid = i.indrelid "
                                                "AND a.attnum = ANY (i.indkey) WHERE t.relname = '%1' "
                                                "ORDER BY c.relname, array_position(i.indkey::int2[], a.attnum)")
                                     .arg(tabela.toLower())
                               : QStringLiteral("SELECT il.name, ii.name FROM pragma_index_list('%1') AS il "
                                                "JOIN pragma_index_info(il.name) AS ii ORDER BY il.name, ii.seqno")
                                     .arg(tabela);
        std::map<QString, QStringList> porIndice;
        for (dao::Recordset rs = db->openRecordset(sql); !rs.eof(); rs.moveNext())
            porIndice[rs.text(0).trimmed()] << rs.text(1).trimmed().toUpper();
        std::vector<QStringList> r;
        for (const auto &[nome, colunas] : porIndice)
            r.push_back(colunas);
        return r;
    }
};

TEST_F(PlanosGuardaItem, EveryTableTheItemDeleteGuardReadsIsReachedByTheItem)
{
    // The table and the leading columns of an index that reaches the item's rows. The order lines
    // and volumes are left to their key: an index by item there drew the postings' reads by
    // company and unit to it on PostgreSQL.
    const std::pair<const char *, QStringList> porItem[] = {
        {"ADMAESTQ", {"AESTQ_EMPRESA", "AESTQ_UNIDADE", "AESTQ_COD_ITEM"}},
        {"ADMATRNS", {"ATRNS_EMPRESA", "ATRNS_UNIDADE", "ATRNS_COD_ITEM"}},
        {"ADMATRNF", {"ATRNF_EMPRESA", "ATRNF_UNIDADE", "ATRNF_COD_ITEM"}},
        {"ADMATRIT", {"ATRIT_EMPRESA", "ATRIT_UNIDADE", "ATRIT_COD_ITEM_O"}},
        {"ADMATRIT", {"ATRIT_COD_ITEM_D", "ATRIT_EMPRESA", "ATRIT_UNIDADE"}},
        {"ADMATROB", {"ATROB_EMPRESA", "ATROB_UNIDADE", "ATROB_COD_ITEM"}},
        {"VERATENDIMENTO", {"COD_ITEM", "EMPRESA", "UNIDADE"}},
        {"VERATENDIMENTODET", {"COD_ITEM", "EMPRESA", "UNIDADE"}},
        {"ENGAITDT", {"AITDT_COD_ITEM"}},
        {"ADMAPEST", {"APEST_COD_ITEM"}},
        {"VNDAVITM", {"AVITM_COD_ITEM"}},
    };
    std::map<QString, QString> porNome;
    for (const auto &[tabela, colunas] : porItem) {
        const QString t = QString::fromLatin1(tabela);
        porNome[t] = t;
        bool achou = false;
        for (const QStringList &indice : indices(t))
            achou = achou || indice.mid(0, colunas.size()) == colunas;
        EXPECT_TRUE(achou) << tabela << ": no index begins with " << colunas.join(QLatin1Char(',')).toStdString();
    }

    const QStringList guardas = itens::GuardasExclusaoItem(QStringLiteral("LB-ESPONJA"), {QStringLiteral("01"), QStringLiteral("01")});
    ASSERT_EQ(guardas.size(), 8);
    if (tdb->engine() != test::TestEngine::Sqlite)
        return;
    QStringList quebras;
    for (const QString &sql : guardas) {
        const QStringList v = varredurasSqlite(tdb->tempPath(QStringLiteral("zq.db")), sql, false, porNome);
        if (!v.isEmpty())
            quebras << sql + QStringLiteral("\n    ") + v.join(QStringLiteral("\n    "));
    }
    EXPECT_TRUE(quebras.isEmpty()) << quebras.join(QLatin1Char('\n')).toStdString();
}

// The check itself: a read by the journal's document alone, which no index serves once the
// document index is dropped, is reported; with the index it is not.
TEST_F(PlanosTest, TheCheckSeesAScanOfTheJournal)
{
    const QString porDocumento = QStringLiteral(
        "SELECT MAX(ATRNS_NUM_DOCUM) AS NUM FROM ADMATRNS WHERE ATRNS_EMPRESA = '01' AND ATRNS_UNIDADE = '01      ' AND "
        "ATRNS_DOCUMENTO = 'TRS  '");
    const QString porData = QStringLiteral("SELECT COUNT(*) FROM ADMATRNS WHERE ATRNS_DATA = '20240101'");
    std::unique_ptr<dao::Database> explica = tdb->open();
    const bool pg = tdb->engine() == test::TestEngine::Postgres;
    if (pg) {
        explica->execute(QStringLiteral("ANALYZE"));
        explica->execute(QStringLiteral("SET enable_seqscan = off"));
    }
    auto varre = [&](const QString &sql) {
        return pg ? varredurasPostgres(*explica, sql) : varredurasSqlite(tdb->tempPath(QStringLiteral("zq.db")), sql);
    };
    EXPECT_TRUE(varre(porDocumento).isEmpty()) << varre(porDocumento).join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(varre(porData).isEmpty());
    db->execute(QStringLiteral("DROP INDEX ADMATRNS_DOCUMENTO"));
    explica = tdb->open();
    if (pg)
        explica->execute(QStringLiteral("SET enable_seqscan = off"));
    EXPECT_FALSE(varre(porDocumento).isEmpty());
}

// The same history, never analyzed.
class PlanosLeituras : public PlanosTest
{
protected:
    PlanosLeituras() { analisaHistorico = false; }

    void SetUp() override
    {
        PlanosTest::SetUp();
        // The history's orders were packed: a volume per line.
        db->execute(QStringLiteral(
            "INSERT INTO ORDEMEXPVOL (EMPRESA, UNIDADE, TIPO_DEPOSITANTE, DEPOSITANTE, NUMERO_OE, NUMERO_VOLUME, COD_ITEM, "
            "PESO_BRT_ITEM, QTD_VOLUME_OE) SELECT EMPRESA, UNIDADE, TIPO_DEPOSITANTE, DEPOSITANTE, NUMERO_OE, '000' || LINHA_OE, "
            "COD_ITEM, 1, QUANTIDADE_OE FROM ORDEMEXPNF"));
    }

    // The snapshot of an order query with the family's whole band (every unit, depositor and
    // carrier), the changes given on top.
    InstantaneoConsulta selecao(std::initializer_list<std::pair<QString, QString>> textos,
                                std::initializer_list<std::pair<QString, int>> opcoes = {}, int leiaute = 0) const
    {
        InstantaneoConsulta i;
        i.servidor = kind();
        i.leiaute = leiaute;
        i.textos = {{familia::Empresa, QStringLiteral("01")},
                    {familia::UnidadeInicial, QString()},
                    {familia::UnidadeFinal, familia::UnidadeFinalPadrao},
                    {familia::TipoEmpresaInicial, QStringLiteral("D")},
                    {familia::CodigoEmpresaInicial, QStringLiteral("00000")},
                    {familia::TipoEmpresaFinal, QStringLiteral("D")},
                    {familia::CodigoEmpresaFinal, QStringLiteral("99999")},
                    {familia::TipoTranspInicial, QStringLiteral("T")},
                    {familia::CodigoTranspInicial, QStringLiteral("00000")},
                    {familia::TipoTranspFinal, QStringLiteral("T")},
                    {familia::CodigoTranspFinal, QStringLiteral("99999")},
                    {familia::OrdemExpInicial, QStringLiteral("0000000000")},
                    {familia::OrdemExpFinal, QStringLiteral("9999999999")},
                    {familia::AtendimentoInicial, QStringLiteral("0000000000")},
                    {familia::AtendimentoFinal, familia::AtendimentoFinalPadrao}};
        for (const auto &[campo, texto] : textos)
            i.textos.insert(campo, texto);
        for (const auto &[campo, valor] : opcoes)
            i.opcoes.insert(campo, valor);
        return i;
    }

    void le(const QString &operacao, const QStringList &sqls)
    {
        for (const QString &sql : sqls)
            gravados.push_back({operacao, sql});
    }
};

TEST_F(PlanosLeituras, NoReadOfTheWindowsScansAGrowingTableOfAHistoryNeverAnalyzed)
{
    using namespace ordensDetalhadas;
    // A month of the history, and ten of its orders.
    const QString de = QStringLiteral("01102026"), ate = QStringLiteral("31102026");
    const QString primeira = QStringLiteral("0000150100"), ultima = QStringLiteral("0000150110");

    // The order queries, each SELECT of its consult.
    InstantaneoConsulta det = selecao({{ordensDetalhadas::Empresa, QStringLiteral("01")},
                                       {TipoEmpresa, QStringLiteral("D")},
                                       {CodigoEmpresa, Dep},
                                       {ordensDetalhadas::UnidadeInicial, QString()},
                                       {ordensDetalhadas::UnidadeFinal, ordensDetalhadas::UnidadeFinalPadrao},
                                       {OrdemInicial, primeira},
                                       {OrdemFinal, ultima},
                                       {NotaInicial, QString()},
                                       {NotaFinal, NumeroFinalPadrao}});
    le(QStringLiteral("3.1.1 detailed"), ConsultaOrdensDetalhadas().secoes(det) << VolumesOrdensDetalhadas(det));
    det.opcoes = {{SemAtendimento, 1}, {ATransferir, 1}, {EmExpedicao, 1}, {Expedidas, 1}, {SemVolumes, 1}};
    // PostgreSQL plans the OR of the states' subqueries over a history this small as hashed
    // subqueries, each reading the service tables once: right at this size, so there only the
    // plan of one state is checked.
    if (tdb->engine() == test::TestEngine::Sqlite)
        le(QStringLiteral("3.1.1 detailed, every state"), ConsultaOrdensDetalhadas().secoes(det));
    for (int porProduto : {0, 1})
        le(QStringLiteral("3.1.2 without a service"),
           ConsultaOrdensSemAtendimento().secoes(selecao({}, {{familia::Detalhado, porProduto}})));
    le(QStringLiteral("3.1.3 with a service"),
       ConsultaOrdensComAtendimento().secoes(selecao({{familia::DataAtInicial, de}, {familia::DataAtFinal, ate}})));
    for (int nivel : {ordensExpedicao::PorOrdem, ordensExpedicao::PorProduto})
        le(QStringLiteral("3.1.4 in shipping"), ConsultaOrdensEmExpedicao().secoes(selecao({}, {}, nivel)));
    le(QStringLiteral("3.1.5 shipped"),
       ConsultaOrdensExpedidas().secoes(selecao({{familia::DataAtInicial, de}, {familia::DataAtFinal, ate}})));
    le(QStringLiteral("3.1.6 summary"), resumoOperacoes::ConsultaResumoOperacoes().secoes(
                                             selecao({{familia::DataInicial, de}, {familia::DataFinal, ate}})));

    // The manifest window: the carrier's candidates in an order range and its pick lists.
    romaneio::ChaveRomaneio manifesto;
    manifesto.empresa = QStringLiteral("01");
    manifesto.unidade = Unid;
    manifesto.transportadora = QStringLiteral("00200");
    romaneio::FiltroCandidatas filtro;
    filtro.romaneio = manifesto;
    filtro.ordemInicial = primeira;
    filtro.ordemFinal = ultima;
    filtro.ufInicial = QStringLiteral("  ");
    filtro.ufFinal = QStringLiteral("ZZ");
    filtro.cidadeFinal = QString(30, QLatin1Char('Z'));
    grava(QStringLiteral("manifest candidates"), [&](const PostoEstoque &p) {
        CacheConsulta cache;
        romaneio::CarregaOrdensPendentes(p, filtro, cache);
    });
    le(QStringLiteral("manifest pick lists"),
       {romaneio::SqlListaRomaneios(manifesto, kind()), romaneio::SqlListaOrdensRomaneio(manifesto, kind())});

    // The volume, closing and label windows over a service of the history and a range of its
    // depositor's orders, with the per-order reads.
    const atendimento::ChaveDepositante deposito(QStringLiteral("01"), Unid, Dep);
    const std::optional<atendimento::ChaveAtendimento> servico =
        atendimento::ChaveAtendimento::de(deposito, QStringLiteral("0000100020"));
    ASSERT_TRUE(servico);
    const volumes::FaixaOrdens faixa{deposito, primeira, ultima};
    grava(QStringLiteral("volume reads"), [&](const PostoEstoque &p) {
        volumes::ConfereFaixa(p, faixa);
        volumes::ExistemVinculos(p, faixa);
        volumes::ExistemVolumes(p, faixa);
        volumes::OrdensATratar(p, faixa);
        volumes::Volumes(p, faixa);
    });
    grava(QStringLiteral("closing reads"), [&](const PostoEstoque &p) {
        encerramento::ConfereFaixa(p, encerramento::Selecao{*servico});
        encerramento::LeCabecalho(p, *servico);
        encerramento::OrdensServico(p, *servico);
    });
    // (The pick lists of a depositor's services and orders read the depositor's rows by design.)
    le(QStringLiteral("closing pick list"), {encerramento::SqlListaOrdens(*servico, kind())});
    grava(QStringLiteral("label reads"), [&](const PostoEstoque &p) {
        const etiquetas::SelecaoEtiquetas s{*servico, QStringLiteral("0000000000"), QStringLiteral("9999999999")};
        etiquetas::Selecao(p, s, etiquetas::OrdemSelecao::Lista);
        etiquetas::Selecao(p, s, etiquetas::OrdemSelecao::Etiquetas);
        etiquetas::TotalVolumes(p, deposito, primeira);
        etiquetas::CodigoExterno(p, test::ItemHistorico(1));
    });
    le(QStringLiteral("label pick list"), {etiquetas::SqlListaOrdens(*servico, kind())});

    int planejados = 0;
    // PostgreSQL: the statistics as the program keeps them, gathered when the user logs in and
    // before each consult for the tables that have none.
    AtualizaEstatisticasPrograma(*db);
    const QStringList quebras = quebrasDosGravados(false, planejados, true);
    EXPECT_GT(planejados, 25);
    EXPECT_TRUE(quebras.isEmpty()) << quebras.join(QStringLiteral("\n")).toStdString();
}

}   // namespace
