// The transfer between items on the demo database, driven by typing, Enter, clicks and double
// clicks as a user does; lock rows of another user planted beforehand.

#include "Digitacao.h"
#include "Estoque.h"
#include "FalhaInjetada.h"
#include "ScriptedMessages.h"
#include "JanelaEstoqueTeste.h"
#include "SessaoTeste.h"

#include "core/db/Sessao.h"
#include "core/forms/Encerramento.h"
#include "shell/FabricaJanelas.h"
#include "shell/mdiMain.h"
#include "stock/Bloqueios.h"
#include "stock/frmMovZQLoi.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

using namespace zq;
using zq::test::digita;
using zq::test::foca;

namespace {

const QString ArrozB = QStringLiteral("ARROZ5KG");   // another depositor's code of a rice
const QString LoteArroz = QStringLiteral("L2024-0117");

// Fixture that drives frmMovZQLoi through its fields and buttons and reads results straight from
// the demo tables; each test ends by comparing lock rows with the set SetUp found, so a pass means
// no lock of this run was left behind.
class TransferenciaItens : public test::JanelaEstoqueTeste<frmMovZQLoi>
{
protected:
    void SetUp() override
    {
        JanelaEstoqueTeste::SetUp();
        // Captured after the base setup has prepared the database, so every later comparison of
        // lock rows is against what the demo held before the form ever ran.
        travasDemo = test::travas(banco());   // the demo's stale lock of another window
    }
    // Opens the form directly at a fixed size; the menu test instead builds the main window and
    // takes the form from its active subwindow.
    void abre() { abreJanela(QSize(1000, 800)); }

    // The origin part typed, each field with Enter.
    void origem(const QString &item, const QString &local, const QString &lote, const QString &quantidade)
    {
        // Fields are confirmed in order, each Enter handing focus on; after the quantity's Enter
        // the focus lands on the destination item, as the first test checks.
        confirma(ui().txtCodigoItem, item);
        confirma(ui().txtLocalização, local);
        confirma(ui().txtLote, lote);
        confirma(ui().txtQuantidade, quantidade);
    }
    // Scans only rows below the fixed header rows and trims column 0, so a stored location padded
    // to ten characters such as "A-01-01   " still matches; returns -1 when absent, which callers
    // pass on unchecked.
    int linhaDe(Grade &g, const QString &local)
    {
        for (int l = g.fixedRows(); l < g.rows(); ++l)
            if (g.textMatrix(l, 0).trimmed() == local)
                return l;
        return -1;
    }
    // localCelula yields the widget under the cell and the click point inside it; a null widget
    // fails the test before any click is sent.
    void duploClique(Grade &g, int linha)
    {
        QPoint p;
        QWidget *w = g.localCelula(linha, 0, &p);
        ASSERT_NE(w, nullptr);
        QTest::mouseDClick(w, Qt::LeftButton, {}, p);
    }
    // Every balance in these tests is read for the one lot LoteArroz; an empty string means no
    // stock row exists, as the emptied origin shows.
    QString saldo(const QString &item, const QString &local)
    {
        return test::saldo(banco(), item, local, LoteArroz);
    }
    // The item and location are padded to 16 and 10 characters to match the fixed-width stored
    // values; a missing row gives an empty string rather than failing.
    QString dataEntrada(const QString &item, const QString &local)
    {
        const dao::Recordset rs = banco().openRecordset(
            QStringLiteral("SELECT AESTQ_DATA_ENTRADA FROM ADMAESTQ WHERE AESTQ_COD_ITEM = '%1' AND AESTQ_LOCALIZACAO = '%2'")
                .arg(item.leftJustified(16), local.leftJustified(10)));
        return rs.isEmpty() ? QString() : rs.text(0);
    }
    // Counts the whole table with no filter, so a zero means this run wrote nothing there at all.
    long conta(const char *tabela)
    {
        return banco().openRecordset(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela))).value(0).toLongLong();
    }
    // The four destination totals, in the order stock, inactive, blocked and in shipment, compared
    // as the labels' text.
    QStringList totaisDestino()
    {
        return {ui().lblTotalemEstqDest->text(), ui().lblTotalInativoDest->text(), ui().lblTotalBloqueadoDest->text(),
                ui().lblTotalemExpediçãoDest->text()};
    }
    // Reads the label's text colour from its palette; the tests expect red once the matching field
    // has been accepted.
    QColor corRotulo(QLabel *l) { return l->palette().color(QPalette::WindowText); }

    QStringList travasDemo;
};

// --- the demo road --------------------------------------------------------------------------

TEST_F(TransferenciaItens, FromTheMenuByKeysMovesUnitsIntoAnotherItemAtTheSameLocation)
{
    // Builds the main window instead of calling abre(), so the form is reached through its menu
    // action as a user reaches it.
    principal = std::make_unique<mdiMain>();
    principal->show();
    principal->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
    QAction *entrada = principal->acao(QStringLiteral("mnuMovZQLoi"));
    ASSERT_NE(entrada, nullptr);
    entrada->trigger();
    ASSERT_NE(principal->area()->activeSubWindow(), nullptr);
    // The form is the widget of the subwindow the action made active; a failed cast leaves janela
    // null and stops the test.
    janela = qobject_cast<frmMovZQLoi *>(principal->area()->activeSubWindow()->widget());
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->codigoFuncao(), QStringLiteral("272"));
    EXPECT_TRUE(janela->windowTitle().startsWith(QStringLiteral("Transferência de Material entre Itens - DEMO (ARMAZENS) - ")));
    EXPECT_EQ(janela->embalagem(), Decimal(1));
    EXPECT_EQ(janela->embalagemDestino(), Decimal(1));
    foca(ui().txtCodigoItem);

    // Moves 60 of the 4800 units the origin row holds; 4800 minus 60 gives the 4740 checked
    // afterwards.
    origem(Arroz, QStringLiteral("A-01-01"), LoteArroz, QStringLiteral("60"));
    EXPECT_EQ(foco(), ui().txtCodigoItemDest);   // the quantity passed: on to the destination item
    confirma(ui().txtCodigoItemDest, ArrozB);
    EXPECT_EQ(ui().lblDescProdutoDest->text(),
              QStringLiteral("ARROZ BRANCO TIPO 1 PACOTE 5 KG U/M: UN   Proc.: N  Qtd. na Embalagem: 6"));
    EXPECT_EQ(corRotulo(ui().lblCodigoItemDest), QColor(Qt::red));
    // The destination item has no stock: its grid shows one empty row.
    EXPECT_TRUE(ui().grdconsultaT->isVisible());
    // Two rows: the fixed header row plus the single empty data row shown for an item without
    // stock.
    EXPECT_EQ(ui().grdconsultaT->rows(), 2);
    EXPECT_EQ(totaisDestino(), (QStringList{"0", "0", "0", "0"}));
    EXPECT_EQ(foco(), ui().txtNovaLocalização);
    // The destination location may equal the origin's because the item differs.
    confirma(ui().txtNovaLocalização, QStringLiteral("A-01-01"));   // the origin location is accepted
    EXPECT_EQ(corRotulo(ui().lblNovaLocalização), QColor(Qt::red));
    ASSERT_EQ(foco(), ui().cmdAlterar);
    enter();   // "&Transfere"
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();

    // Ordering by time puts the exit (origin, sign "-") before the entry (destination, sign "+").
    dao::Recordset rs = banco().openRecordset(QStringLiteral(
        "SELECT ATRNS_COD_ITEM, ATRNS_LOCALIZACAO, ATRNS_LOTE, ATRNS_QTD_ESTOQUE, ATRNS_SINAL, ATRNS_HORA, "
        "ATRNS_DOCUMENTO, ATRNS_NUM_DOCUM FROM ADMATRNS ORDER BY ATRNS_HORA"));
    ASSERT_EQ(rs.recordCount(), 2);
    // Both postings share the first six characters of the time; the suffixes "00-0" and "01-0"
    // then keep exit and entry distinct and in order.
    const QString hora = rs.text(5).left(6);
    const QString docSaida = rs.text(6), numSaida = rs.text(7);
    EXPECT_EQ(rs.text(0), Arroz.leftJustified(16));
    EXPECT_EQ(rs.text(1), QStringLiteral("A-01-01   "));
    EXPECT_EQ(rs.text(2), LoteArroz.leftJustified(15));
    EXPECT_EQ(Decimal::deValor(rs.value(3)).textoSQL(3), QStringLiteral("-60.000"));
    EXPECT_EQ(rs.text(4), QStringLiteral("-"));
    EXPECT_EQ(rs.text(5), hora + QStringLiteral("00-0"));
    rs.moveNext();
    const QString docEntrada = rs.text(6), numEntrada = rs.text(7);
    EXPECT_EQ(rs.text(0), ArrozB.leftJustified(16));
    EXPECT_EQ(rs.text(1), QStringLiteral("A-01-01   "));
    EXPECT_EQ(rs.text(2), LoteArroz.leftJustified(15));
    EXPECT_EQ(Decimal::deValor(rs.value(3)).textoSQL(3), QStringLiteral("60.000"));
    EXPECT_EQ(rs.text(4), QStringLiteral("+"));
    EXPECT_EQ(rs.text(5), hora + QStringLiteral("01-0"));

    // A single pairing row ties the exit's document and number to the entry's; columns 0 to 11 are
    // compared as padded text and the quantity in column 12 as a decimal.
    const dao::Recordset par = banco().openRecordset(QStringLiteral(
        "SELECT ATRIT_EMPRESA, ATRIT_UNIDADE, ATRIT_COD_ITEM_O, ATRIT_DOCUMENTO_O, ATRIT_NUM_DOCUM_O, ATRIT_LOCAL_O, "
        "ATRIT_LOTE_O, ATRIT_COD_ITEM_D, ATRIT_DOCUMENTO_D, ATRIT_NUM_DOCUM_D, ATRIT_LOCAL_D, ATRIT_LOTE_D, "
        "ATRIT_QTD_ESTOQUE FROM ADMATRIT"));
    ASSERT_EQ(par.recordCount(), 1);
    const QStringList esperado = {QStringLiteral("01"), QStringLiteral("01      "), Arroz.leftJustified(16), docSaida,
                                  numSaida, QStringLiteral("A-01-01   "), LoteArroz.leftJustified(15), ArrozB.leftJustified(16),
                                  docEntrada, numEntrada, QStringLiteral("A-01-01   "), LoteArroz.leftJustified(15)};
    for (int c = 0; c < esperado.size(); ++c)
        EXPECT_EQ(par.text(c), esperado[c]) << c;
    EXPECT_EQ(Decimal::deValor(par.value(12)).textoSQL(3), QStringLiteral("60.000"));
    // ADMATRNF stays empty for a transfer between items.
    EXPECT_EQ(conta("ADMATRNF"), 0);

    EXPECT_EQ(saldo(Arroz, QStringLiteral("A-01-01")), QStringLiteral("4740.000"));
    EXPECT_EQ(saldo(ArrozB, QStringLiteral("A-01-01")), QStringLiteral("60.000"));
    EXPECT_EQ(dataEntrada(ArrozB, QStringLiteral("A-01-01")), QStringLiteral("20240117"));   // the origin row's
    // The posting's own lock rows are gone, leaving exactly the demo's.
    EXPECT_EQ(test::travas(banco()), travasDemo);

    // Both grids show the new balances; the fields stay; "&Transfere" waits.
    EXPECT_EQ(ui().grdconsulta->textMatrix(linhaDe(*ui().grdconsulta, QStringLiteral("A-01-01")), 3), QStringLiteral("4.740"));
    EXPECT_EQ(ui().grdconsultaT->textMatrix(linhaDe(*ui().grdconsultaT, QStringLiteral("A-01-01")), 3), QStringLiteral("60"));
    EXPECT_EQ(totaisDestino(), (QStringList{"60", "0", "0", "0"}));
    EXPECT_EQ(ui().txtCodigoItemDest->text(), ArrozB.leftJustified(16));
    // After posting, the button is disabled, focus moves to cmdFim and fins stays 0, so the form
    // has not closed.
    EXPECT_FALSE(ui().cmdAlterar->isEnabled());
    EXPECT_EQ(foco(), ui().cmdFim);
    EXPECT_EQ(fins, 0);
}

TEST_F(TransferenciaItens, TheWholeLotByDoubleClicksIntoTheDestinationItemsExistingRow)
{
    // Plants a destination row of 10 units with its own entry date, so the transfer must add into
    // an existing row instead of creating one.
    test::MontaEstoque(banco(), tdb->serverKind()).saldo(ArrozB, QStringLiteral("A-01-02"), LoteArroz, QStringLiteral("10.000"),
                                                         QStringLiteral("20240301"));
    inicio = test::fotografaEstoque(banco());
    abre();
    confirma(ui().txtCodigoItem, Arroz);
    // A double click on the origin row fills the whole quantity, 4.800, and jumps past the
    // destination item, so the test moves focus back itself.
    duploClique(*ui().grdconsulta, linhaDe(*ui().grdconsulta, QStringLiteral("A-01-01")));
    EXPECT_EQ(ui().txtQuantidade->text(), QStringLiteral("4.800"));
    EXPECT_EQ(corRotulo(ui().lblCodigoItem), QColor(Qt::red));
    EXPECT_EQ(foco(), ui().txtNovaLocalização);   // past the destination item
    foca(ui().txtCodigoItemDest);
    confirma(ui().txtCodigoItemDest, ArrozB);
    // The destination grid's row gives the destination location and validates it.
    duploClique(*ui().grdconsultaT, linhaDe(*ui().grdconsultaT, QStringLiteral("A-01-02")));
    EXPECT_EQ(ui().txtNovaLocalização->text(), QStringLiteral("A-01-02   "));
    ASSERT_TRUE(ui().cmdAlterar->isEnabled());
    EXPECT_EQ(foco(), ui().cmdAlterar);
    enter();
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
    // All 4800 units leave, so the origin row is deleted; the destination becomes 10 + 4800 = 4810
    // and keeps its planted date rather than the origin's.
    EXPECT_EQ(saldo(Arroz, QStringLiteral("A-01-01")), QString());   // emptied: deleted
    EXPECT_EQ(saldo(ArrozB, QStringLiteral("A-01-02")), QStringLiteral("4810.000"));
    EXPECT_EQ(dataEntrada(ArrozB, QStringLiteral("A-01-02")), QStringLiteral("20240301"));   // kept
    EXPECT_EQ(conta("ADMATRIT"), 1);
    EXPECT_EQ(test::travas(banco()), travasDemo);
}

// --- the destination's checks -----------------------------------------------------------------

TEST_F(TransferenciaItens, DestinationItemChecks)
{
    abre();
    origem(Arroz, QStringLiteral("A-01-01"), LoteArroz, QStringLiteral("12"));
    ASSERT_EQ(foco(), ui().txtCodigoItemDest);
    // Each case is a destination code and the expected warning text, or null when the code is
    // accepted.
    struct Caso {
        const char *item;
        const char *mensagem;   // nullptr: accepted
    };
    const std::vector<Caso> casos = {
        {"AD-ARROZ5KG", "Para transferência entre localizações no Código de Item utilize a opção apropriada, "
                        "disponível no seletor"},
        {" AD-ARROZ5KG   ", "Para transferência entre localizações no Código de Item utilize a opção apropriada, "
                           "disponível no seletor"},
        {"   ", "Código de Item destino inválido. Verique e corrija"},
        {"NAOHA", "Código do Item destino não cadastrado. Verifique e corrija"},
        {"ARROZ5KG", nullptr},   // no stock needed
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.item);
        msgs.clear();
        foca(ui().txtCodigoItemDest);
        confirma(ui().txtCodigoItemDest, QString::fromLatin1(c.item));
        // On refusal: one untitled warning box, the destination description cleared and focus held
        // in the field.
        if (c.mensagem) {
            EXPECT_EQ(msgs.texts(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_EQ(msgs.shown.value(0).tipo, TipoCaixa::Aviso);
            EXPECT_TRUE(msgs.shown.value(0).titulo.isEmpty());
            EXPECT_TRUE(ui().lblDescProdutoDest->text().isEmpty());
            EXPECT_EQ(foco(), ui().txtCodigoItemDest);
        } else {
            EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(janela->embalagemDestino(), Decimal(6));   // ARROZ5KG comes in bales of 6
            EXPECT_EQ(foco(), ui().txtNovaLocalização);
        }
    }
    // The empty row of the destination item without stock sends the focus back to it.
    msgs.clear();
    // Row 1 is the empty data row of ARROZ5KG, the last code accepted, which has no stock.
    duploClique(*ui().grdconsultaT, 1);
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Não há material em estoque para o item informado.")});
    EXPECT_EQ(foco(), ui().txtCodigoItemDest);
    // None of the cases above wrote a movement.
    EXPECT_EQ(conta("ADMATRNS"), 0);
}

// --- locks ----------------------------------------------------------------------------------

TEST_F(TransferenciaItens, ALockOnEitherItemRefusesAndLeavesOnlyThePlantedLock)
{
    // The locks go in ascending code: the origin (AD-...) before the destination (ARROZ...), so a
    // lock on the destination is met with the origin already locked by this posting.
    for (const char *travado : {"ARROZ5KG", "AD-ARROZ5KG"}) {
        SCOPED_TRACE(travado);
        // Clears every lock row, the demo's included, so the planted one is the only lock and the
        // later check can demand exactly OUTRO/ZYMZQES.
        banco().execute(QStringLiteral("DELETE FROM GRLALOCK"));
        test::insereTrava(*tdb, banco(), "OUTRO", travado, "ZYMZQES");
        msgs.clear();
        // The form is reopened each round; area.reset() at the end destroys it before the next
        // case.
        abre();
        origem(Arroz, QStringLiteral("A-01-01"), LoteArroz, QStringLiteral("12"));
        confirma(ui().txtCodigoItemDest, ArrozB);
        confirma(ui().txtNovaLocalização, QStringLiteral("A-01-02"));
        ASSERT_EQ(foco(), ui().cmdAlterar);
        enter();
        EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Item bloqueado por outro processo.")});
        // Whichever item carries the planted lock, any lock this run took on the other item is
        // gone again.
        EXPECT_EQ(test::travas(banco()), QStringList{QStringLiteral("OUTRO/ZYMZQES")});
        EXPECT_EQ(conta("ADMATRNS"), 0);
        EXPECT_EQ(conta("ADMATRIT"), 0);
        // Nothing was posted: the origin keeps its 4800 and no destination row exists.
        EXPECT_EQ(saldo(Arroz, QStringLiteral("A-01-01")), QStringLiteral("4800.000"));
        EXPECT_EQ(saldo(ArrozB, QStringLiteral("A-01-02")), QString());
        EXPECT_EQ(foco(), ui().cmdFim);
        EXPECT_FALSE(ui().cmdAlterar->isEnabled());
        area.reset();
    }
}

// The server goes away in the middle of the transfer, or as its release is sent, and stays away
// until the test lets it back: the transfer's box is the one box (none when only the release met
// the loss: the transfer stands), the grids are not read again meanwhile, and once the server is
// back the next Enter in the item opens the connection again, the run's lock rows going first.
TEST_F(TransferenciaItens, AServerGoneInTheTransferIsToldInOneBox)
{
    const dao::DaoError perda = test::ErroConexaoFechada();
    const struct {
        const char *nome;
        const char *corte;   // the statement the server goes away at
        int caixas;
        const char *origem;   // the origin's balance after it
    } casos[] = {
        {"in the transfer", "INSERT INTO ADMATRNS", 1, "4800.000"},
        {"at the release", "DELETE FROM GRLALOCK", 0, "4788.000"},
    };
    abre();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        origem(Arroz, QStringLiteral("A-01-01"), LoteArroz, QStringLiteral("12"));
        confirma(ui().txtCodigoItemDest, ArrozB);
        confirma(ui().txtNovaLocalização, QStringLiteral("A-01-02"));
        ASSERT_EQ(foco(), ui().cmdAlterar);
        // Armed only after the fields are confirmed, so the reads made while typing still reach
        // the server; from the named statement on, each statement fails with perda.
        test::ServidorForaDesde servidor(*tdb, banco(), QLatin1String(c.corte), perda);
        msgs.clear();
        enter();
        // Confirms the cut statement was really reached, otherwise the case would test nothing.
        ASSERT_TRUE(servidor.fora());
        ASSERT_EQ(msgs.shown.size(), c.caixas) << msgs.texts().join(QLatin1Char('|')).toStdString();
        if (c.caixas == 1) {
            // The single box must carry the connection error's description.
            EXPECT_TRUE(msgs.texts().front().contains(perda.descricao())) << msgs.texts().front().toStdString();
        }
        EXPECT_EQ(fins, 0);
        EXPECT_EQ(foco(), ui().cmdFim);
        // cmdLimpar stays enabled, so the form can still be cleared after the loss.
        EXPECT_TRUE(ui().cmdLimpar->isEnabled());

        // The server is back: the item's Enter opens the connection again.
        banco().setStatementHook({});
        msgs.clear();
        foca(ui().txtCodigoItem);
        confirma(ui().txtCodigoItem, Arroz);
        // An empty message list shows that the item's Enter went through on the reopened
        // connection.
        EXPECT_EQ(msgs.texts(), QStringList());
        EXPECT_EQ(saldo(Arroz, QStringLiteral("A-01-01")), QString::fromLatin1(c.origem));
        // Even in the release case, where deleting the run's lock rows failed, the lock table ends
        // as the demo had it.
        EXPECT_EQ(test::travas(banco()), travasDemo);
    }
}

}   // namespace
