// The stock verification of a service on both engines: what the readers count (each exclusion
// on a fixture of its own), the plan it writes, and the rewrite in one transaction behind the
// service's hold.

#include "Atendimentos.h"
#include "Estoque.h"
#include "Ordens.h"
#include "TestDb.h"

#include "core/db/Comando.h"
#include "picking/EstoqueAtendimento.h"
#include "picking/Verificacao.h"
#include "stock/PostoEstoque.h"
#include "platform/Erro.h"

#include <gtest/gtest.h>

using namespace zq;
using namespace zq::separacao;

namespace {

class VerificacaoTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        tdb->runSql(*db, "INSERT INTO GRLATABS (ATABS_TABELA, ATABS_CODIGO_ALFA, ATABS_DESCRICAO, ATABS_DESC_ABREV)"
                         " VALUES ('PDRA', 'PARAM-SIS      ', 'PARAMETROS DO SISTEMA', 'ZYMK    01      ');");
        posto = std::make_unique<PostoEstoque>(*db, QStringLiteral("01"), QStringLiteral("ANA"), tdb->serverKind());
        item("ARROZ", "ARROZ 5 KG", "6");
        item("FEIJAO", "FEIJAO 1 KG", {});   // no package size
        estoque = std::make_unique<test::MontaEstoque>(*db, tdb->serverKind());
        estoque->local("ARM-1", "1").local("ARM-2", "1").local("PROD-1", "1", "P").local("EXP-1", "1", "E");
    }

    void item(const char *codigo, const char *descricao, const QString &embalagem)
    {
        db->execute(Comando::insercao(QStringLiteral("ENGAITCD"))
                        .valor(QStringLiteral("AITCD_COD_ITEM"), Texto(QString::fromLatin1(codigo), 16))
                        .valor(QStringLiteral("AITCD_DESCRICAO"), Texto(QString::fromLatin1(descricao), 55))
                        .valor(QStringLiteral("AITCD_UNID_MEDIDA"), Texto(QStringLiteral("UN"), 4))
                        .sql(tdb->serverKind()));
        if (!embalagem.isEmpty())
            db->execute(Comando::insercao(QStringLiteral("VNDAVITM"))
                            .valor(QStringLiteral("AVITM_EMPRESA"), Texto(QStringLiteral("01"), 2))
                            .valor(QStringLiteral("AVITM_UNIDADE"), Texto(QStringLiteral("01"), 8))
                            .valor(QStringLiteral("AVITM_COD_ITEM"), Texto(QString::fromLatin1(codigo), 16))
                            .valor(QStringLiteral("AVITM_EMBALAGEM"), Codigo(embalagem, 4))
                            .sql(tdb->serverKind()));
    }

    // An open (or closed) order of a depositor with its lines (item and quantity as database text).
    void ordem(const char *depositante, const char *numero, std::vector<std::pair<const char *, const char *>> linhas,
               bool encerrada = false)
    {
        test::OrdemTeste o;
        o.depositante = QString::fromLatin1(depositante);
        o.numeroOE = QString::fromLatin1(numero);
        if (encerrada) {
            o.status = QStringLiteral("E");
            o.encerramento = QDateTime(QDate(2024, 3, 1), QTime(10, 0));
        }
        int n = 0;
        for (const auto &[codigo, quantidade] : linhas)
            o.linhas.push_back(test::LinhaTeste::de(QString::number(++n).rightJustified(2, QLatin1Char('0')),
                                                    QString::fromLatin1(codigo), QString::fromLatin1(quantidade)));
        test::ConstrutorOrdens(*db, tdb->serverKind()).grava(o);
    }

    // A service of a depositor holding orders ('S' unless the number is led by "N:").
    void servico(const char *depositante, const char *numero, const QStringList &ordens,
                 atendimento::Estado estado = atendimento::Estado::AConfirmar)
    {
        test::MontaAtendimento a(*db, tdb->serverKind(), QString::fromLatin1(numero), estado, QString::fromLatin1(depositante));
        for (QString o : ordens) {
            const bool transfere = !o.startsWith(QStringLiteral("N:"));
            a.ordem(o.remove(QStringLiteral("N:")), transfere ? QStringLiteral("S") : QStringLiteral("N"));
        }
    }

    atendimento::ChaveAtendimento chave(const char *depositante = "1", const char *numero = "1")
    {
        return *atendimento::ChaveAtendimento::de(QStringLiteral("01"), QStringLiteral("01"), QString::fromLatin1(depositante),
                                                  QString::fromLatin1(numero));
    }

    // "item: S/C/P" and the rows "local/lote:quantidade" of what the readers found.
    QString lido(const atendimento::ChaveAtendimento &s)
    {
        const EstoqueServico e = LeEstoqueServico(*posto, s);
        QStringList partes;
        for (const ItemServico &i : e.itens) {
            const DadosNecessidade d = e.dados(i);
            QStringList rows;
            for (const LinhaArmazenagem &l : e.linhas(i.codigo))
                rows << ChaveItem(l.local) + QLatin1Char('/') + ChaveItem(l.lote) + QLatin1Char(':') + l.quantidade.textoSQL(0);
            partes << ChaveItem(i.codigo) + QLatin1Char(' ') + d.necessidade.textoSQL(0) + QLatin1Char(' ')
                          + d.estoqueExpedicao.textoSQL(0) + QLatin1Char('/') + d.comprometido.textoSQL(0)
                          + QLatin1Char('/') + d.embalagem.textoSQL(0) + QLatin1Char(' ') + rows.join(QLatin1Char(','));
        }
        return partes.join(QStringLiteral("; "));
    }

    QStringList planoGravado(const QString &tabela = QStringLiteral("VERATENDIMENTO"))
    {
        QStringList linhas;
        const bool det = tabela == QStringLiteral("VERATENDIMENTODET");
        dao::Recordset rs = db->openRecordset(
            det ? QStringLiteral("SELECT COD_ITEM, LOCALORIGEM, LOCALEXP, LOTE, QTD_LOCAL_LOTE FROM VERATENDIMENTODET"
                                 " ORDER BY COD_ITEM, LOCALORIGEM, LOTE")
                : QStringLiteral("SELECT COD_ITEM, QUANTIDADE, VOLUMES, MATR_VER, MENSAGEM FROM VERATENDIMENTO ORDER BY COD_ITEM"));
        for (; !rs.eof(); rs.moveNext()) {
            QStringList c;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const QVariant v = rs.value(i);
                c << (i == 4 && det ? Decimal::deValor(v).textoSQL(3) : rs.text(i));
            }
            if (!det) {
                c[1] = Decimal::deValor(rs.value(1)).textoSQL(3);
                c[2] = Decimal::deValor(rs.value(2)).textoSQL(3);
            }
            linhas << c.join(QLatin1Char('|'));
        }
        return linhas;
    }

    std::unique_ptr<PostoEstoque> posto;
    std::unique_ptr<test::MontaEstoque> estoque;

};

}   // namespace

TEST_F(VerificacaoTest, ReadersCountOnlyTheDepositorsUsableStockAndOpenCommitments)
{
    ordem("1", "1", {{"ARROZ", "10"}, {"FEIJAO", "5"}});
    ordem("1", "2", {{"ARROZ", "100"}});
    servico("1", "1", {"1", "N:2"});   // the 'N' order adds nothing to the need
    ordem("1", "3", {{"ARROZ", "7"}});
    servico("1", "2", {"3"}, atendimento::Estado::AImprimir);
    estoque->saldo("ARROZ", "ARM-1", "", "4", "20240105").saldo("ARROZ", "EXP-1", "", "15");
    const QString base = QStringLiteral("ARROZ 10 15/7/6 ARM-1/:4; FEIJAO 5 0/0/0 ");
    EXPECT_EQ(lido(chave()), base);

    struct Caso {
        const char *nome;
        std::function<void()> dados;
        QString esperado;
    };
    const std::vector<Caso> casos = {
        {"a blocked storage location", [&] { estoque->local("BLOQ", "1", "S", true).saldo("ARROZ", "BLOQ", "", "50"); }, base},
        {"an inactive location", [&] { estoque->local("INAT", "1", "S", false, "D").saldo("ARROZ", "INAT", "", "50"); }, base},
        {"another depositor's location", [&] { estoque->local("OUTRO", "2").saldo("ARROZ", "OUTRO", "", "50"); }, base},
        {"a blocked shipping location", [&] { estoque->local("EXP-B", "1", "E", true).saldo("ARROZ", "EXP-B", "", "50"); }, base},
        {"another depositor's shipping location",
         [&] { estoque->local("EXP-2", "2", "E").saldo("ARROZ", "EXP-2", "", "50"); }, base},
        {"another depositor's confirmed service",
         [&] {
             ordem("2", "7", {{"ARROZ", "500"}});
             servico("2", "1", {"7"}, atendimento::Estado::AImprimir);
         },
         base},
        {"a closed service", [&] { ordem("1", "4", {{"ARROZ", "1000"}}); servico("1", "3", {"4"}, atendimento::Estado::Encerrado); }, base},
        {"a closed order", [&] { ordem("1", "5", {{"ARROZ", "2000"}}, true); servico("1", "4", {"5"}, atendimento::Estado::AImprimir); }, base},
        {"an 'N' order of a confirmed service",
         [&] { ordem("1", "6", {{"ARROZ", "3000"}}); servico("1", "5", {"N:6"}, atendimento::Estado::AImprimir); }, base},
        {"an unconfirmed service", [&] { ordem("1", "8", {{"ARROZ", "40"}}); servico("1", "6", {"8"}); }, base},
        {"equal entry dates: location, then lot; production locations are storage",
         [&] {
             estoque->saldo("ARROZ", "PROD-1", "B", "2", "20240101")
                 .saldo("ARROZ", "ARM-2", "Z", "1", "20240101")
                 .saldo("ARROZ", "ARM-2", "A", "3", "20240101");
         },
         QStringLiteral("ARROZ 10 15/7/6 ARM-2/A:3,ARM-2/Z:1,PROD-1/B:2,ARM-1/:4; FEIJAO 5 0/0/0 ")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        dao::Transaction t(*db);   // rolled back: each case on the base alone
        c.dados();
        EXPECT_EQ(lido(chave()), c.esperado);
    }

    // Without shipping stock C is not read; one item read alone.
    db->execute("DELETE FROM ADMAESTQ WHERE AESTQ_LOCALIZACAO = 'EXP-1     '");
    EXPECT_EQ(lido(chave()), QStringLiteral("ARROZ 10 0/0/6 ARM-1/:4; FEIJAO 5 0/0/0 "));
    const EstoqueServico so = LeEstoqueServico(*posto, chave(), QStringLiteral("FEIJAO"));
    ASSERT_EQ(so.itens.size(), 1u);
    EXPECT_EQ(ChaveItem(so.itens[0].codigo), QStringLiteral("FEIJAO"));
}

namespace {

const QString Brancos80(80, QLatin1Char(' '));

}   // namespace

TEST_F(VerificacaoTest, WritesThePlanWithItsOriginsAndShortages)
{
    ordem("1", "1", {{"ARROZ", "10"}, {"FEIJAO", "5"}});
    servico("1", "1", {"1"});
    ordem("1", "3", {{"ARROZ", "7"}});
    servico("1", "2", {"3"}, atendimento::Estado::AImprimir);
    // Free shipping stock 15 - 7 leaves 2 of 10 to plan: one package of 6, oldest entry first.
    estoque->saldo("ARROZ", "EXP-1", "", "15")
        .saldo("ARROZ", "ARM-1", "L2", "4", "20240105")
        .saldo("ARROZ", "ARM-2", "L1", "4", "20240101")
        .saldo("FEIJAO", "ARM-1", "", "3", "20240101");
    EXPECT_EQ(PlanoGravadoTemFalta(*posto, chave()), std::nullopt);

    const ResultadoVerificacao r = VerificaEstoque(*posto, chave());
    EXPECT_TRUE(r.gravada);
    EXPECT_TRUE(r.falta);
    const QString falta = QStringLiteral("ESTOQUE INSUFICIENTE. QUANTIDADE FALTANTE 2,000").leftJustified(80);
    const QString ana = QStringLiteral("ANA").leftJustified(15);
    EXPECT_EQ(planoGravado(), QStringList({"ARROZ           |6.000|1.000|" + ana + "|" + Brancos80,
                                           "FEIJAO          |5.000|5.000|" + ana + "|" + falta}));
    const QString exp = QString(10, QLatin1Char(' '));
    EXPECT_EQ(planoGravado(QStringLiteral("VERATENDIMENTODET")),
              QStringList({"ARROZ           |ARM-1     |" + exp + "|L2             |2.000",
                           "ARROZ           |ARM-2     |" + exp + "|L1             |4.000",
                           "FEIJAO          |ARM-1     |" + exp + "|               |3.000"}));
    EXPECT_EQ(PlanoGravadoTemFalta(*posto, chave()), std::optional<bool>(true));

    // A second run replaces the plan: the feijão now fully in shipping gets no row.
    estoque->saldo("FEIJAO", "EXP-1", "", "5");
    const ResultadoVerificacao r2 = VerificaEstoque(*posto, chave());
    EXPECT_TRUE(r2.gravada);
    EXPECT_FALSE(r2.falta);
    EXPECT_EQ(planoGravado(), QStringList({"ARROZ           |6.000|1.000|" + ana + "|" + Brancos80}));
    EXPECT_EQ(planoGravado(QStringLiteral("VERATENDIMENTODET")).size(), 2);
    EXPECT_EQ(PlanoGravadoTemFalta(*posto, chave()), std::optional<bool>(false));
}

TEST_F(VerificacaoTest, ARewriteThatFailsHalfwayLeavesTheOldPlanWhole)
{
    ordem("1", "1", {{"ARROZ", "10"}, {"FEIJAO", "5"}});
    servico("1", "1", {"1"});
    estoque->saldo("ARROZ", "ARM-1", "", "40").saldo("FEIJAO", "ARM-1", "", "40");
    ASSERT_TRUE(VerificaEstoque(*posto, chave()).gravada);
    const QStringList itens = planoGravado();
    const QStringList origens = planoGravado(QStringLiteral("VERATENDIMENTODET"));
    ASSERT_EQ(itens.size(), 2);

    // The feijão's quantity no longer fits its column: the arroz is written first, then the
    // feijão's row is refused.
    ordem("1", "2", {{"FEIJAO", "999999999"}});
    ASSERT_EQ(atendimento::IncluiOrdem(*posto, chave(), QStringLiteral("2")).desfecho, atendimento::Desfecho::Feito);
    estoque->saldo("ARROZ", "ARM-2", "", "2");
    try {
        VerificaEstoque(*posto, chave());
        ADD_FAILURE() << "the overflow was not refused";
    } catch (const ErroExecucao &e) {
        EXPECT_EQ(e.numero(), 6);
    }
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(planoGravado(), itens);
    EXPECT_EQ(planoGravado(QStringLiteral("VERATENDIMENTODET")), origens);
}

TEST_F(VerificacaoTest, AServiceAnotherStationConfirmedKeepsItsPlan)
{
    ordem("1", "1", {{"ARROZ", "12"}});
    servico("1", "1", {"1"});
    estoque->saldo("ARROZ", "ARM-1", "", "12");
    ASSERT_TRUE(VerificaEstoque(*posto, chave()).gravada);
    const QStringList itens = planoGravado();

    std::unique_ptr<dao::Database> outra = tdb->open();
    outra->execute("UPDATE ATENDIMENTO SET DATA_CONFIRMACAO = DATA_EMISSAO");
    estoque->saldo("ARROZ", "ARM-2", "", "30", "20200101");
    const ResultadoVerificacao r = VerificaEstoque(*posto, chave());
    EXPECT_FALSE(r.gravada);
    EXPECT_EQ(planoGravado(), itens);
    EXPECT_EQ(planoGravado(QStringLiteral("VERATENDIMENTODET")),
              QStringList({"ARROZ           |ARM-1     |          |               |12.000"}));
}
