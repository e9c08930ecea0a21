// A posting and a delete of its item, on two stations, on both engines: the delete lands after the
// window checked the item and before the posting writes. The posting reads its items again under
// their locks and refuses with the item check's text; no stock, journal or note row is left for
// an item that is gone.

#include "Atendimentos.h"
#include "Estoque.h"
#include "JanelaEstoqueTeste.h"
#include "Ordens.h"
#include "ScriptedMessages.h"
#include "PostagemTeste.h"
#include "TestDb.h"

#include "core/db/BloqueioItem.h"
#include "core/db/Sessao.h"
#include "core/forms/Encerramento.h"
#include "masterdata/Itens.h"
#include "picking/ConfirmacaoAtendimento.h"
#include "stock/Bloqueios.h"
#include "stock/Movimentos.h"
#include "stock/MovimentoManual.h"
#include "stock/Transferencia.h"
#include "stock/frmMovZQTrn.h"

#include <functional>

using namespace zq;

namespace {

const QString UnidadeExclusao = QStringLiteral("01");
const itens::Escopo EscopoExclusao{QStringLiteral("01"), QStringLiteral("01      ")};

QString codigoItem(const char *item) { return QString::fromLatin1(item).leftJustified(16, QLatin1Char(' ')); }

// The rows that name an item: "balances/journal/notes".
QString linhasDoItem(dao::Database &db, const QString &item)
{
    const QString i = PreencheTexto(item, 16);
    QStringList out;
    for (const QString &sql : {QStringLiteral("SELECT COUNT(*) FROM ADMAESTQ WHERE AESTQ_COD_ITEM = '%1'"),
                               QStringLiteral("SELECT COUNT(*) FROM ADMATRNS WHERE ATRNS_COD_ITEM = '%1'"),
                               QStringLiteral("SELECT COUNT(*) FROM ADMATROB WHERE ATROB_COD_ITEM = '%1'")})
        out << db.openRecordset(sql.arg(i)).text(0).trimmed();
    return out.join(QLatin1Char('/'));
}

class PostagemItemExcluido : public test::PostagemTeste
{
public:
    void SetUp() override
    {
        PostagemTeste::SetUp();   // the session and the clock row
        test::MontaEstoque(*db, kind())
            .local(QStringLiteral("A01"), QStringLiteral("1"))
            .local(QStringLiteral("A02"), QStringLiteral("1"))
            .local(QStringLiteral("EXP1"), QStringLiteral("1"), QStringLiteral("E"))
            .parametros(QStringLiteral("TRS"), QStringLiteral("TRE"))
            .documento(QStringLiteral("ENT"), QStringLiteral("ENTRADA"), QStringLiteral("+"))
            .documento(QStringLiteral("SAI"), QStringLiteral("SAIDA"), QStringLiteral("-"));
        // Items without stock (the item register deletes them) and items with stock (only a
        // program that ignores the register's guards deletes them).
        for (const char *i : {"E1", "D1"})
            test::MontaEstoque(*db, kind()).item(QString::fromLatin1(i));
        for (const char *i : {"S1", "T1", "T2", "C1"})
            test::MontaEstoque(*db, kind())
                .item(QString::fromLatin1(i))
                .saldo(QString::fromLatin1(i), QStringLiteral("A01"), QString(), QStringLiteral("50.000"));
        dbA = tdb->open(dao::Database::Options{3000});
        dbB = tdb->open(dao::Database::Options{3000});
    }

    void TearDown() override
    {
        dbA.reset();
        dbB.reset();
        PostagemTeste::TearDown();
    }

    dao::Database &base() { return *db; }

    // The other station deletes the item: through the item register (its lock taken, its guards
    // read), or, for an item with stock that the register refuses, by another program of the suite
    // that deletes the item master without them.
    void excluiPeloCadastro(const char *item)
    {
        ASSERT_EQ(itens::ExcluiItem(*dbB, codigoItem(item), EscopoExclusao, QStringLiteral("OUTRO")),
                  itens::DesfechoExclusao::Excluido);
    }
    void excluiSemGuardas(const char *item)
    {
        dao::Transaction t(*dbB);
        for (const QString &sql : itens::Exclusoes(codigoItem(item), EscopoExclusao))
            dbB->execute(sql);
        t.commit();
    }

    std::unique_ptr<dao::Database> dbA, dbB;
    test::ScriptedMessages msgs;
};

// The posting's read of its stamp with its items (one statement on both engines) answers as the
// items' own read does: an item without its unit's row, or deleted, is not registered, and one
// such item of a pair refuses the pair.
TEST_F(PostagemItemExcluido, TheStampReadWithTheItemsAnswersAsTheItemsRead)
{
    for (const char *i : {"K1", "K2", "K3"})
        test::MontaEstoque(base(), kind()).item(QString::fromLatin1(i));
    base().execute(QStringLiteral("DELETE FROM ENGAITDT WHERE AITDT_COD_ITEM = '%1'").arg(codigoItem("K2")));
    for (const QString &sql : itens::Exclusoes(codigoItem("K3"), EscopoExclusao))
        base().execute(sql);
    const PostoEstoque p(*dbA, QStringLiteral("01"), QStringLiteral("CARIMBO"), kind());
    const struct {
        QStringList itens;
        bool cadastrados;
    } casos[] = {
        {{QStringLiteral("K1")}, true},
        {{QStringLiteral("K1"), QStringLiteral("K1")}, true},
        {{QStringLiteral("K2")}, false},
        {{QStringLiteral("K3")}, false},
        {{QStringLiteral("K1"), QStringLiteral("K2")}, false},
        {{QStringLiteral("ZZ")}, false},
    };
    for (const auto &c : casos) {
        const CarimboItens lidos = LeCarimboItens(p, UnidadeExclusao, c.itens);
        EXPECT_EQ(lidos.itensCadastrados, c.cadastrados) << c.itens.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(ItensCadastrados(p, UnidadeExclusao, c.itens), c.cadastrados) << c.itens.join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(QDate::fromString(lidos.carimbo.data, QStringLiteral("yyyyMMdd")).isValid()) << lidos.carimbo.data.toStdString();
        EXPECT_TRUE(QTime::fromString(lidos.carimbo.hora, QStringLiteral("HHmmss")).isValid()) << lidos.carimbo.hora.toStdString();
    }
}

// The delete lands as the posting's lock test found the item free: the window's checks passed,
// the posting has written nothing yet.
TEST_F(PostagemItemExcluido, ADeleteBetweenTheChecksAndTheWriteRefusesEveryPosting)
{
    struct Caso {
        const char *nome;
        const char *excluido;   // the item the other station deletes
        bool peloCadastro;      // through the item register (an item without stock)
        // Runs the posting on the station; true when it was refused as an item no longer registered.
        std::function<bool(PostagemItemExcluido &, PostoEstoque &)> posta;
    };
    const auto movimento = [](const char *item, const QString &documento, const QString &sinal) {
        return estoque::MovimentoManual{UnidadeExclusao, QString::fromLatin1(item), documento, QStringLiteral("1"),
                                        QStringLiteral("A01"), QString(), sinal, Decimal(2), QStringLiteral("APL"),
                                        QStringLiteral("NOTA")};
    };
    const std::vector<Caso> casos = {
        {"manual entry", "E1", true,
         [&](PostagemItemExcluido &, PostoEstoque &p) {
             return estoque::PostaMovimento(p, movimento("E1", QStringLiteral("ENT"), estoque::SinalEntrada))
                    == estoque::ResultadoMovimento::ItemNaoCadastrado;
         }},
        {"manual exit", "S1", false,
         [&](PostagemItemExcluido &, PostoEstoque &p) {
             return estoque::PostaMovimento(p, movimento("S1", QStringLiteral("SAI"), estoque::SinalSaida))
                    == estoque::ResultadoMovimento::ItemNaoCadastrado;
         }},
        {"transfer between locations", "T1", false,
         [](PostagemItemExcluido &, PostoEstoque &p) {
             return TransfereEstoque(p, UnidadeExclusao, QStringLiteral("T1"), QStringLiteral("A01"), QString(), Decimal(2),
                                     QStringLiteral("A02"), QStringLiteral("T1"), programa::TransferenciaLocais)
                    == ResultadoPostagem::ItemNaoCadastrado;
         }},
        {"transfer between items, the destination deleted", "D1", true,
         [](PostagemItemExcluido &, PostoEstoque &p) {
             return TransfereEstoque(p, UnidadeExclusao, QStringLiteral("T2"), QStringLiteral("A01"), QString(), Decimal(2),
                                     QStringLiteral("A02"), QStringLiteral("D1"), programa::TransferenciaItens)
                    == ResultadoPostagem::ItemNaoCadastrado;
         }},
        {"confirmation", "C1", false,
         [](PostagemItemExcluido &f, PostoEstoque &p) {
             test::ConstrutorOrdens construtor(f.base(), f.kind());
             test::MontaAtendimento m(f.base(), f.kind(), QStringLiteral("1"), atendimento::Estado::AConfirmar, QStringLiteral("00001"));
             test::OrdemTeste t;
             t.depositante = QStringLiteral("00001");
             t.notaFiscal = QStringLiteral("0000000001");
             t.linhas.push_back(test::LinhaTeste::de(QStringLiteral("01"), QStringLiteral("C1"), QStringLiteral("2.000")));
             construtor.grava(t);
             m.ordem(t.numero());
             ConfirmacaoAtendimento run(p, m.chave());
             const bool recusada = run.executa() == ResultadoConfirmacao::Recusado;
             EXPECT_EQ(run.movimentos(), 0);
             const auto datas = atendimento::LeDatas(p, m.chave());
             EXPECT_TRUE(datas && !datas->confirmado()) << "the service is not confirmed";
             return recusada;
         }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        msgs.clear();
        const QString antes = linhasDoItem(*db, QString::fromLatin1(c.excluido));
        PostoEstoque a(*dbA, QStringLiteral("01"), QStringLiteral("USUA"), kind());
        bool excluiu = false;
        a.observador = [&](PassoPostagem passo, const QString &item) {
            if (passo != PassoPostagem::AposTesteBloqueio || excluiu || item != codigoItem(c.excluido))
                return;
            excluiu = true;
            if (c.peloCadastro)
                excluiPeloCadastro(c.excluido);
            else
                excluiSemGuardas(c.excluido);
        };
        EXPECT_TRUE(c.posta(*this, a));
        EXPECT_TRUE(excluiu);
        EXPECT_EQ(msgs.texts(), QStringList{TextoItemNaoCadastrado});
        EXPECT_EQ(fins, 0);
        // Nothing written for the item that is gone, nor for the other item of the posting.
        EXPECT_EQ(linhasDoItem(*db, QString::fromLatin1(c.excluido)), antes);
        EXPECT_EQ(db->openRecordset(QStringLiteral("SELECT COUNT(*) FROM ADMATRNS")).text(0).trimmed(), QStringLiteral("0"));
        EXPECT_EQ(db->openRecordset(QStringLiteral("SELECT COUNT(*) FROM ADMATROB")).text(0).trimmed(), QStringLiteral("0"));
        EXPECT_EQ(db->openRecordset(QStringLiteral("SELECT COUNT(*) FROM ENGAITCD WHERE AITCD_COD_ITEM = '%1'")
                                        .arg(codigoItem(c.excluido)))
                      .text(0)
                      .trimmed(),
                  QStringLiteral("0"));
        EXPECT_EQ(test::travas(*db), QStringList());
    }
}

// The road a clerk met on the demo: station A types an entry of the sponge below its package in
// "2.7.3" and presses "&Confirma"; while the replay's package question waits, station B deletes
// the sponge in the item register (it has no stock yet). A answers "&Sim": the posting is refused.

// Message boxes that run the other station's action while a chosen question waits.
class MensagensComAcao : public test::ScriptedMessages
{
public:
    Resposta mostra(const Caixa &caixa) override
    {
        if (acao && caixa.texto.startsWith(pergunta) && ++vezes == naVez)
            acao();
        return ScriptedMessages::mostra(caixa);
    }
    QString pergunta;
    int naVez = 0;
    int vezes = 0;
    std::function<void()> acao;
};

class EntradaItemExcluido : public test::JanelaEstoqueTeste<frmMovZQTrn, MensagensComAcao>
{
protected:
    void preparaDados() override { LiberaBloqueios(); }
};

TEST_F(EntradaItemExcluido, TheItemDeletedWhileThePackageQuestionWaitsIsRefusedAndNothingIsWritten)
{
    const QString esponja = QStringLiteral("LB-ESPONJA");
    ASSERT_EQ(linhasDoItem(banco(), esponja), QStringLiteral("0/0/0"));
    abreJanela();
    outra = tdb->open();
    msgs.answers = {Resposta::Sim, Resposta::Sim};
    msgs.pergunta = QStringLiteral("Quantidade informada para movimentação é menor a da embalagem.");
    msgs.naVez = 2;   // the replay's question, after "&Confirma"
    itens::DesfechoExclusao desfecho{};
    msgs.acao = [&] {
        desfecho = itens::ExcluiItem(*outra, codigoItem("LB-ESPONJA"), EscopoExclusao, QStringLiteral("OUTRO"));
    };
    confirma(ui().txtCodigoItem, esponja);
    confirma(ui().txtDocumento, QStringLiteral("ENT"));
    confirma(ui().txtNúmero, QStringLiteral("1"));
    confirma(ui().txtLocalização, QStringLiteral("A-01-01"));
    confirma(ui().txtLote, QString());
    confirma(ui().txtQuantidade, QStringLiteral("2"));
    confirma(ui().txtAplicacao, QStringLiteral("ENT-RECEBIMENT"));
    confirma(ui().txtDescrição, QString());
    ASSERT_EQ(foco(), ui().cmdIncluir);
    msgs.clear();
    enter();
    ASSERT_EQ(msgs.vezes, 2);
    EXPECT_EQ(desfecho, itens::DesfechoExclusao::Excluido);
    ASSERT_FALSE(msgs.shown.isEmpty());
    EXPECT_EQ(msgs.lastText(), TextoItemNaoCadastrado);
    EXPECT_EQ(fins, 0);
    EXPECT_EQ(linhasDoItem(banco(), esponja), QStringLiteral("0/0/0"));
    EXPECT_EQ(test::travas(banco()), QStringList());
    EXPECT_TRUE(ui().cmdLimpar->isEnabled());
}

}   // namespace
