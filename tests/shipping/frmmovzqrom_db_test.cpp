// The load-manifest window on the demo data with orders of the shipping builder, typed into,
// Entered and clicked as a user does: the key's Enter chain and checks, the fills and their
// buttons, sorting, the double clicks that add and take off orders, "Seleciona &Todos",
// "C&ancelar", and a second connection playing another station.

#include "CapacidadeGrade.h"
#include "Atendimentos.h"
#include "Expedicao.h"
#include "ImpressaoTexto.h"
#include "JanelaSobTeste.h"
#include "NumerosExpedicao.h"

#include "core/db/Comando.h"
#include "core/grid/GradeCelulas.h"
#include "shipping/frmMovZQRom.h"
#include "stock/Depositantes.h"
#include "stock/PostoEstoque.h"

#include <QLabel>

using namespace zq;
using zq::test::foca;

namespace {

// OE1: A 25, B 5, three volumes (A 0.1 of cubage a unit); OE2: A 10, no volumes.
const QString OE10 = QStringLiteral("0000000010");   // A 4, one volume

class JanelaRomaneio : public test::JanelaSobTeste<frmMovZQRom>
{
protected:
    // Removes the demo's own services and orders so the counts hold only OE1, OE2 and OE10. The
    // expected weights follow from 2.500 for A and 1.000 for B a unit: OE1 weighs 25 × 2.5 + 5 × 1
    // = 67.5, and OE10 weighs 4 × 2.5 = 10.
    void preparaDados() override
    {
        // The queries' demo services and orders stay out of these counts.
        test::RetiraConsultasDemo(banco(), tdb->serverKind());
        // The builder is kept as a member, not a temporary, because tests call it later to confirm
        // an order or add manifests.
        exp = std::make_unique<test::MontaExpedicao>(banco(), tdb->serverKind());
        exp->item(QStringLiteral("A"), QStringLiteral("A-01"), QStringLiteral("0012"), QStringLiteral("2.500"))
            .item(QStringLiteral("B"), QStringLiteral("B-02"), QStringLiteral("0012"), QStringLiteral("1.000"))
            .ordem(OE1, {{"A", "25"}, {"B", "5"}})
            .ordem(OE2, {{"A", "10"}})
            .ordem(OE10, {{"A", "4"}})
            .atendimento(QStringLiteral("1"), {OE1, OE2, OE10}, atendimento::Estado::AImprimir)
            .volume(OE1, QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("12"), QStringLiteral("2.500"))
            .volume(OE1, QStringLiteral("2"), QStringLiteral("A"), QStringLiteral("13"), QStringLiteral("2.500"))
            .volume(OE1, QStringLiteral("3"), QStringLiteral("B"), QStringLiteral("5"), QStringLiteral("1.000"))
            .volume(OE10, QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("4"), QStringLiteral("2.500"));
        // Item A takes 0.1 of cubage a unit.
        banco().execute(Comando::alteracao(QStringLiteral("ENGAITCD"))
                            .valor(QStringLiteral("AITCD_VOLUME"), Numero(*Decimal::lePonto(QStringLiteral("0.1")), 18, 3))
                            .onde(QStringLiteral("AITCD_COD_ITEM"), Texto(QStringLiteral("A"), 16))
                            .sql(tdb->serverKind()));
    }
    // The second connection and the builder are released before the base TearDown runs, rather
    // than when the fixture is destroyed after it.
    void TearDown() override
    {
        outra.reset();
        exp.reset();
        JanelaSobTeste::TearDown();
    }

    void abre()
    {
        JanelaSobTeste::abre();
        ASSERT_TRUE(QTest::qWaitFor([this] { return foco() == ui().txtUnidade; }));
    }
    Grade &candidatas() { return *janela->ui.grdconsulta; }
    Grade &romaneio() { return *janela->ui.grdconsultaT; }
    void confirma(QLineEdit *campo, const QString &texto)
    {
        digita(campo, texto);
        enter();
    }
    // Unit 01, carrier 200 and Enter on the proposed number: the query.
    void seleciona(const QString &transportadora = QStringLiteral("200"))
    {
        // Enter on the proposed manifest number runs the query, so after this helper both grids
        // are filled.
        confirma(ui().txtUnidade, QStringLiteral("01"));
        confirma(ui().txtCódigoTransp, transportadora);
        ASSERT_EQ(foco(), ui().txtRomaneio);
        enter();
    }
    QString botoes()
    {
        QString out;
        for (QPushButton *b : {ui().cmdConsultar, ui().cmdTodos, ui().cmdImprimir, ui().cmdCancela, ui().cmdLimpar, ui().cmdFim})
            out += b->isEnabled() ? QChar(b->text().remove(QLatin1Char('&')).at(0)) : QLatin1Char('-');
        return out;
    }
    QString totais()
    {
        // Gives the three totals (volumes, weight and cubage) joined by '|', as the labels show
        // them.
        return ui().lblTotalVolumes->text() + QLatin1Char('|') + ui().lblTotalPeso->text() + QLatin1Char('|')
               + ui().lblTotalCubagem->text();
    }
    QStringList detalhes() { return test::OrdensEmRomaneios(banco()); }
    QStringList cabecalhos() { return test::Romaneios(banco()); }
    // Marks carrier 00200 of type T with status IN; the Texto widths match the columns.
    void transportadoraInativa()
    {
        banco().execute(Comando::alteracao(QStringLiteral("SUPAEMPR"))
                            .valor(QStringLiteral("AEMPR_STATUS"), Texto(QStringLiteral("IN"), 2))
                            .onde(QStringLiteral("AEMPR_TIPO"), Texto(QStringLiteral("T"), 1))
                            .onde(QStringLiteral("AEMPR_CODIGO"), Texto(QStringLiteral("00200"), 5))
                            .sql(tdb->serverKind()));
    }

    std::unique_ptr<test::MontaExpedicao> exp;
    std::unique_ptr<dao::Database> outra;
};

// --- the typical use ----------------------------------------------------------------------------

TEST_F(JanelaRomaneio, TheCarrierProposesTheNumberAndADoubleClickPutsTheOrderOnTheManifestThatCancelRemoves)
{
    abre();
    EXPECT_TRUE(janela->windowTitle().startsWith(QStringLiteral("Romaneio de Carga - DEMO (ARMAZENS) - ")));
    EXPECT_EQ(botoes(), QStringLiteral("----LF"));
    EXPECT_FALSE(candidatas().isVisible());
    EXPECT_FALSE(romaneio().isVisible());

    confirma(ui().txtUnidade, QStringLiteral("01"));
    // The unit is padded to eight characters and the carrier zero-padded to five digits.
    EXPECT_EQ(ui().txtUnidade->text(), QStringLiteral("01      "));
    EXPECT_EQ(foco(), ui().txtCódigoTransp);
    confirma(ui().txtCódigoTransp, QStringLiteral("200"));
    EXPECT_EQ(ui().txtCódigoTransp->text(), QStringLiteral("00200"));
    EXPECT_FALSE(ui().lblNomeEmpresa->text().isEmpty());
    // Enter on the carrier proposes R1 and turns on "&Consultar" only.
    EXPECT_EQ(ui().txtRomaneio->text(), R1);
    EXPECT_EQ(foco(), ui().txtRomaneio);
    EXPECT_EQ(botoes(), QStringLiteral("C---LF"));
    enter();

    // Enter on the number runs the query and moves the focus to the initial date.
    EXPECT_EQ(foco(), ui().txtInicial);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(candidatas().isVisible());
    EXPECT_EQ(candidatas().cols(), 21);
    EXPECT_EQ(coluna(candidatas(), 0), (QStringList{OE1, OE2, OE10}));
    const int l1 = linhaDe(candidatas(), 0, OE1);
    // Columns 9–12 of OE1 hold the quantity in volumes 12 + 13 + 5 = 30, three volumes, a weight
    // of 67,500 and a cubage of 2,530; hidden columns 17 and 19 repeat the quantity and the
    // weight.
    EXPECT_EQ(linha(candidatas(), l1).mid(9, 4),
              (QStringList{"30", "3", "67,500", "2,530"}));
    EXPECT_EQ(candidatas().textMatrix(l1, 6), QStringLiteral("SP"));
    EXPECT_EQ(candidatas().textMatrix(l1, 13) + candidatas().textMatrix(l1, 14), QStringLiteral("D00001"));
    EXPECT_EQ(candidatas().textMatrix(l1, 17), QStringLiteral("30"));
    EXPECT_EQ(candidatas().textMatrix(l1, 19), QStringLiteral("67,500"));
    for (int c = 16; c <= 20; ++c)
        EXPECT_EQ(candidatas().colWidth(c), 0) << c;
    EXPECT_EQ(candidatas().fixedCols(), 0);
    // An order without volumes shows zeros.
    EXPECT_EQ(linha(candidatas(), linhaDe(candidatas(), 0, OE2)).mid(9, 4),
              (QStringList{"0", "0", "0,000", "0,000"}));
    // A new number: one empty row, totals at zero.
    ASSERT_TRUE(romaneio().isVisible());
    // The lower grid has 26 columns and, for a new number, only the title and one empty row.
    EXPECT_EQ(romaneio().cols(), 26);
    EXPECT_EQ(romaneio().rows(), 2);
    EXPECT_EQ(totais(), QStringLiteral("0|0,000|0,000"));
    EXPECT_EQ(botoes(), QStringLiteral("CS--LF"));

    // The double click writes R1's header and OE1's detail. The header has a blank 15-character
    // print user, a null print date and DEMO as the issuing user.
    duploClique(candidatas(), l1);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(cabecalhos(), QStringList{R1});
    EXPECT_EQ(detalhes(), QStringList{R1 + QLatin1Char(' ') + OE1});
    const dao::Recordset rs = banco().openRecordset(QStringLiteral("SELECT MATR_IMPRESSAO, DATA_IMPRESSAO, MATR_EMISSAO FROM ROMANEIO"));
    EXPECT_EQ(rs.text(QStringLiteral("MATR_IMPRESSAO")), QString(15, QLatin1Char(' ')));
    EXPECT_TRUE(rs.isNull(QStringLiteral("DATA_IMPRESSAO")));
    EXPECT_EQ(rs.text(QStringLiteral("MATR_EMISSAO")).trimmed(), QStringLiteral("DEMO"));
    // OE1 moves from the upper grid to the lower one, whose column 0 holds the manifest number and
    // column 1 the order.
    EXPECT_EQ(coluna(candidatas(), 0), (QStringList{OE2, OE10}));
    EXPECT_EQ(coluna(romaneio(), 1), QStringList{OE1});
    EXPECT_EQ(romaneio().textMatrix(1, 0), R1);
    EXPECT_EQ(romaneio().textMatrix(1, 16), QString(10, QLatin1Char(' ')));
    EXPECT_EQ(romaneio().textMatrix(1, 23), QStringLiteral("00000000"));
    EXPECT_EQ(romaneio().fixedCols(), 2);
    EXPECT_EQ(romaneio().col(), 4);
    // The totals equal OE1's row, and all six buttons are on.
    EXPECT_EQ(totais(), QStringLiteral("3|67,500|2,530"));
    EXPECT_EQ(botoes(), QStringLiteral("CSICLF"));

    // "C&ancelar" deletes the header and detail, returns OE1 to the candidates and turns
    // "&Imprimir" and "C&ancelar" off.
    clica(ui().cmdCancela);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(cabecalhos().isEmpty());
    EXPECT_TRUE(detalhes().isEmpty());
    EXPECT_EQ(coluna(candidatas(), 0), (QStringList{OE1, OE2, OE10}));
    EXPECT_EQ(totais(), QStringLiteral("0|0,000|0,000"));
    EXPECT_EQ(botoes(), QStringLiteral("CS--LF"));
}

TEST_F(JanelaRomaneio, AddAllTakeOffAndTheStatesOfTheManifest)
{
    abre();
    seleciona();
    clica(ui().cmdTodos);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(detalhes().size(), 3);
    EXPECT_EQ(candidatas().rows(), 2);   // one empty row: nothing read
    EXPECT_EQ(totais(), QStringLiteral("4|77,500|2,930"));
    EXPECT_EQ(botoes(), QStringLiteral("C-ICLF"));

    // Taking one off; a double click on the titles or on a blank row says there is nothing.
    duploClique(romaneio(), linhaDe(romaneio(), 1, OE2), 1);
    // A double click on OE2 in the lower grid takes it off and puts it back among the candidates.
    EXPECT_EQ(detalhes(), (QStringList{R1 + QLatin1Char(' ') + OE1, R1 + QLatin1Char(' ') + OE10}));
    EXPECT_EQ(coluna(candidatas(), 0), QStringList{OE2});
    // The title row holds no order, so the message is shown and the focus goes to the unit field.
    duploClique(romaneio(), 0, 1);
    EXPECT_EQ(msgs.lastText(), romaneio::TextoSemOrdensExcluir);
    EXPECT_EQ(foco(), ui().txtUnidade);
    msgs.clear();

    // A confirmed order: adding is refused with a plain box, taking off another is not.
    exp->confirmaNoRomaneio(OE1);
    // Once OE1 is confirmed, the query is rerun by Enter on the number; "C&ancelar" then stays
    // off.
    foca(ui().txtRomaneio);
    enter();
    EXPECT_EQ(botoes(), QStringLiteral("C-I-LF"));
    // Row 1 is OE2, the only candidate. The add is refused with a plain box and nothing is
    // written, while taking OE10 off still works.
    duploClique(candidatas(), 1);
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].texto, romaneio::TextoJaConfirmado);
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::Simples);
    EXPECT_EQ(detalhes().size(), 2);
    msgs.clear();
    duploClique(romaneio(), linhaDe(romaneio(), 1, OE10), 1);
    EXPECT_EQ(detalhes(), QStringList{R1 + QLatin1Char(' ') + OE1});

    // A closed manifest: nothing but the query.
    banco().execute(QStringLiteral("UPDATE ROMANEIO SET DATA_ENCERRAMENTO = DATA_EMISSAO"));
    // On a closed manifest only the query stays on, and the double click is still refused with the
    // same text.
    foca(ui().txtRomaneio);
    enter();
    EXPECT_EQ(botoes(), QStringLiteral("C---LF"));
    duploClique(candidatas(), 1);
    EXPECT_EQ(msgs.texts(), QStringList{romaneio::TextoJaConfirmado});
}

TEST_F(JanelaRomaneio, AFieldChangeStopsTheActionsUntilTheNextQuery)
{
    abre();
    seleciona();
    duploClique(candidatas(), linhaDe(candidatas(), 0, OE1));
    ASSERT_EQ(detalhes().size(), 1);

    // The number typed over, without Enter: the grids stay for reading, the actions wait.
    digita(ui().txtRomaneio, QStringLiteral("12"));
    // Typing over the number without Enter turns the actions off but leaves both grids readable.
    // Each double click then answers TextoParametrosAlterados and writes nothing.
    EXPECT_EQ(botoes(), QStringLiteral("C---LF"));
    EXPECT_TRUE(candidatas().isVisible());
    duploClique(candidatas(), linhaDe(candidatas(), 0, OE2));
    duploClique(romaneio(), 1, 1);
    EXPECT_EQ(msgs.texts(), (QStringList{romaneio::TextoParametrosAlterados, romaneio::TextoParametrosAlterados}));
    EXPECT_EQ(detalhes(), QStringList{R1 + QLatin1Char(' ') + OE1});
    EXPECT_EQ(cabecalhos(), QStringList{R1});
    msgs.clear();

    // The carrier changed: every action off.
    digita(ui().txtCódigoTransp, QStringLiteral("1"));
    // A changed carrier turns "&Consultar" off too.
    EXPECT_EQ(botoes(), QStringLiteral("----LF"));
    duploClique(candidatas(), 1);
    EXPECT_EQ(msgs.texts(), QStringList{romaneio::TextoParametrosAlterados});
    EXPECT_EQ(detalhes().size(), 1);
    msgs.clear();

    // Enter on the carrier replaces the typed number; Enter on it queries it again.
    foca(ui().txtCódigoTransp);
    // The carrier's Enter replaces the typed 7 with a proposal; with R1 already written, that
    // proposal is 0000000002.
    digita(ui().txtCódigoTransp, QStringLiteral("200"));
    digita(ui().txtRomaneio, QStringLiteral("7"));
    foca(ui().txtCódigoTransp);
    enter();
    EXPECT_EQ(ui().txtRomaneio->text(), QStringLiteral("0000000002"));
    // Typing 1 on the number pads it to R1, and the query shows OE1 and turns the actions back on.
    confirma(ui().txtRomaneio, QStringLiteral("1"));
    EXPECT_EQ(ui().txtRomaneio->text(), R1);
    EXPECT_EQ(coluna(romaneio(), 1), QStringList{OE1});
    duploClique(candidatas(), linhaDe(candidatas(), 0, OE2));
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(detalhes().size(), 2);
}

TEST_F(JanelaRomaneio, AnotherStationTakingTheOrderFirstLeavesOneRow)
{
    abre();
    seleciona();
    outra = tdb->open();
    // The second connection adds OE1 to manifest 0000000005 for the same unit and carrier, with
    // the key "D", "00001" that the upper grid shows in columns 13 and 14.
    const PostoEstoque posto(*outra, QStringLiteral("01"), QStringLiteral("OUTRO"), tdb->serverKind());
    const romaneio::ChaveRomaneio chave{QStringLiteral("01"), QStringLiteral("01      "), QStringLiteral("0000000005"),
                                        QStringLiteral("T"), QStringLiteral("00200")};
    ASSERT_EQ(romaneio::AdicionaOrdens(posto, chave, {romaneio::OrdemChave{QStringLiteral("D"), QStringLiteral("00001"), OE1}}, false)
                  .incluidas.size(),
              1);

    // This window's grid still shows OE1, so the double click tries to add it. The add is refused
    // by TextoRecusadas, no header for R1 is written, and the upper grid is reread without OE1.
    duploClique(candidatas(), linhaDe(candidatas(), 0, OE1));
    EXPECT_EQ(msgs.texts(), QStringList{romaneio::TextoRecusadas({OE1})});
    EXPECT_EQ(detalhes(), QStringList{QStringLiteral("0000000005 ") + OE1});
    EXPECT_EQ(cabecalhos(), QStringList{QStringLiteral("0000000005")});
    EXPECT_EQ(coluna(candidatas(), 0), (QStringList{OE2, OE10}));
}

// The server dropped the station's session (a restart): the next "&Consultar" meets it in the
// unit's check. One error box, never "Unidade não cadastrada" for the unit that exists, the
// program goes on, and the "&Consultar" after it reads again on a connection opened anew.
TEST_F(JanelaRomaneio, ALostConnectionIsOneErrorBoxAndTheNextConsultReadsAgain)
{
    // Only a server session can be ended from outside; the SQLite engine has none.
    if (tdb->engine() != test::TestEngine::Postgres)
        GTEST_SKIP() << "SQLite is a file the program opens itself: there is no server to drop the connection";
    abre();
    seleciona();
    ASSERT_EQ(coluna(candidatas(), 0), (QStringList{OE1, OE2, OE10}));
    ASSERT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();

    // The session is ended on the server. The next query meets the loss in the unit check: it
    // shows exactly one ErroPadrao box and the unit field keeps its padded value.
    tdb->terminateSession(banco());
    clica(ui().cmdConsultar);
    ASSERT_EQ(msgs.shown.size(), 1) << msgs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::ErroPadrao);
    EXPECT_TRUE(msgs.shown[0].texto.startsWith(QStringLiteral("Error #  3146\r"))) << msgs.shown[0].texto.toStdString();
    EXPECT_FALSE(msgs.texts().contains(TextoUnidadeNaoCadastrada));
    EXPECT_EQ(fins, 0);
    EXPECT_EQ(ui().txtUnidade->text(), QStringLiteral("01      "));

    msgs.clear();
    // The following query reads again with no message and shows the three orders.
    clica(ui().cmdConsultar);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(coluna(candidatas(), 0), (QStringList{OE1, OE2, OE10}));
    EXPECT_EQ(fins, 0);
}

// --- checks ---------------------------------------------------------------------------------------

TEST_F(JanelaRomaneio, TheInactiveCarrierIsWarnedAboutAtEveryCheck)
{
    // The carrier is made inactive before the window opens, so each check reads the new status.
    transportadoraInativa();
    abre();
    confirma(ui().txtUnidade, QStringLiteral("01"));
    confirma(ui().txtCódigoTransp, QStringLiteral("200"));
    // The warning doesn't stop the key: the number is still proposed, and the query below still
    // fills the upper grid.
    EXPECT_EQ(msgs.texts(), QStringList{romaneio::TextoTransportadoraInativa});
    EXPECT_EQ(ui().txtRomaneio->text(), R1);
    msgs.clear();
    enter();   // the number's Enter runs the query, which checks the carrier again
    EXPECT_EQ(msgs.texts(), QStringList{romaneio::TextoTransportadoraInativa});
    EXPECT_TRUE(candidatas().isVisible());
    msgs.clear();
    clica(ui().cmdConsultar);
    EXPECT_EQ(msgs.texts(), QStringList{romaneio::TextoTransportadoraInativa});
}

TEST_F(JanelaRomaneio, FieldChecksAndTheReplayRefuseInTheirOrder)
{
    abre();
    // Each case holds a name for the trace, the steps, the single expected message and the field
    // that must end up with the focus.
    struct Caso {
        const char *nome;
        std::function<void()> faz;
        QString mensagem;
        QLineEdit *foco;
    };
    // These are the unit and carrier steps shared by the cases that get past the key.
    const auto chave = [&] {
        confirma(ui().txtUnidade, QStringLiteral("01"));
        confirma(ui().txtCódigoTransp, QStringLiteral("200"));
    };
    const auto consultar = [&] { clica(ui().cmdConsultar); };
    const std::vector<Caso> casos = {
        {"blank unit", [&] { confirma(ui().txtUnidade, QStringLiteral("  ")); }, TextoUnidadeBranco, ui().txtUnidade},
        {"text as carrier", [&] { confirma(ui().txtUnidade, QStringLiteral("01")); confirma(ui().txtCódigoTransp, QStringLiteral("ab")); },
         romaneio::TextoTransportadoraInvalida, ui().txtCódigoTransp},
        {"unknown carrier", [&] { confirma(ui().txtUnidade, QStringLiteral("01")); confirma(ui().txtCódigoTransp, QStringLiteral("998")); },
         romaneio::TextoTransportadoraNaoCadastrada, ui().txtCódigoTransp},
        {"zero number", [&] { chave(); confirma(ui().txtRomaneio, QStringLiteral("0")); }, romaneio::TextoRomaneioInvalido, ui().txtRomaneio},
        {"text number", [&] { chave(); confirma(ui().txtRomaneio, QStringLiteral("1a")); }, romaneio::TextoRomaneioInvalido, ui().txtRomaneio},
        {"invalid date", [&] { chave(); confirma(ui().txtInicial, QStringLiteral("31022024")); }, TextoDataInvalida, ui().txtInicial},
        {"final before initial",
         [&] { chave(); confirma(ui().txtInicial, QStringLiteral("10032024")); confirma(ui().txtFinal, QStringLiteral("090324")); },
         TextoDataFinalMenor, ui().txtFinal},
        // The replay: the dates before the ranges, the ranges in the order UF, city, order.
        {"replay: date first",
         [&] { chave(); digita(ui().txtFinal, QStringLiteral("99"));
               digita(ui().txtUFInicial, QStringLiteral("ZZZ")); consultar(); },
         TextoDataInvalida, ui().txtFinal},
        {"replay: UF",
         [&] { chave(); digita(ui().txtUFInicial, QStringLiteral("SP")); digita(ui().txtUFFinal, QStringLiteral("RJ"));
               digita(ui().txtMunicipioInicial, QStringLiteral("ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ9")); consultar(); },
         romaneio::TextoUFInicialMaior, ui().txtUFFinal},
        {"replay: city",
         [&] { chave(); digita(ui().txtMunicipioInicial, QStringLiteral("b")); digita(ui().txtOrdemExpInicial, QStringLiteral("9")); 
               // Lower-case "b" sorts above the default final city of thirty 'Z' by character
               // code, so the city is refused before the 9 > 1 order range, and the focus goes to
               // the final city.
               digita(ui().txtOrdemExpFinal, QStringLiteral("1")); consultar(); },
         romaneio::TextoMunicipioInicialMaior, ui().txtMunicipioFinal},
        {"replay: orders",
         [&] { chave(); digita(ui().txtOrdemExpInicial, QStringLiteral("9")); digita(ui().txtOrdemExpFinal, QStringLiteral("1")); consultar(); },
         TextoOrdemInicialMaiorFinal, ui().txtOrdemExpInicial},
    };
    // Each case starts from "&Limpar" with no messages. 31022024 is refused because February has
    // no 31st, and 090324 reads as 09/03/2024, before 10/03/2024.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        ui().cmdLimpar->click();
        msgs.clear();
        c.faz();
        EXPECT_EQ(msgs.texts(), QStringList{c.mensagem});
        EXPECT_EQ(foco(), c.foco);
    }

    // A six-digit year gets its century, on Enter and on leaving.
    ui().cmdLimpar->click();
    msgs.clear();
    chave();
    foca(ui().txtInicial);
    // A two-digit year takes its century on Enter and on leaving: 24 becomes 2024 and 95 becomes
    // 1995.
    confirma(ui().txtInicial, QStringLiteral("010324"));
    EXPECT_EQ(ui().txtInicial->valor(), QStringLiteral("01032024"));
    digita(ui().txtFinal, QStringLiteral("020395"));
    foca(ui().txtUFInicial);
    EXPECT_EQ(ui().txtFinal->valor(), QStringLiteral("02031995"));
    EXPECT_TRUE(msgs.shown.isEmpty());
    // "&Limpar" writes the defaults back.
    ui().cmdLimpar->click();
    // "&Limpar" writes back the defaults: ZZ, thirty Z, ten nines, an empty carrier and the focus
    // on the unit.
    EXPECT_EQ(ui().txtUFFinal->text(), QStringLiteral("ZZ"));
    EXPECT_EQ(ui().txtMunicipioFinal->text(), QString(30, QLatin1Char('Z')));
    EXPECT_EQ(ui().txtOrdemExpFinal->text(), QStringLiteral("9999999999"));
    EXPECT_TRUE(ui().txtCódigoTransp->text().isEmpty());
    EXPECT_EQ(foco(), ui().txtUnidade);
}

// --- fills ----------------------------------------------------------------------------------------

TEST_F(JanelaRomaneio, ACarrierWithoutOrdersAndCandidatesAllCutByTheUF)
{
    abre();
    seleciona(QStringLiteral("1"));   // a demo carrier without orders
    EXPECT_EQ(candidatas().rows(), 2);
    EXPECT_TRUE(candidatas().isVisible());
    EXPECT_EQ(romaneio().rows(), 2);
    EXPECT_EQ(totais(), QStringLiteral("0|0,000|0,000"));
    EXPECT_EQ(botoes(), QStringLiteral("C---LF"));

    ui().cmdLimpar->click();
    confirma(ui().txtUnidade, QStringLiteral("01"));
    confirma(ui().txtCódigoTransp, QStringLiteral("200"));
    digita(ui().txtUFInicial, QStringLiteral("TO"));
    clica(ui().cmdConsultar);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(candidatas().isVisible());
    EXPECT_EQ(candidatas().rows(), 1);
    EXPECT_EQ(botoes(), QStringLiteral("CS--LF"));
    clica(ui().cmdTodos);
    EXPECT_EQ(msgs.texts(), QStringList{romaneio::TextoSemOrdensSelecionar});
    EXPECT_EQ(foco(), ui().txtUnidade);
    EXPECT_EQ(botoes(), QStringLiteral("----LF"));
    EXPECT_TRUE(detalhes().isEmpty());
}

TEST_F(JanelaRomaneio, AGridOutOfRoomKeepsItsRowsAndEnablesTheActions)
{
    abre();
    // The limit is 21 × 3 = 63 cells, room for the title and two rows of 21 columns, and it is set
    // before the query. Three orders don't fit, so the message appears, but the two rows are kept
    // and the actions are on.
    const test::CapacidadeGrade pequena(21 * 3);   // titles and two rows of candidates
    seleciona();
    EXPECT_EQ(msgs.texts(), QStringList{TextoCapacidadeConsulta});
    EXPECT_EQ(candidatas().rows(), 3);
    EXPECT_TRUE(candidatas().isVisible());
    EXPECT_TRUE(ui().cmdTodos->isEnabled());
}

// --- sorting --------------------------------------------------------------------------------------

TEST_F(JanelaRomaneio, OneToggleSortsBothGridsNumbersAndDatesByTheirKeysTextByCode)
{
    // OE10 is issued later; OE2's client has a lower-case name.
    banco().execute(Comando::alteracao(QStringLiteral("ORDEMEXP"))
                        .valor(QStringLiteral("DATA_EMISSAO_OE"), DataHora(QDateTime(QDate(2024, 2, 15), QTime(12, 0))))
                        .onde(QStringLiteral("NUMERO_OE"), Texto(OE10, 10))
                        .sql(tdb->serverKind()));
    // OE10 was moved to 15 February 2024, which makes it the latest issue date.
    abre();
    seleciona();
    ASSERT_EQ(coluna(candidatas(), 0), (QStringList{OE1, OE2, OE10}));

    // The quantity in volumes (30, 0, 4): by its key, ascending while the toggle is off.
    clicaTitulo(candidatas(), 9);
    // The quantities in volumes are 30 for OE1, 0 for OE2 and 4 for OE10, so the ascending order
    // is OE2, OE10, OE1.
    EXPECT_EQ(coluna(candidatas(), 0), (QStringList{OE2, OE10, OE1}));
    // The toggle is on: the order number as text, ascending.
    clicaTitulo(candidatas(), 0);
    EXPECT_EQ(coluna(candidatas(), 0), (QStringList{OE1, OE2, OE10}));
    // Off: the issue date by "YYYYMMDD", ascending.
    clicaTitulo(candidatas(), 1);
    EXPECT_EQ(coluna(candidatas(), 0).last(), OE10);
    // The lower grid shares the toggle: now on, a number column sorts descending.
    clica(ui().cmdTodos);
    clicaTitulo(romaneio(), 10);
    EXPECT_EQ(coluna(romaneio(), 1), (QStringList{OE1, OE10, OE2}));
    // Off: text descending, by character code.
    clicaTitulo(romaneio(), 1);
    EXPECT_EQ(coluna(romaneio(), 1), (QStringList{OE10, OE2, OE1}));
}

}   // namespace

// --- pick lists -----------------------------------------------------------------------------------

TEST_F(JanelaRomaneio, ThePickListsOfTheNumberAndTheOrders)
{
    const QDateTime d(QDate(2024, 3, 5), QTime(10, 0));
    // Four manifests are built: 3 holding OE1, 2 with only its first date set, 4 with all three
    // dates set, and 5 for carrier 00201.
    exp->romaneio(QStringLiteral("0000000003"), {OE1})
        .romaneio(QStringLiteral("0000000002"), {}, {d, {}, {}})
        .romaneio(QStringLiteral("0000000004"), {}, {d, d, d})
        .romaneio(QStringLiteral("0000000005"), {}, {}, QStringLiteral("00201"));
    // Unlike the window's padded fields, this key uses the unit "01" and the carrier "200" as they
    // stand, with a blank number.
    const romaneio::ChaveRomaneio chave{QStringLiteral("01"), QStringLiteral("01"), QString(), QStringLiteral("T"),
                                        QStringLiteral("200")};
    QStringList lista;
    for (dao::Recordset rs = banco().openRecordset(romaneio::SqlListaRomaneios(chave, tdb->serverKind())); !rs.eof(); rs.moveNext())
        lista << rs.text(QStringLiteral("CODIGO")).trimmed() + QLatin1Char(' ') + rs.text(QStringLiteral("NOME")).trimmed();
    // Only manifests 2 and 3 are listed; 4, with all three dates, and 5, of the other carrier, are
    // absent.
    EXPECT_EQ(lista, (QStringList{"0000000002 A CONFIRMAR/ENCERRAR", "0000000003 A IMPRIMIR"}));
    QStringList ordens;
    for (dao::Recordset rs = banco().openRecordset(romaneio::SqlListaOrdensRomaneio(chave, tdb->serverKind())); !rs.eof();
         rs.moveNext())
        ordens << rs.text(QStringLiteral("CODIGO")).trimmed();
    // OE1, already on manifest 3, is not offered; OE2 and OE10 are.
    EXPECT_EQ(ordens, (QStringList{OE2, OE10}));
}
