// The notes of an order through stations as the windows use them: the read, the insert, the
// change and the delete, each whole or not at all, and the copy over the orders of a service.

#include "Expedicao.h"
#include "NumerosExpedicao.h"
#include "ObservacoesTeste.h"
#include "SessaoTeste.h"

#include "shipping/Observacoes.h"

#include <memory>

namespace zq {
namespace {

using namespace observacoes;

// OE9 is in another service.

using test::Letras;

class ObservacoesTest : public test::SessaoTeste
{
protected:
    void SetUp() override
    {
        test::SessaoTeste::SetUp();
        tdb->loadDemo(banco());
        exp = std::make_unique<test::MontaExpedicao>(banco(), kind());
        exp->item(QStringLiteral("A"), QStringLiteral("A-01"), 12);
        for (const QString &o : {OE1, OE2, OE3, OE4, OE9})
            exp->ordem(o, {{"A", "1"}}, o == OE3);
        exp->atendimento(QStringLiteral("1"), {OE1, OE2, OE3, OE4}).atendimento(QStringLiteral("2"), {OE9});
    }
    void TearDown() override
    {
        exp.reset();
        test::SessaoTeste::TearDown();
    }

    QString kind() const { return tdb->serverKind(); }
    PostoEstoque posto(dao::Database &db) { return PostoEstoque(db, QStringLiteral("01"), QStringLiteral("DEMO"), kind()); }
    static ChaveDepositante deposit() { return ChaveDepositante(QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("1")); }
    static ChaveOrdem ordem(const QString &numero) { return ChaveOrdem(deposit(), numero); }
    static FaixaCopia faixa(const QString &origem, const QString &de = QStringLiteral("0000000001"),
                            const QString &ate = QStringLiteral("9999999999"), const QString &servico = QStringLiteral("1"))
    {
        return FaixaCopia{*ChaveAtendimento::de(deposit(), servico), origem, de, ate};
    }
    QStringList linhas(const QString &o) { return test::ObservacoesDaOrdem(banco(), o); }

    void falhaAoInserir(const char *coluna, const QString &valor)
    {
        test::FalhaAoInserirObservacao(banco(), tdb->engine(), coluna, valor);
    }

    std::unique_ptr<test::MontaExpedicao> exp;
};

TEST_F(ObservacoesTest, InsertReadChangeAndDelete)
{
    Observacao o = LeObservacao(posto(banco()), ordem(OE1));
    EXPECT_FALSE(o.existe);
    EXPECT_TRUE(o.texto.isEmpty());

    const QString texto = Letras(120);
    IncluiObservacao(posto(banco()), ordem(OE1), texto);
    EXPECT_EQ(linhas(OE1), (QStringList{"01|" + texto.left(55), "02|" + texto.mid(55, 55), "03|" + texto.mid(110)}));
    o = LeObservacao(posto(banco()), ordem(OE1));
    EXPECT_TRUE(o.existe);
    EXPECT_EQ(o.texto, texto);
    EXPECT_EQ(o.emissao, QDate(2024, 1, 10));
    EXPECT_EQ(o.matricula, QStringLiteral("DEMO"));

    // Trailing blanks of a row are kept: the layout of Enter lives in them.
    const QString comEnter = QStringLiteral("abc") + QString(52, QLatin1Char(' ')) + QStringLiteral("def ");
    AlteraObservacao(posto(banco()), ordem(OE1), comEnter);
    EXPECT_EQ(linhas(OE1), (QStringList{"01|abc" + QString(52, QLatin1Char(' ')), QStringLiteral("02|def ")}));
    EXPECT_EQ(LeObservacao(posto(banco()), ordem(OE1)).texto, comEnter);

    // A change to an empty text deletes the notes; so does the delete.
    AlteraObservacao(posto(banco()), ordem(OE1), QString());
    EXPECT_TRUE(linhas(OE1).isEmpty());
    IncluiObservacao(posto(banco()), ordem(OE1), QStringLiteral("x"));
    ExcluiObservacao(posto(banco()), ordem(OE1));
    EXPECT_TRUE(linhas(OE1).isEmpty());
    // Another order's notes are not touched.
    IncluiObservacao(posto(banco()), ordem(OE2), QStringLiteral("outra"));
    ExcluiObservacao(posto(banco()), ordem(OE1));
    EXPECT_EQ(linhas(OE2), QStringList{"01|outra"});
}

TEST_F(ObservacoesTest, AFailedChangeKeepsTheOldRows)
{
    exp->observacao(OE1, {Letras(55), Letras(55, 'b'), QStringLiteral("fim")});
    const QStringList antes = linhas(OE1);
    falhaAoInserir("LINHA", QStringLiteral("02"));
    EXPECT_THROW(AlteraObservacao(posto(banco()), ordem(OE1), Letras(80, 'z')), ErroExecucao);
    EXPECT_EQ(linhas(OE1), antes);
    // An insert that fails at its second row writes none.
    EXPECT_THROW(IncluiObservacao(posto(banco()), ordem(OE2), Letras(80, 'z')), ErroExecucao);
    EXPECT_TRUE(linhas(OE2).isEmpty());
}

TEST_F(ObservacoesTest, TheSecondStationsInsertMeetsTheFirstOnesNotes)
{
    // Both read the order without notes; the first one writes.
    const std::unique_ptr<dao::Database> outro = tdb->open();
    EXPECT_FALSE(LeObservacao(posto(*outro), ordem(OE1)).existe);
    IncluiObservacao(posto(banco()), ordem(OE1), QStringLiteral("da primeira"));
    try {
        IncluiObservacao(posto(*outro), ordem(OE1), Letras(70));
        ADD_FAILURE() << "the second insert went through";
    } catch (const ErroExecucao &e) {
        EXPECT_EQ(e.numero(), dao::ErrDuplicateKey);
    }
    EXPECT_EQ(linhas(OE1), QStringList{"01|da primeira"});
}

TEST_F(ObservacoesTest, CopyReplacesEveryOtherOrderOfTheServiceWhole)
{
    exp->observacao(OE1, {Letras(55), QStringLiteral("dois")});
    exp->observacao(OE2, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")});
    exp->observacao(OE9, {QStringLiteral("de outro atendimento")});
    const FaixaCopia f = faixa(OE1);
    // Closed orders are targets too; the origin and the other service's order are not.
    const QStringList destinos = OrdensDestino(posto(banco()), f);
    EXPECT_EQ(destinos, (QStringList{OE2, OE3, OE4}));
    const ResultadoCopia r = CopiaObservacao(posto(banco()), f, destinos);
    EXPECT_EQ(r.parada, ParadaCopia::Nenhuma);
    EXPECT_EQ(r.copiadas, destinos);
    for (const QString &o : {OE2, OE3, OE4})
        EXPECT_EQ(linhas(o), linhas(OE1)) << o.toStdString();
    EXPECT_EQ(linhas(OE2).size(), 2);
    EXPECT_EQ(linhas(OE9), QStringList{"01|de outro atendimento"});

    // A range holding only the origin, and one outside the service's orders, have no target.
    EXPECT_TRUE(OrdensDestino(posto(banco()), faixa(OE1, OE1, OE1)).isEmpty());
    EXPECT_TRUE(OrdensDestino(posto(banco()), faixa(OE1, OE9, OE9)).isEmpty());
    EXPECT_EQ(OrdensDestino(posto(banco()), faixa(OE1, OE2, OE3)), (QStringList{OE2, OE3}));
}

TEST_F(ObservacoesTest, ACopyStoppedAtTheSecondTargetKeepsItsOldRows)
{
    exp->observacao(OE1, {QStringLiteral("origem")});
    exp->observacao(OE3, {QStringLiteral("velha 1"), QStringLiteral("velha 2")});
    const FaixaCopia f = faixa(OE1);
    // A lock at the second target: the first keeps its copy, the copy stops there.
    PostoEstoque p = posto(banco());
    p.observador = [](PassoPostagem passo, const QString &o) {
        if (passo == PassoPostagem::AntesConfirmacao && o == OE3)
            throw dao::DaoError(dao::ErrRecordLocked, dao::ErrorKind::Locked, QStringLiteral("bloqueado"));
    };
    ResultadoCopia r = CopiaObservacao(p, f, {OE2, OE3, OE4});
    EXPECT_EQ(r.parada, ParadaCopia::Bloqueio);
    EXPECT_EQ(r.ordemParada, OE3);
    EXPECT_EQ(r.copiadas, QStringList{OE2});
    EXPECT_EQ(linhas(OE2), QStringList{"01|origem"});
    EXPECT_EQ(linhas(OE3), (QStringList{"01|velha 1", "02|velha 2"}));
    EXPECT_TRUE(linhas(OE4).isEmpty());

    // Any other failure is raised with nothing of the target at hand written.
    ExcluiObservacao(posto(banco()), ordem(OE2));
    falhaAoInserir("NUMERO_OE", OE3);
    EXPECT_THROW(CopiaObservacao(posto(banco()), f, {OE2, OE3, OE4}), ErroExecucao);
    EXPECT_EQ(linhas(OE2), QStringList{"01|origem"});
    EXPECT_EQ(linhas(OE3), (QStringList{"01|velha 1", "02|velha 2"}));
    EXPECT_TRUE(linhas(OE4).isEmpty());
}

TEST_F(ObservacoesTest, TwoStationsCopyingOntoOneTargetLeaveOneWholeCopy)
{
    exp->observacao(OE1, {QStringLiteral("um"), QStringLiteral("um b"), QStringLiteral("um c")});
    exp->observacao(OE2, {QStringLiteral("dois")});
    exp->observacao(OE4, {QStringLiteral("quatro 1"), QStringLiteral("quatro 2")});
    // While the first station holds its copy onto order 4 uncommitted, the second copies order 2
    // onto it: it waits for the first one's rows and gives up on the lock.
    const std::unique_ptr<dao::Database> outro = tdb->open(dao::Database::Options{300});
    ResultadoCopia segunda;
    PostoEstoque p = posto(banco());
    p.observador = [&](PassoPostagem passo, const QString &o) {
        if (passo == PassoPostagem::AntesConfirmacao && o == OE4)
            segunda = CopiaObservacao(posto(*outro), faixa(OE2, OE4, OE4), {OE4});
    };
    const ResultadoCopia primeira = CopiaObservacao(p, faixa(OE1, OE4, OE4), {OE4});
    EXPECT_EQ(primeira.parada, ParadaCopia::Nenhuma);
    EXPECT_EQ(segunda.parada, ParadaCopia::Bloqueio);
    EXPECT_TRUE(segunda.copiadas.isEmpty());
    EXPECT_EQ(linhas(OE4), linhas(OE1));
}

TEST_F(ObservacoesTest, TheOrderPickListNamesTheCarrier)
{
    const QString sql = SqlListaOrdensAtendimento(*ChaveAtendimento::de(deposit(), QStringLiteral("1")), kind());
    QStringList vistos;
    for (dao::Recordset rs = banco().openRecordset(sql); !rs.eof(); rs.moveNext())
        vistos << rs.text(QStringLiteral("CODIGO")) + QLatin1Char(' ') + rs.text(QStringLiteral("NOME")).trimmed();
    ASSERT_EQ(vistos.size(), 4);
    EXPECT_TRUE(vistos.first().startsWith(OE1 + QLatin1Char(' '))) << vistos.first().toStdString();
    EXPECT_FALSE(vistos.first().mid(11).isEmpty());
    EXPECT_TRUE(vistos.last().startsWith(OE4));
}

}   // namespace
}   // namespace zq
