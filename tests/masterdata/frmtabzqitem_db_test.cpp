// The item register on the demo database, driven by typing, Enter and clicks.

#include "Digitacao.h"
#include "ItemTeste.h"
#include "JanelaItemTeste.h"
#include "RelaySilencioso.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <utility>

using namespace zq;
using zq::test::digita;
using zq::test::foca;

namespace {

// These tests drive the item register window over the demo database, through the fixture's
// helpers. procura searches a code, confirma types into a field and presses Enter, and foca and
// digita move focus or type. Each test checks field texts, description labels, focus, the
// three-character string manutencao() returns, and the message boxes caught in msgs. Tests that
// change rows run their UPDATE or DELETE before the search that must see the change. The last test
// routes the session's connection through a relay that can go silent, and restores the fixture's
// connection when it ends.
class ItemRegister : public test::JanelaItemTeste {};

TEST_F(ItemRegister, ADemoItemFillsEveryFieldAndLabel)
{
    // The base unit comes back padded to eight characters, as stored.
    EXPECT_TRUE(janela->windowTitle().startsWith(QStringLiteral("Cadastro de Itens - DEMO (")));
    EXPECT_EQ(janela->unidadeBase(), QStringLiteral("01      "));
    procura(QStringLiteral("AD-ARROZ5KG"));
    // Codes come back padded to sixteen characters: the eleven of AD-ARROZ5KG plus five spaces.
    EXPECT_EQ(ui().txtCódigoItem->text(), QStringLiteral("AD-ARROZ5KG     "));
    EXPECT_EQ(ui().txtDescrição->text(), QStringLiteral("ARROZ AGULHINHA TIPO 1 PACOTE 5 KG"));
    EXPECT_EQ(ui().lblDescComcCode->text().trimmed(), QStringLiteral("ALIMENTOS"));
    EXPECT_EQ(ui().lblDescProcedencia->text().trimmed(), QStringLiteral("NACIONAL"));
    EXPECT_EQ(ui().lblNomeStatus->text().trimmed(), QStringLiteral("ATIVO"));
    EXPECT_EQ(ui().lblDescUnidMedida->text().trimmed(), QStringLiteral("UNIDADE"));
    EXPECT_EQ(ui().lblDescFamiliaVendas->text().trimmed(), QStringLiteral("MERCEARIA SECA"));
    EXPECT_EQ(ui().lblDescEspecie->text().trimmed(), QStringLiteral("FARDO"));
    // Decimal fields use a comma and three decimals, and counts such as the pallet show no
    // decimals.
    EXPECT_EQ(ui().txtPesoEstq->text(), QStringLiteral("5,000"));
    EXPECT_EQ(ui().txtArea->text(), QStringLiteral("0,250"));
    EXPECT_EQ(ui().txtPallet->text(), QStringLiteral("40"));
    EXPECT_EQ(ui().txtQuantidade->text(), QStringLiteral("6"));
    EXPECT_EQ(ui().txtPesoEmbalagem->text(), QStringLiteral("0,120"));
    EXPECT_EQ(ui().txtPesoBruto->text(), QStringLiteral("5,050"));
    EXPECT_EQ(ui().txtCódigoBarras->text().trimmed(), QStringLiteral("7891000100011"));
    EXPECT_EQ(janela->planejador(), QStringLiteral("PLANEJA1       "));
    // A loaded item reports "-AE"; the other tests also see "---" after focusing the code or
    // browsing, and "I--" for an unknown code.
    EXPECT_EQ(manutencao(), QStringLiteral("-AE"));
    // After a successful load, focus moves past the code to the description.
    EXPECT_EQ(QApplication::focusWidget(), ui().txtDescrição);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(ItemRegister, ANewCodeEmptiesTheOtherFieldsAndOffersInsert)
{
    procura(QStringLiteral("AD-ARROZ5KG"));
    foca(ui().txtCódigoItem);
    // Focusing the code field alone resets the maintenance state to "---".
    EXPECT_EQ(manutencao(), QStringLiteral("---"));
    procura(QStringLiteral("novo'item"));
    // The apostrophe becomes a space and the case is kept: nine characters plus seven spaces of
    // padding.
    EXPECT_EQ(ui().txtCódigoItem->text(), QStringLiteral("novo item       "));   // never upper-cased
    EXPECT_TRUE(ui().txtDescrição->text().isEmpty());
    // Numeric fields of a new code show zero in their format rather than going empty.
    EXPECT_EQ(ui().txtPesoEstq->text(), QStringLiteral("0,000"));
    EXPECT_EQ(ui().txtPallet->text(), QStringLiteral("0"));
    EXPECT_EQ(manutencao(), QStringLiteral("I--"));
    EXPECT_EQ(QApplication::focusWidget(), ui().txtDescrição);

    foca(ui().txtCódigoItem);
    // A code of only a space counts as blank: the message is shown and focus stays on the code.
    procura(QStringLiteral(" "));
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Código de Item inválido, não pode estar em branco")});
    EXPECT_EQ(QApplication::focusWidget(), ui().txtCódigoItem);
}

TEST_F(ItemRegister, EachMissingSatelliteRowLeavesItsFieldsEmpty)
{
    // The code is written already padded to sixteen characters, because it is also spliced into
    // the DELETE statements below.
    const QString codigo = QStringLiteral("AD-FEIJAO1KG    ");
    struct Caso {
        const char *tabela;
        const char *coluna;
        std::function<void()> confere;
    };
    const std::vector<Caso> casos = {
        {"ENGAITDT", "AITDT_COD_ITEM", [&] { EXPECT_TRUE(ui().txtProcedencia->text().isEmpty()); EXPECT_TRUE(ui().lblDescProcedencia->text().isEmpty()); }},
        {"ADMAPEST", "APEST_COD_ITEM", [&] { EXPECT_TRUE(ui().txtPallet->text().isEmpty()); }},
        {"VNDAVITM", "AVITM_COD_ITEM", [&] { EXPECT_TRUE(ui().txtEspecie->text().isEmpty()); EXPECT_EQ(ui().txtPesoEmbalagem->text(), QStringLiteral("0,000")); EXPECT_EQ(ui().txtQuantidade->text(), QStringLiteral("0")); }},
        {"VNDADFIT", "ADFIT_COD_ITEM", [&] { EXPECT_TRUE(ui().txtFamiliaVendas->text().isEmpty()); EXPECT_TRUE(ui().txtCódigoBarras->text().isEmpty()); EXPECT_EQ(ui().txtPesoLiquido->text(), QStringLiteral("0,000")); }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tabela);
        // The deletions are not undone between cases, so each search runs with every earlier
        // satellite row also gone.
        banco().execute(QStringLiteral("DELETE FROM %1 WHERE %2 = '%3'").arg(QLatin1String(c.tabela), QLatin1String(c.coluna), codigo));
        foca(ui().txtCódigoItem);
        procura(codigo);
        EXPECT_EQ(ui().txtDescrição->text(), QStringLiteral("FEIJAO CARIOCA TIPO 1 PACOTE 1 KG"));
        // The main row still exists, so the item loads as existing even with its satellite rows
        // missing.
        EXPECT_EQ(manutencao(), QStringLiteral("-AE"));
        c.confere();
    }
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();

    // Without its pallet count a replay refuses the item until a count is typed.
    msgs.clear();
    // The ADMAPEST row is gone by now, so the pallet field is empty; validating it in the quiet
    // mode fails and still records its message in msgs.
    EXPECT_FALSE(janela->valida(ui().txtPallet, ModoValidacao::Silencioso));
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Quantidade inválida, verifique e corrija")});
}

TEST_F(ItemRegister, AStaleCommodityCodeShowsItsMessageAndTheItemStillLoads)
{
    // The item's commodity code is replaced by one that has no description row.
    banco().execute(QStringLiteral("UPDATE ENGAITCD SET AITCD_COMMC_CODE = 'VELHO     ' WHERE AITCD_COD_ITEM = 'LB-DETERG500    '"));
    procura(QStringLiteral("LB-DETERG500"));
    // The unknown commodity code gives exactly one message, and the load goes on to fill the other
    // fields.
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Código de Commodity Code não cadastrado. Verifique e corrija")});
    EXPECT_EQ(ui().txtDescrição->text(), QStringLiteral("DETERGENTE NEUTRO 500 ML"));
    EXPECT_EQ(ui().lblDescEspecie->text().trimmed(), QStringLiteral("CAIXA PAPELAO"));
    EXPECT_EQ(ui().txtPesoBruto->text(), QStringLiteral("0,540"));
    EXPECT_EQ(manutencao(), QStringLiteral("-AE"));
}

TEST_F(ItemRegister, CodeChecksRefuseBlankAndUnknownCodes)
{
    struct Caso {
        QLineEdit *campo;
        const char *branco;
        const char *naoCadastrado;
        const char *bom;
        QLabel *descricao;
        const char *textoDescricao;
    };
    const std::vector<Caso> casos = {
        {ui().txtComcCode, "Código de Commodity Code inválido. Não pode estar em branco.", "Código de Commodity Code não cadastrado. Verifique e corrija", "LIMP", ui().lblDescComcCode, "PRODUTOS DE LIMPEZA"},
        {ui().txtProcedencia, "Código de Procedência inválido. Não pode estar em branco.", "Código de Procedência não cadastrado. Verifique e corrija", "I", ui().lblDescProcedencia, "IMPORTADO"},
        {ui().txtStatus, "Código de Status inválido. Não pode estar em branco.", "Código do Status não cadastrado. Verifique e corrija", "IN", ui().lblNomeStatus, "INATIVO"},
        {ui().txtUnidMedida, "Unidade de Medida inválida. Não pode estar em branco.", "Unidade de Medida não cadastrada. Verifique e corrija", "KG", ui().lblDescUnidMedida, "QUILOGRAMA"},
        {ui().txtFamiliaVendas, "Código de Família de Vendas inválido. Não pode estar em branco.", "Código de Família de Vendas não cadastrado. Verifique e corrija", "LIMPEZA", ui().lblDescFamiliaVendas, "LIMPEZA DOMESTICA"},
        {ui().txtEspecie, "Código de Espécie de Embalagem inválido. Não pode estar em branco.", "Código de Espécie de Embalagem não cadastrado. Verifique e corrija", "CX", ui().lblDescEspecie, "CAIXA PAPELAO"},
    };
    // The tests run on an unknown code, so each field starts from the empty state of a new item.
    procura(QStringLiteral("NOVO"));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.campo->objectName().toStdString());
        msgs.clear();
        // A blank entry and then an unknown one must each give their own message, in that order,
        // with focus kept in the field.
        confirma(c.campo, QStringLiteral("  "));
        confirma(c.campo, QStringLiteral("Q"));
        EXPECT_EQ(msgs.texts(), (QStringList{QString::fromUtf8(c.branco), QString::fromUtf8(c.naoCadastrado)}));
        EXPECT_EQ(QApplication::focusWidget(), c.campo);
        // The window marks the field invalid until a known code is confirmed.
        EXPECT_TRUE(janela->invalido(c.campo));
        confirma(c.campo, QString::fromLatin1(c.bom));
        EXPECT_EQ(c.descricao->text().trimmed(), QString::fromUtf8(c.textoDescricao));
        // A known code fills its description label and lets Enter move focus away.
        EXPECT_NE(QApplication::focusWidget(), c.campo);
    }
    // After the loop, the buyer and the packaging weight hold values that came with the accepted
    // codes.
    EXPECT_EQ(janela->comprador(), QStringLiteral("COMPRADOR2     "));
    EXPECT_EQ(ui().txtPesoEmbalagem->text(), QStringLiteral("0,350"));
    // Confirming a kind of packaging with no weight sets the packaging weight back to zero, not to
    // the previous kind's value.
    confirma(ui().txtEspecie, QStringLiteral("PCT"));   // a kind without a weight
    EXPECT_EQ(ui().txtPesoEmbalagem->text(), QStringLiteral("0,000"));
}

TEST_F(ItemRegister, NumberChecks)
{
    struct Caso {
        QLineEdit *campo;
        const char *digitado;
        // For refused cases, exactly one simple message box is expected and focus stays in the
        // field.
        const char *mostrado;   // nullptr: refused
    };
    const std::vector<Caso> casos = {
        {ui().txtPesoEstq, "-1", nullptr},
        {ui().txtPesoEstq, "1e3", nullptr},
        {ui().txtArea, "R$ 5", nullptr},
        {ui().txtVolumeEstq, "1.234,5", "1.234,500"},
        {ui().txtPesoLiquido, "922337203685478", nullptr},
        {ui().txtPallet, "10000", nullptr},
        {ui().txtPallet, "12,5", "12"},
        {ui().txtQuantidade, "-1", nullptr},
        {ui().txtQuantidade, "1234", "1.234"},
    };
    // The numbers are typed on a new code, so no stored value interferes.
    procura(QStringLiteral("NOVO"));
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.digitado));
        msgs.clear();
        confirma(c.campo, QString::fromUtf8(c.digitado));
        if (!c.mostrado) {
            // ASSERT rather than EXPECT, because the next lines read the first message.
            ASSERT_EQ(msgs.shown.size(), 1);
            // Pallet and quantity are counts and have their own message; every other field here
            // takes decimals.
            const bool decimal = c.campo != ui().txtPallet && c.campo != ui().txtQuantidade;
            EXPECT_EQ(msgs.shown[0].texto, decimal ? QStringLiteral("Valor inválido, verifique e corrija") : QStringLiteral("Quantidade inválida, verifique e corrija"));
            EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::Simples);
            EXPECT_EQ(QApplication::focusWidget(), c.campo);
        } else {
            EXPECT_TRUE(msgs.shown.isEmpty());
            // Accepted values are reformatted: "1.234,5" reads the dot as a thousands separator
            // and shows three decimals, "12,5" in the pallet count shows as 12, and 1234 gains a
            // thousands dot.
            EXPECT_EQ(c.campo->text(), QString::fromUtf8(c.mostrado));
        }
    }
    // A count shown as "1.234" survives the quiet replay.
    EXPECT_TRUE(janela->valida(ui().txtQuantidade, ModoValidacao::Silencioso));
    EXPECT_EQ(ui().txtQuantidade->text(), QStringLiteral("1.234"));
    // The gross weight's Enter goes to the first enabled write button.
    confirma(ui().txtPesoBruto, QStringLiteral("2"));
    // Here that button is cmdIncluir, since the item is new.
    EXPECT_EQ(QApplication::focusWidget(), ui().cmdIncluir);
}

TEST_F(ItemRegister, BrowsingWrapsAroundAndAnEmptyTableClears)
{
    // Starting from the highest demo code lets the next click test the wrap to the lowest.
    procura(QStringLiteral("LB-SABAOPO1KG"));   // the highest demo code
    QTest::mouseClick(ui().cmdPróximo, Qt::LeftButton);
    EXPECT_EQ(ui().txtCódigoItem->text(), QStringLiteral("AD-ARROZ5KG     "));   // the lowest
    EXPECT_EQ(ui().txtDescrição->text(), QStringLiteral("ARROZ AGULHINHA TIPO 1 PACOTE 5 KG"));
    // Browsing puts focus back on the code and offers no write action.
    EXPECT_EQ(QApplication::focusWidget(), ui().txtCódigoItem);
    EXPECT_EQ(manutencao(), QStringLiteral("---"));
    QTest::mouseClick(ui().cmdAnterior, Qt::LeftButton);
    EXPECT_EQ(ui().txtCódigoItem->text(), QStringLiteral("LB-SABAOPO1KG   "));
    // A second step back leaves the wrap and lands on the next lower code.
    QTest::mouseClick(ui().cmdAnterior, Qt::LeftButton);
    EXPECT_EQ(ui().txtCódigoItem->text(), QStringLiteral("LB-ESPONJA      "));

    // A lower-case code sorts above sixteen "Z": "A&nterior" wraps below it.
    test::InsereItem(banco(), test::ItemExemplo(QStringLiteral("zz-minusculo")));
    // Typing the lowest code and stepping back must reach LB-SABAOPO1KG, not the lower-case row
    // just inserted.
    digita(ui().txtCódigoItem, QStringLiteral("AD-ARROZ5KG"));
    QTest::mouseClick(ui().cmdAnterior, Qt::LeftButton);
    EXPECT_EQ(ui().txtCódigoItem->text(), QStringLiteral("LB-SABAOPO1KG   "));

    // Every item row is deleted, the satellite tables first and ENGAITCD last.
    for (const char *t : {"VNDADFIT", "VNDAVITM", "ADMAPEST", "ENGAITDT", "ENGAITCD"})
        banco().execute(QStringLiteral("DELETE FROM ") + QLatin1String(t));
    // Text placed in the description lets the next click prove that browsing an empty table clears
    // the fields.
    ui().txtDescrição->setText(QStringLiteral("resto"));
    QTest::mouseClick(ui().cmdPróximo, Qt::LeftButton);
    EXPECT_TRUE(ui().txtDescrição->text().isEmpty());
    EXPECT_EQ(ui().txtPesoEstq->text(), QStringLiteral("0,000"));
    // An empty table is not an error: no message box is shown.
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(ItemRegister, LimparEmptiesTheFieldsAndTheCode)
{
    procura(QStringLiteral("AD-OLEO900"));
    // Limpar also empties the code, unlike a search for an unknown code, which keeps the code
    // typed.
    QTest::mouseClick(ui().cmdLimpar, Qt::LeftButton);
    EXPECT_TRUE(ui().txtCódigoItem->text().isEmpty());
    EXPECT_TRUE(ui().txtDescrição->text().isEmpty());
    EXPECT_TRUE(ui().lblDescEspecie->text().isEmpty());
    // Numeric fields return to their zero format after clearing.
    EXPECT_EQ(ui().txtPesoBruto->text(), QStringLiteral("0,000"));
    EXPECT_EQ(ui().txtQuantidade->text(), QStringLiteral("0"));
    EXPECT_EQ(manutencao(), QStringLiteral("---"));
    EXPECT_EQ(QApplication::focusWidget(), ui().txtCódigoItem);
}

TEST_F(ItemRegister, AWeightTypedWithACommaIsWrittenWithAPointUnderEitherSeparator)
{
    // The session's decimal separator is set to a comma before any value is typed.
    sessao().SeparadorDecimal = QStringLiteral(",");
    procura(QStringLiteral("NOVO"));
    confirma(ui().txtPesoEstq, QStringLiteral("12,5"));
    EXPECT_EQ(ui().txtPesoEstq->text(), QStringLiteral("12,500"));
    itens::RegistroItem r = test::ItemExemplo(ui().txtCódigoItem->text());
    // leRegional reads the displayed "12,500" with the regional separator into a Decimal.
    r.peso = *Decimal::leRegional(ui().txtPesoEstq->text());
    const QString sql = itens::InsereItem(r);
    // Whatever the session separator, the generated SQL writes the value with a point.
    EXPECT_TRUE(sql.contains(QStringLiteral(", 12.500, "))) << sql.toStdString();
    banco().execute(sql);
    dao::Recordset rs = banco().openRecordset(QStringLiteral("SELECT AITCD_PESO FROM ENGAITCD WHERE AITCD_COD_ITEM = 'NOVO            '"));
    ASSERT_FALSE(rs.eof());
    // The stored value read back must equal the regional parse of "12,5", so nothing is lost on
    // the way to and from the database.
    EXPECT_EQ(Decimal::deValor(rs.value(QStringLiteral("AITCD_PESO"))), *Decimal::leRegional(QStringLiteral("12,5")));
}

// The network to the server goes silent after a first read (a Wi-Fi or VPN drop: no reset ever
// comes). Enter in the item's code gives the lost-connection box within the bound and the window
// stays usable; once the network passes again, the next Enter reads the item, with no new login.
TEST_F(ItemRegister, ASilentNetworkGivesTheLostConnectionBoxWithinTheBoundAndTheWindowGoesOn)
{
    // Only the Postgres engine has a network link for the relay to silence.
    if (tdb->engine() != test::TestEngine::Postgres)
        GTEST_SKIP() << "SQLite is a file the program opens itself: there is no network to lose";
    QString motivo;
    const std::unique_ptr<test::RelaySilencioso> relay =
        test::RelaySilencioso::cria(qEnvironmentVariable("ZQ_PG_PORT").toInt(), &motivo);
    if (!relay)
        GTEST_SKIP() << motivo.toStdString();
    constexpr int LimiteS = 3;
    dao::Database::Options opcoes;
    // The connection gives up a read after LimiteS seconds without data.
    opcoes.silenceTimeoutS = LimiteS;
    // The window's station reaches the server through the relay; the fixture's connection comes
    // back before the relay goes.
    struct Estacao {
        std::unique_ptr<dao::Database> doFixture;
        // std::exchange hands the fixture's connection to Estacao. Locals are destroyed in reverse
        // order, so this destructor runs before relay is freed.
        ~Estacao() { sessao().BancoDados = std::move(doFixture); }
    } estacao{std::exchange(sessao().BancoDados, dao::Database::open(relay->conexaoPeloRelay(tdb->connectString()), opcoes))};

    // The first read passes through the relay normally and proves the new connection works.
    procura(QStringLiteral("AD-ARROZ5KG"));
    EXPECT_EQ(ui().txtDescrição->text(), QStringLiteral("ARROZ AGULHINHA TIPO 1 PACOTE 5 KG"));
    foca(ui().txtCódigoItem);
    // From here the relay forwards nothing, and it sends no reset either.
    relay->silencia();
    QElapsedTimer relogio;
    relogio.start();
    procura(QStringLiteral("AD-FEIJAO1KG"));
    const qint64 gasto = relogio.elapsed();
    // If the relay were no longer silent, the wait would have ended by the relay's doing and would
    // not test the timeout.
    EXPECT_TRUE(relay->silencioso()) << "the relay itself ended the silence after " << gasto << " ms";
    // The bound is three times the limit: 3 × 3 × 1000 = 9000 ms.
    EXPECT_LT(gasto, 3 * LimiteS * 1000);
    ASSERT_EQ(msgs.shown.size(), 1) << msgs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::ErroPadrao);
    // The single box carries error number 3146 followed by a carriage return.
    EXPECT_TRUE(msgs.shown[0].texto.startsWith(QStringLiteral("Error #  3146\r"))) << msgs.shown[0].texto.toStdString();
    EXPECT_EQ(fins, 0);
    EXPECT_TRUE(janela->isVisible());
    // fins stays zero and the window stays visible, while the connection is marked broken.
    EXPECT_TRUE(banco().isBroken());

    // The relay forwards again, so the next read can reach the server.
    relay->passa();
    foca(ui().txtCódigoItem);
    procura(QStringLiteral("AD-FEIJAO1KG"));
    EXPECT_EQ(ui().txtDescrição->text(), QStringLiteral("FEIJAO CARIOCA TIPO 1 PACOTE 1 KG"));
    // The successful search adds no message, so only the earlier box stays in msgs.
    EXPECT_EQ(msgs.shown.size(), 1) << msgs.texts().join(QLatin1Char('|')).toStdString();
    // The broken connection was reopened exactly once to serve that search.
    EXPECT_EQ(banco().reopenCount(), 1);
}

}   // namespace
