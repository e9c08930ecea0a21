// The transfer between locations on the demo database, driven by typing, Enter, F2, clicks and
// double clicks as a user does; questions answered through the scripted boxes; a second
// connection plays another station.

#include "CapacidadeGrade.h"
#include "Digitacao.h"
#include "Estoque.h"
#include "FalhaInjetada.h"
#include "ImpressaoTexto.h"
#include "ScriptedMessages.h"
#include "JanelaEstoqueTeste.h"
#include "SessaoTeste.h"

#include "core/db/Sessao.h"
#include "core/dialogs/frmGridAll.h"
#include "core/forms/Encerramento.h"
#include "core/grid/GradeCelulas.h"
#include "shell/FabricaJanelas.h"
#include "shell/mdiMain.h"
#include "stock/Bloqueios.h"
#include "stock/Transferencia.h"
#include "stock/frmMovZQLoc.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>

using namespace zq;
using zq::test::digita;
using zq::test::foca;

namespace {

// Scripted boxes that can let another station act while a question is on the screen.
class Mensagens : public test::ScriptedMessages
{
public:
    // Runs the pending naPergunta hook once, at the first question box only, and lets the scripted
    // answer decide the reply afterwards, so the other station acts while the question is up and
    // before the form sees its answer. Warnings and plain boxes pass straight through.
    Resposta mostra(const Caixa &caixa) override
    {
        if (caixa.tipo == TipoCaixa::Pergunta && naPergunta) {
            // The hook is moved out and the member cleared before it is called. If the call raises
            // another question, the hook is not run again, and a later question finds nothing to
            // run.
            const auto f = std::move(naPergunta);
            naPergunta = nullptr;
            f();
        }
        return ScriptedMessages::mostra(caixa);
    }
    // Set by a test just before the step whose question should let the other connection act. Left
    // empty, question boxes behave as in the base class.
    std::function<void()> naPergunta;
};

// Fixture for the transfer form, with Mensagens as its box script. The helpers type into the
// form's fields in the form's own order and read the grid and the total labels back as text. They
// also query the demo database through banco() to check balances, table counts and stock rows.
class TransferenciaLocal : public test::JanelaEstoqueTeste<frmMovZQLoc, Mensagens>
{
protected:
    // Opens the form directly, without the main window and its menu. Only the first test goes
    // through the menu.
    void abre() { abreJanela(); }

    // Item, origin, lot, quantity and destination typed, each with Enter.
    void preenche(const QString &item, const QString &origem, const QString &lote, const QString &quantidade,
                  const QString &destino)
    {
        // The order matters. Each accepted field loads what the next one checks against: the item
        // fills the grid, the origin and lot give the lot's stock, and the quantity is checked
        // against that stock.
        confirma(ui().txtCodigoItem, item);
        confirma(ui().txtLocalização, origem);
        confirma(ui().txtLote, lote);
        confirma(ui().txtQuantidade, quantidade);
        confirma(ui().txtNovaLocalização, destino);
    }

    // "location/lot/quantity" of every data row.
    QStringList linhas()
    {
        QStringList out;
        // Starts after the fixed title row. Location and lot are trimmed, but the quantity is kept
        // as displayed, with its thousands dot, giving for example "A-01-01/L2024-0117/4.800".
        for (int l = grade().fixedRows(); l < grade().rows(); ++l)
            out << grade().textMatrix(l, 0).trimmed() + QLatin1Char('/') + grade().textMatrix(l, 1).trimmed()
                       + QLatin1Char('/') + grade().textMatrix(l, 3);
        return out;
    }
    QStringList totais()
    {
        // The order is stock, inactive, blocked and shipping, as formatted by the form. For the
        // bean item this reads {"828","30","0","48"}.
        return {ui().lblTotalemEstq->text(), ui().lblTotalInativo->text(), ui().lblTotalBloqueado->text(),
                ui().lblTotalemExpedição->text()};
    }
    // Returns the first data row whose trimmed location equals local, comparing case-sensitively,
    // so "a-01-03" and "A-01-03" differ. The lot is compared only when one is passed; the default
    // null string matches any lot. Returns -1 when no row matches.
    int linhaDe(const QString &local, const QString &lote = {})
    {
        for (int l = grade().fixedRows(); l < grade().rows(); ++l)
            if (grade().textMatrix(l, 0).trimmed() == local && (lote.isNull() || grade().textMatrix(l, 1).trimmed() == lote))
                return l;
        return -1;
    }
    void cliqueTitulo(int coluna)
    {
        QPoint p;
        // localCelula gives the widget under the title cell and the point inside it. The ASSERT
        // returns only from this helper, so the calling test goes on and fails on its next check.
        QWidget *w = grade().localCelula(0, coluna, &p);
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, p);
    }
    void duploClique(int linha, int coluna)
    {
        QPoint p;
        QWidget *w = grade().localCelula(linha, coluna, &p);
        ASSERT_NE(w, nullptr);
        QTest::mouseDClick(w, Qt::LeftButton, {}, p);
    }
    // Balance text of one item, location and lot, read from the database through test::saldo. The
    // tests expect an empty string once a transfer has taken the whole lot away.
    QString saldo(const QString &item, const char *local, const char *lote)
    {
        return test::saldo(banco(), item, QString::fromLatin1(local), QString::fromLatin1(lote));
    }
    long conta(const char *tabela)
    {
        // The table name is placed into the SQL text as given. It is only called with fixed table
        // names from these tests.
        return banco().openRecordset(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela))).value(0).toLongLong();
    }
    // A stock row of the demo company and unit.
    void estoque(const char *item, const char *local, const char *lote, const char *quantidade)
    {
        // Adds one stock row for the demo company and unit. The builder is given the server kind,
        // and the quantity is passed as text with three decimals, such as "40.000".
        test::MontaEstoque(banco(), tdb->serverKind())
            .saldo(QString::fromLatin1(item), QString::fromLatin1(local), QString::fromLatin1(lote), QString::fromLatin1(quantidade));
    }

};

// --- the demo road --------------------------------------------------------------------------

TEST_F(TransferenciaLocal, FromTheMenuByKeysMovesTheTypedThousandsOfTheLargeLot)
{
    // Goes the user's way: main window, menu action, then the MDI sub-window. This checks the
    // form's code, title and starting state as the menu leaves them.
    principal = std::make_unique<mdiMain>();
    principal->show();
    principal->activateWindow();
    // Key clicks reach only an active window, so typing waits until the main window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
    QAction *entrada = principal->acao(QStringLiteral("mnuMovZQLoc"));
    ASSERT_NE(entrada, nullptr);
    entrada->trigger();
    ASSERT_NE(principal->area()->activeSubWindow(), nullptr);
    // The form is found as the widget of the active sub-window that the menu action opened.
    janela = qobject_cast<frmMovZQLoc *>(principal->area()->activeSubWindow()->widget());
    ASSERT_NE(janela, nullptr);
    EXPECT_TRUE(entrada->isChecked());
    EXPECT_EQ(janela->codigoFuncao(), QStringLiteral("271"));
    EXPECT_TRUE(janela->windowTitle().startsWith(QStringLiteral("Transferência de Material por Item - DEMO (ARMAZENS) - ")));
    // "&Transfere" stays disabled until a destination has been accepted.
    EXPECT_FALSE(ui().cmdAlterar->isEnabled());
    foca(ui().txtCodigoItem);

    // The rice item has a package of 6. Lot L2024-0117 at A-01-01 holds 4800, which the quantity
    // field shows as "4.800".
    confirma(ui().txtCodigoItem, Arroz);
    EXPECT_EQ(ui().lblDescProduto->text(),
              QStringLiteral("ARROZ AGULHINHA TIPO 1 PACOTE 5 KG  U/M: UN    Proc.: N  Qtd. na Embalagem: 6"));
    EXPECT_EQ(foco(), ui().txtLocalização);
    confirma(ui().txtLocalização, QStringLiteral("A-01-01"));
    EXPECT_EQ(foco(), ui().txtLote);
    confirma(ui().txtLote, QStringLiteral("L2024-0117"));
    EXPECT_EQ(ui().txtQuantidade->text(), QStringLiteral("4.800"));
    EXPECT_EQ(foco(), ui().txtQuantidade);

    // 1234 is no multiple of 6: asked when typed and again by the replay.
    msgs.answers = {Resposta::Sim, Resposta::Sim};
    confirma(ui().txtQuantidade, QStringLiteral("1234"));
    // The typed 1234 comes back formatted with a thousands dot.
    EXPECT_EQ(ui().txtQuantidade->text(), QStringLiteral("1.234"));
    EXPECT_EQ(foco(), ui().txtNovaLocalização);
    confirma(ui().txtNovaLocalização, QStringLiteral("A-01-02"));
    EXPECT_EQ(foco(), ui().cmdAlterar);
    // Enter on the focused "&Transfere" runs the transfer. The transfer first runs the field
    // checks again, which is why the package question appears a second time.
    enter();   // "&Transfere"

    // Exactly two boxes, both this question. The joined texts are printed if the count is wrong.
    ASSERT_EQ(msgs.shown.size(), 2) << msgs.texts().join(QLatin1Char('|')).toStdString();
    for (const Caixa &c : msgs.shown) {
        EXPECT_EQ(c.tipo, TipoCaixa::Pergunta);
        EXPECT_EQ(c.texto, QStringLiteral("Quantidade informada para transferência não é multipla a da embalagem.\n\r"
                                          "Deseja prosseguir?"));
    }
    // Ordered by hour so the outgoing row comes before the incoming one.
    dao::Recordset rs = banco().openRecordset(QStringLiteral(
        "SELECT ATRNS_LOCALIZACAO, ATRNS_LOTE, ATRNS_QTD_ESTOQUE, ATRNS_SINAL, ATRNS_HORA, ATRNS_MATRICULA FROM ADMATRNS "
        "ORDER BY ATRNS_HORA"));
    ASSERT_EQ(rs.recordCount(), 2);
    // Both rows share the first six characters of ATRNS_HORA. The rest tells them apart: "00-0"
    // for the out row and "01-0" for the in row.
    const QString hora = rs.text(4).left(6);
    // Location and user name come back padded to their column widths, 10 and 15 characters.
    EXPECT_EQ(rs.text(0), QStringLiteral("A-01-01   "));
    EXPECT_EQ(rs.text(1).trimmed(), QStringLiteral("L2024-0117"));
    // The origin row carries the quantity negated, with sign "-". The destination row carries it
    // positive, with "+".
    EXPECT_EQ(Decimal::deValor(rs.value(2)).textoSQL(3), QStringLiteral("-1234.000"));
    EXPECT_EQ(rs.text(3), QStringLiteral("-"));
    EXPECT_EQ(rs.text(4), hora + QStringLiteral("00-0"));
    EXPECT_EQ(rs.text(5), QStringLiteral("DEMO           "));
    rs.moveNext();
    EXPECT_EQ(rs.text(0), QStringLiteral("A-01-02   "));
    EXPECT_EQ(Decimal::deValor(rs.value(2)).textoSQL(3), QStringLiteral("1234.000"));
    EXPECT_EQ(rs.text(3), QStringLiteral("+"));
    EXPECT_EQ(rs.text(4), hora + QStringLiteral("01-0"));
    // A single ADMATRNF row records the pair with the positive quantity.
    const dao::Recordset par = banco().openRecordset(QStringLiteral("SELECT ATRNF_QTD_ESTOQUE FROM ADMATRNF"));
    ASSERT_EQ(par.recordCount(), 1);
    EXPECT_EQ(Decimal::deValor(par.value(0)).textoSQL(3), QStringLiteral("1234.000"));
    // 4800 - 1234 = 3566 stays at the origin. A-01-02 gains a new row for lot L2024-0117 with
    // 1234, and its older lot L2023-1120 keeps 240.
    EXPECT_EQ(saldo(Arroz, "A-01-01", "L2024-0117"), QStringLiteral("3566.000"));
    EXPECT_EQ(saldo(Arroz, "A-01-02", "L2024-0117"), QStringLiteral("1234.000"));
    EXPECT_EQ(saldo(Arroz, "A-01-02", "L2023-1120"), QStringLiteral("240.000"));
    EXPECT_EQ(test::travas(banco()), QStringList{QStringLiteral("DEMO/ZYMZQTL")}) << "the demo's old lock row stays until a login";

    // The grid shows the new balances; the fields stay; "&Transfere" waits for a new destination.
    EXPECT_EQ(grade().textMatrix(linhaDe(QStringLiteral("A-01-01")), 3), QStringLiteral("3.566"));
    EXPECT_EQ(grade().textMatrix(linhaDe(QStringLiteral("A-01-02"), QStringLiteral("L2024-0117")), 3), QStringLiteral("1.234"));
    // The stock total does not change, because the transfer stays inside the item: 4800 + 240 + 12
    // = 5052. The 12 in the blocked location at A-09-01 counts in both the stock total and the
    // blocked total.
    EXPECT_EQ(totais(), (QStringList{"5.052", "0", "12", "0"}));
    EXPECT_EQ(ui().txtQuantidade->text(), QStringLiteral("1.234"));
    // The destination field keeps the accepted code, padded to 10 characters.
    EXPECT_EQ(ui().txtNovaLocalização->text(), QStringLiteral("A-01-02   "));
    EXPECT_FALSE(ui().cmdAlterar->isEnabled());
    EXPECT_TRUE(ui().cmdLimpar->isEnabled());
    // After a posting, focus moves to "Fim".
    EXPECT_EQ(foco(), ui().cmdFim);
    EXPECT_EQ(fins, 0);
}

// --- item line and grid ---------------------------------------------------------------------

TEST_F(TransferenciaLocal, TheItemsStockByLocationWithItsTotals)
{
    abre();
    // The unit is kept padded to 8 characters.
    EXPECT_EQ(janela->unidade(), QStringLiteral("01      "));
    // Before any item is read, the package is 1. Confirming the bean item sets it to 10.
    EXPECT_EQ(janela->embalagem(), Decimal(1));
    confirma(ui().txtCodigoItem, Feijao);
    EXPECT_EQ(janela->embalagem(), Decimal(10));
    EXPECT_TRUE(ui().lblDescProduto->text().endsWith(QStringLiteral("  Proc.: N  Qtd. na Embalagem: 10")));
    EXPECT_TRUE(grade().isVisible());
    // There are 15 columns: 11 titled ones and 4 hidden ones of width 0. The hidden columns hold
    // the sort keys: entry date as yyyymmdd, quantity, volumes and fraction.
    EXPECT_EQ(grade().cols(), 15);
    EXPECT_EQ(grade().fixedRows(), 1);
    EXPECT_EQ(grade().fixedCols(), 0);
    const QStringList titulos = {"Localização", "Lote", "Entrada", "Quantidade", "Volumes", "Fração", "Uso",
                                 "Consumo", "Ativa", "Depositante", "Descrição"};
    for (int c = 0; c < titulos.size(); ++c)
        EXPECT_EQ(grade().textMatrix(0, c), titulos[c]);
    for (int c = 11; c < 15; ++c)
        EXPECT_EQ(grade().colWidth(c), 0) << c;
    // One title row and the bean item's four locations.
    EXPECT_EQ(grade().rows(), 5);

    struct Linha {
        const char *local, *entrada, *quantidade, *volumes, *fracao, *uso, *consumo, *ativa, *dono;
        const char *chaves;   // columns 11 to 14
    };
    // Volumes and fraction are the quantity split by the package of 10. For example, 600 gives 60
    // and 0, and 48 gives 4 and 8.
    const std::vector<Linha> esperadas = {
        {"A-01-02", "05/02/2024", "600", "60", "0", "Geral", "", "S", "D00001", "20240205|600|60|0"},
        {"A-99-01", "05/10/2023", "30", "3", "0", "Geral", "", "N", "D00001", "20231005|30|3|0"},
        {"EXP-01", "12/01/2024", "48", "4", "8", "Expedição", "", "S", "D00001", "20240112|48|4|8"},
        {"a-01-03", "12/01/2024", "150", "15", "0", "Geral", "", "S", "D00001", "20240112|150|15|0"},
    };
    for (const Linha &e : esperadas) {
        SCOPED_TRACE(e.local);
        const int l = linhaDe(QString::fromLatin1(e.local));
        ASSERT_GT(l, 0);
        EXPECT_EQ(grade().textMatrix(l, 0), QString::fromLatin1(e.local).leftJustified(10));   // as stored
        // A blank lot shows as 15 spaces, the lot field's width.
        EXPECT_EQ(grade().textMatrix(l, 1), QString(15, QLatin1Char(' ')));
        EXPECT_EQ(grade().textMatrix(l, 2), QString::fromLatin1(e.entrada));
        EXPECT_EQ(grade().textMatrix(l, 3), QString::fromLatin1(e.quantidade));
        EXPECT_EQ(grade().textMatrix(l, 4), QString::fromLatin1(e.volumes));
        EXPECT_EQ(grade().textMatrix(l, 5), QString::fromLatin1(e.fracao));
        EXPECT_EQ(grade().textMatrix(l, 6), QString::fromUtf8(e.uso));
        EXPECT_EQ(grade().textMatrix(l, 7), QString::fromLatin1(e.consumo));
        EXPECT_EQ(grade().textMatrix(l, 8), QString::fromLatin1(e.ativa));
        EXPECT_EQ(grade().textMatrix(l, 9), QString::fromLatin1(e.dono));
        EXPECT_EQ(QStringList({grade().textMatrix(l, 11), grade().textMatrix(l, 12), grade().textMatrix(l, 13),
                               grade().textMatrix(l, 14)})
                      .join(QLatin1Char('|')),
                  QString::fromLatin1(e.chaves));
    }
    // 600 + 30 + 48 + 150 = 828 in stock. The 30 at the inactive A-99-01 is also the inactive
    // total, and the 48 at EXP-01 is the shipping total.
    EXPECT_EQ(totais(), (QStringList{"828", "30", "0", "48"}));

    // The blocked location of the rice: "Bloqueado" and its total.
    foca(ui().txtCodigoItem);
    confirma(ui().txtCodigoItem, Arroz);
    // For a blocked location, the "Consumo" column reads "Bloqueado".
    EXPECT_EQ(grade().textMatrix(linhaDe(QStringLiteral("A-09-01")), 7), QStringLiteral("Bloqueado"));
    EXPECT_EQ(totais(), (QStringList{"5.052", "0", "12", "0"}));
    // Loading two items raises no box at all.
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(TransferenciaLocal, PackagesAndFractionOverAPackageOfTen)
{
    // The quantities are changed so that every volume/fraction case shows up against the package
    // of 10: 26 gives 2 and 6, 6 gives 0 and 6, and 10 gives 1 and 0.
    banco().execute(QStringLiteral("UPDATE ADMAESTQ SET AESTQ_QTD_ESTOQUE = 26 WHERE AESTQ_LOCALIZACAO = 'A-01-02   ' AND AESTQ_COD_ITEM = 'AD-FEIJAO1KG    '"));
    banco().execute(QStringLiteral("UPDATE ADMAESTQ SET AESTQ_QTD_ESTOQUE = 6 WHERE AESTQ_LOCALIZACAO = 'a-01-03   '"));
    banco().execute(QStringLiteral("UPDATE ADMAESTQ SET AESTQ_QTD_ESTOQUE = 10 WHERE AESTQ_LOCALIZACAO = 'EXP-01    '"));
    // The snapshot is taken again after the updates, so it holds the changed quantities.
    inicio = test::fotografaEstoque(banco());
    abre();
    confirma(ui().txtCodigoItem, Feijao);
    // Returns the visible volumes and fraction next to their hidden keys in columns 13 and 14. The
    // expected strings show both pairs matching.
    const auto vf = [&](const char *local) {
        const int l = linhaDe(QString::fromLatin1(local));
        return QStringList({grade().textMatrix(l, 4), grade().textMatrix(l, 5), grade().textMatrix(l, 13),
                            grade().textMatrix(l, 14)})
            .join(QLatin1Char('|'));
    };
    EXPECT_EQ(vf("A-01-02"), QStringLiteral("2|6|2|6"));
    EXPECT_EQ(vf("a-01-03"), QStringLiteral("0|6|0|6"));
    EXPECT_EQ(vf("EXP-01"), QStringLiteral("1|0|1|0"));
}

TEST_F(TransferenciaLocal, SortingAlternatesWithOneFlag)
{
    abre();
    confirma(ui().txtCodigoItem, Arroz);
    cliqueTitulo(3);   // a number column: ascending first, on its hidden key
    // Ascending by the numeric key 12 < 240 < 4800. A sort on the displayed text would put "4.800"
    // between "240" and "12".
    EXPECT_EQ(linhas(), (QStringList{"A-09-01/L2023-1120/12", "A-01-02/L2023-1120/240", "A-01-01/L2024-0117/4.800"}));
    // The direction flag is shared by all columns and flips on every click, whichever title is
    // clicked.
    cliqueTitulo(0);   // the flag has turned: a text column ascending
    EXPECT_EQ(linhas(), (QStringList{"A-01-01/L2024-0117/4.800", "A-01-02/L2023-1120/240", "A-09-01/L2023-1120/12"}));
    cliqueTitulo(0);
    EXPECT_EQ(linhas(), (QStringList{"A-09-01/L2023-1120/12", "A-01-02/L2023-1120/240", "A-01-01/L2024-0117/4.800"}));
    // After the previous click, the flag gives a descending order, this time by entry date.
    cliqueTitulo(2);   // the entry date, descending now
    EXPECT_EQ(linhas(), (QStringList{"A-01-01/L2024-0117/4.800", "A-09-01/L2023-1120/12", "A-01-02/L2023-1120/240"}));
}

TEST_F(TransferenciaLocal, AFullGridKeepsTheRowsLoadedAndTheirTotals)
{
    abre();
    {
        // Room for 45 cells: the title row and two data rows of 15 columns. The limit applies only
        // within this block.
        test::CapacidadeGrade capacidade(3 * 15);   // the titles and two rows
        confirma(ui().txtCodigoItem, Feijao);
    }
    // A full grid gives a single plain box with the partial-load text and does not refuse the
    // item.
    EXPECT_EQ(msgs.texts(), QStringList{TextoCapacidadeParcial});
    EXPECT_EQ(msgs.shown.value(0).tipo, TipoCaixa::Simples);
    ASSERT_EQ(grade().rows(), 3);
    EXPECT_TRUE(grade().isVisible());
    // The stock total adds up only the rows that were loaded. It is rebuilt here from their hidden
    // quantity keys in column 12 and formatted like the label.
    Decimal soma;
    for (int l = 1; l < 3; ++l)
        soma += *Decimal::lePonto(grade().textMatrix(l, 12));
    EXPECT_EQ(ui().lblTotalemEstq->text(), soma.formata(QStringLiteral("#,###,##0")));
    EXPECT_EQ(foco(), ui().txtLocalização);   // the item was accepted
    EXPECT_EQ(fins, 0);
}

// --- field checks ---------------------------------------------------------------------------

TEST_F(TransferenciaLocal, ItemRefusals)
{
    // An item whose only stock lies in a location whose owner has no partner row.
    test::MontaEstoque(banco(), tdb->serverKind()).local(QStringLiteral("Z-01"), QStringLiteral("99"));
    // The only stock of LB-ESPONJA is at Z-01, whose owner "99" was just created without a partner
    // row, so the item has no depositor stock.
    estoque("LB-ESPONJA", "Z-01", "", "40.000");
    inicio = test::fotografaEstoque(banco());
    abre();
    struct Caso {
        const char *item;
        const char *mensagem;
        const char *linha;
    };
    // Empty, unknown and unregistered codes show no description. The two items without depositor
    // stock still show their description line, even though they are refused.
    const std::vector<Caso> casos = {
        {"", "Código de Item inválido. Verique e corrija", ""},
        {"NAOEXISTE", "Código do Item não cadastrado. Verifique e corrija", ""},
        {"GELADEIRA380L", "Código do Item não cadastrado. Verifique e corrija", ""},
        {"LB-ESPONJA", "Código do Item não possui material em estoque de depositantes. Verifique e corrija",
         "ESPONJA DUPLA FACE  U/M: UN    Proc.: I"},
        {"LB-DETERG500", "Código do Item não possui material em estoque de depositantes. Verifique e corrija",
         "DETERGENTE NEUTRO 500 ML  U/M: UN    Proc.: N"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.item);
        msgs.clear();
        confirma(ui().txtCodigoItem, QString::fromLatin1(c.item));
        EXPECT_EQ(msgs.texts(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(msgs.shown.value(0).tipo, TipoCaixa::Aviso);
        EXPECT_EQ(ui().lblDescProduto->text(), QString::fromLatin1(c.linha));
        EXPECT_EQ(foco(), ui().txtCodigoItem);
        // A refused item stays marked invalid and keeps the focus.
        EXPECT_TRUE(janela->invalido(ui().txtCodigoItem));
    }
}

TEST_F(TransferenciaLocal, OriginAndLotChecks)
{
    abre();
    confirma(ui().txtCodigoItem, Feijao);
    struct Caso {
        const char *origem;
        const char *mensagem;
    };
    // These are blank, a location without the bean item, and the lower-case "a-01-02". The
    // comparison is case-sensitive, so that last one is refused even though A-01-02 holds the
    // item.
    for (const Caso &c : std::vector<Caso>{{"   ", "Código de Localização inválido, não pode estar em branco."},
                                           {"B-01-01", "Código de Localização inválido, verifique e corrija."},
                                           {"a-01-02", "Código de Localização inválido, verifique e corrija."}}) {
        SCOPED_TRACE(c.origem);
        msgs.clear();
        confirma(ui().txtLocalização, QString::fromLatin1(c.origem));
        EXPECT_EQ(msgs.texts(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(foco(), ui().txtLocalização);
    }
    msgs.clear();
    // The lower-case location that does exist is accepted and padded to 10 characters.
    confirma(ui().txtLocalização, QStringLiteral("a-01-03"));
    EXPECT_EQ(ui().txtLocalização->text(), QStringLiteral("a-01-03   "));
    EXPECT_EQ(foco(), ui().txtLote);
    confirma(ui().txtLote, QStringLiteral("X1"));
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Código de Lote inválido, verifique e corrija.")});
    EXPECT_EQ(foco(), ui().txtLote);
    msgs.clear();
    confirma(ui().txtLote, QString());   // the blank lot is a lot
    // The blank lot is padded to 15 spaces. The quantity field is filled with the lot's whole
    // stock, 150, which also becomes estoqueLote.
    EXPECT_EQ(ui().txtLote->text(), QString(15, QLatin1Char(' ')));
    EXPECT_EQ(ui().txtQuantidade->text(), QStringLiteral("150"));
    EXPECT_EQ(janela->estoqueLote(), Decimal(150));
    EXPECT_EQ(foco(), ui().txtQuantidade);

    // A new origin empties lot and quantity.
    digita(ui().txtLocalização, QStringLiteral("A-01-02"));
    EXPECT_TRUE(ui().txtLote->text().isEmpty());
    EXPECT_TRUE(ui().txtQuantidade->text().isEmpty());
    EXPECT_TRUE(msgs.shown.isEmpty());
}

TEST_F(TransferenciaLocal, QuantityRefusalsArePlainBoxes)
{
    abre();
    confirma(ui().txtCodigoItem, Feijao);
    confirma(ui().txtLocalização, QStringLiteral("EXP-01"));
    confirma(ui().txtLote, QString());
    EXPECT_EQ(ui().txtQuantidade->text(), QStringLiteral("48"));
    // Zero, a non-number and an oversized number each get the same plain box. The typed text is
    // left as it was.
    for (const char *texto : {"0", "abc", "922337203685478"}) {
        SCOPED_TRACE(texto);
        msgs.clear();
        confirma(ui().txtQuantidade, QString::fromLatin1(texto));
        EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Quantidade inválida, verifique e corrija")});
        EXPECT_EQ(msgs.shown.value(0).tipo, TipoCaixa::Simples);
        EXPECT_EQ(ui().txtQuantidade->text(), QString::fromLatin1(texto));
        EXPECT_EQ(foco(), ui().txtQuantidade);
    }
    msgs.clear();
    // 50 is more than the 48 held at EXP-01 in the blank lot.
    confirma(ui().txtQuantidade, QStringLiteral("50"));
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Quantidade informada excede a quantidade no estoque para os "
                                                       "parâmetros informados, verifique e corrija")});
    EXPECT_EQ(msgs.shown.value(0).tipo, TipoCaixa::Simples);
    EXPECT_EQ(foco(), ui().txtQuantidade);
}

TEST_F(TransferenciaLocal, PackageQuestions)
{
    estoque("LB-SABAOPO1KG", "A-01-01", "S1", "100.000");
    inicio = test::fotografaEstoque(banco());
    abre();
    confirma(ui().txtCodigoItem, QStringLiteral("LB-SABAOPO1KG"));
    // A package of 12 makes both questions reachable: 30 is not a multiple of it, and 6 is below
    // it.
    ASSERT_EQ(janela->embalagem(), Decimal(12));
    confirma(ui().txtLocalização, QStringLiteral("A-01-01"));
    confirma(ui().txtLote, QStringLiteral("S1"));
    const QString multipla = QStringLiteral("Quantidade informada para transferência não é multipla a da embalagem.\n\rDeseja prosseguir?");
    const QString menor = QStringLiteral("Quantidade informada para transferência é menor a da embalagem.\n\rDeseja prosseguir?");
    struct Caso {
        const char *texto;
        QString pergunta;   // empty: none
        Resposta resposta;
        bool aceita;
        const char *mostrado;
    };
    // 24 is a multiple, so there is no question and the No answer is never used. Sim accepts and
    // moves on; Nao keeps focus on the quantity and marks it invalid. "24,5" takes a decimal comma
    // and is shown rounded to 25.
    const std::vector<Caso> casos = {
        {"24", {}, Resposta::Nao, true, "24"},
        {"30", multipla, Resposta::Sim, true, "30"},
        {"30", multipla, Resposta::Nao, false, "30"},
        {"6", menor, Resposta::Sim, true, "6"},
        {"6", menor, Resposta::Nao, false, "6"},
        {"24,5", multipla, Resposta::Sim, true, "25"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.texto) + (c.resposta == Resposta::Sim ? " Sim" : " Nao"));
        msgs.clear();
        // One scripted answer per case. A case that asks nothing leaves it unused, and it is
        // cleared with the next case.
        msgs.answers = {c.resposta};
        // Focus is put back on the quantity, because an accepted case has moved it to the
        // destination.
        foca(ui().txtQuantidade);
        confirma(ui().txtQuantidade, QString::fromLatin1(c.texto));
        if (c.pergunta.isEmpty()) {
            EXPECT_TRUE(msgs.shown.isEmpty());
        } else {
            ASSERT_EQ(msgs.shown.size(), 1);
            EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::Pergunta);
            EXPECT_EQ(msgs.shown[0].texto, c.pergunta);
        }
        EXPECT_EQ(ui().txtQuantidade->text(), QString::fromLatin1(c.mostrado));
        // The cast gives the ternary one pointer type.
        EXPECT_EQ(foco(), c.aceita ? static_cast<QWidget *>(ui().txtNovaLocalização) : ui().txtQuantidade);
        EXPECT_EQ(janela->invalido(ui().txtQuantidade), !c.aceita);
    }

    // With No at the replay "&Transfere" posts nothing.
    msgs.answers = {Resposta::Sim};
    confirma(ui().txtQuantidade, QStringLiteral("30"));
    confirma(ui().txtNovaLocalização, QStringLiteral("A-01-02"));
    ASSERT_TRUE(ui().cmdAlterar->isEnabled());
    msgs.clear();
    // Sim answered the question while typing. Nao now answers the same question when the transfer
    // runs the checks again, so nothing is posted and focus goes back to the quantity.
    msgs.answers = {Resposta::Nao};
    enter();
    EXPECT_EQ(msgs.texts(), QStringList{multipla});
    EXPECT_EQ(conta("ADMATRNS"), 0);
    EXPECT_EQ(foco(), ui().txtQuantidade);
    EXPECT_TRUE(ui().cmdLimpar->isEnabled());
    EXPECT_TRUE(ui().cmdFim->isEnabled());
}

TEST_F(TransferenciaLocal, HalfAUnitOverAPackageOfOneMovesTheRoundedWhole)
{
    // A row of 3.000 at B-01-01, lot L3. "2,5" is not a whole number of packages of 1, so the
    // question is asked.
    estoque("EL-LIQUIDIF", "B-01-01", "L3", "3.000");
    inicio = test::fotografaEstoque(banco());
    abre();
    msgs.answers = {Resposta::Sim};
    preenche(QStringLiteral("EL-LIQUIDIF"), QStringLiteral("B-01-01"), QStringLiteral("L3"), QStringLiteral("2,5"),
             QStringLiteral("B-02-01"));
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral(
                                "Quantidade informada para transferência não é multipla a da embalagem.\n\rDeseja prosseguir?")});
    // Accepting with Sim rounds 2,5 up to 3, which is the whole row.
    EXPECT_EQ(ui().txtQuantidade->text(), QStringLiteral("3"));
    EXPECT_EQ(janela->quantidade(), Decimal(3));
    ASSERT_EQ(foco(), ui().cmdAlterar);
    enter();
    EXPECT_EQ(msgs.shown.size(), 1);   // 3 is a whole number of packages of 1
    // Moving the whole row leaves no balance at the origin.
    EXPECT_EQ(saldo(QStringLiteral("EL-LIQUIDIF"), "B-01-01", "L3"), QString());
    EXPECT_EQ(saldo(QStringLiteral("EL-LIQUIDIF"), "B-02-01", "L3"), QStringLiteral("3.000"));
}

TEST_F(TransferenciaLocal, DestinationChecks)
{
    test::MontaEstoque(banco(), tdb->serverKind()).local(QStringLiteral("Z-01"), QStringLiteral("99"));
    abre();
    confirma(ui().txtCodigoItem, Arroz);
    confirma(ui().txtLocalização, QStringLiteral("A-01-01"));
    confirma(ui().txtLote, QStringLiteral("L2024-0117"));
    confirma(ui().txtQuantidade, QStringLiteral("12"));
    struct Caso {
        const char *destino;
        const char *mensagem;   // nullptr: accepted
    };
    // The comparison with the origin ignores surrounding spaces. Z-01's owner has no partner row,
    // so it is refused. Inactive, blocked, shipping, other-depositor and inactive-depositor
    // locations are all accepted.
    const std::vector<Caso> casos = {
        {"A-01-01", "Código da Localização destino e igual a origem, verifique e corrija."},
        {" A-01-01  ", "Código da Localização destino e igual a origem, verifique e corrija."},
        {"  ", "Código de Localização destino inválido, não pode estar em branco."},
        {"NAOHA", "Código de Localização destino inválido, verifique e corrija."},
        {"Z-01", "Código de Localização destino inválido, verifique e corrija."},   // no owner row
        {"B-01-01", nullptr},   // another depositor
        {"A-99-01", nullptr},   // inactive
        {"A-09-01", nullptr},   // blocked
        {"EXP-01", nullptr},    // shipping
        {"C-01-01", nullptr},   // an inactive depositor
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.destino);
        msgs.clear();
        // Entering the destination field disables "&Transfere" again, even after an earlier case
        // enabled it. The next check shows this.
        foca(ui().txtNovaLocalização);
        EXPECT_FALSE(ui().cmdAlterar->isEnabled());
        confirma(ui().txtNovaLocalização, QString::fromLatin1(c.destino));
        if (c.mensagem) {
            EXPECT_EQ(msgs.texts(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_EQ(msgs.shown.value(0).tipo, TipoCaixa::Aviso);
            EXPECT_FALSE(ui().cmdAlterar->isEnabled());
            EXPECT_EQ(foco(), ui().txtNovaLocalização);
        } else {
            EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(ui().cmdAlterar->isEnabled());
            EXPECT_EQ(foco(), ui().cmdAlterar);
        }
    }
}

// --- grid double click, chains, "&Limpar" ----------------------------------------------------

TEST_F(TransferenciaLocal, DoubleClickTakesOriginLotAndQuantityFromTheRow)
{
    abre();
    confirma(ui().txtCodigoItem, Arroz);
    const int l = linhaDe(QStringLiteral("A-01-01"));
    ASSERT_GT(l, 0);
    // A double click on a row's location cell copies the row's location, lot and stock into the
    // fields, padded like typed values. Focus goes to the destination.
    duploClique(l, 0);
    EXPECT_EQ(ui().txtLocalização->text(), QStringLiteral("A-01-01   "));
    EXPECT_EQ(ui().txtLote->text(), QStringLiteral("L2024-0117     "));
    EXPECT_EQ(ui().txtQuantidade->text(), QStringLiteral("4.800"));
    EXPECT_EQ(janela->estoqueLote(), Decimal(4800));
    EXPECT_EQ(ui().lblCodigoItem->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(ui().lblLocalização->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(foco(), ui().txtNovaLocalização);
    EXPECT_TRUE(msgs.shown.isEmpty());

    // The whole lot, by the replay: 4.800 reads as 4800, a multiple of 6.
    confirma(ui().txtNovaLocalização, QStringLiteral("EXP-01"));
    // The transfer's rerun of the checks reads "4.800" as 4800, a multiple of 6, so no question
    // appears.
    enter();
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(saldo(Arroz, "A-01-01", "L2024-0117"), QString());
    EXPECT_EQ(saldo(Arroz, "EXP-01", "L2024-0117"), QStringLiteral("4800.000"));
    // The whole lot now sits in the shipping location. The shipping total becomes 4.800, and the
    // stock total stays 5.052.
    EXPECT_EQ(totais(), (QStringList{"5.052", "0", "12", "4.800"}));
}

TEST_F(TransferenciaLocal, ClearingAndTheEmptyRow)
{
    abre();
    preenche(Arroz, QStringLiteral("A-01-01"), QStringLiteral("L2024-0117"), QStringLiteral("12"), QStringLiteral("A-01-02"));
    ASSERT_TRUE(ui().cmdAlterar->isEnabled());
    // "&Limpar" empties every field, resets the package to 1 and disables "&Transfere". Focus
    // returns to the item.
    QTest::mouseClick(ui().cmdLimpar, Qt::LeftButton);
    for (QLineEdit *c : {ui().txtCodigoItem, ui().txtLocalização, ui().txtLote, ui().txtQuantidade, ui().txtNovaLocalização})
        EXPECT_TRUE(c->text().isEmpty()) << c->objectName().toStdString();
    EXPECT_TRUE(ui().lblDescProduto->text().isEmpty());
    EXPECT_EQ(janela->embalagem(), Decimal(1));
    EXPECT_FALSE(ui().cmdAlterar->isEnabled());
    EXPECT_EQ(foco(), ui().txtCodigoItem);
    // The item field refills the grid for what it holds: nothing, one empty row.
    EXPECT_TRUE(grade().isVisible());
    // The title row and one empty row, with all totals at zero.
    ASSERT_EQ(grade().rows(), 2);
    EXPECT_EQ(totais(), (QStringList{"0", "0", "0", "0"}));
    // A double click on the empty row refuses with a box, and the fields are not filled.
    duploClique(1, 0);
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Não há material em estoque para o item informado.")});
    EXPECT_EQ(foco(), ui().txtCodigoItem);

    // A new item text empties the origin and the destination and hides the grid.
    confirma(ui().txtCodigoItem, Arroz);
    confirma(ui().txtLocalização, QStringLiteral("A-01-01"));
    // Typing a new item without Enter clears the origin and hides the grid until an item is
    // confirmed.
    digita(ui().txtCodigoItem, Feijao);
    EXPECT_TRUE(ui().txtLocalização->text().isEmpty());
    EXPECT_FALSE(grade().isVisible());
}

TEST_F(TransferenciaLocal, PickListsComeBackIntoTheirFields)
{
    abre();
    // The timer is queued before F2 because the pick list runs its own modal loop. The timer fires
    // inside that loop and acts on the list. visto records that the list was seen.
    const auto escolhe = [&](const QString &codigo) {
        bool visto = false;
        QTimer::singleShot(0, [codigo, &visto] {
            visto = true;
            auto *lista = qobject_cast<frmGridAll *>(QApplication::activeModalWidget());
            if (!lista) {
                ADD_FAILURE() << "no pick list";
                return;
            }
            Grade &g = *lista->ui.grdconsulta;
            // The rows are filled after the list opens, so it waits for that before searching.
            if (!QTest::qWaitFor([&] { return !lista->preenchimentoPendente(); })) {
                ADD_FAILURE() << "the list did not fill";
                // Rejecting closes the modal list, so F2's loop returns instead of keeping the
                // test waiting.
                lista->reject();
                return;
            }
            // The code is matched in the first column. A double click on that cell picks the row
            // and closes the list.
            for (int l = 1; l < g.rows(); ++l)
                if (g.textMatrix(l, 0).trimmed() == codigo) {
                    QPoint p;
                    QWidget *w = g.localCelula(l, 0, &p);
                    QTest::mouseDClick(w, Qt::LeftButton, {}, p);
                    return;
                }
            ADD_FAILURE() << "not listed: " << codigo.toStdString();
            lista->reject();
        });
        // F2 on the focused field opens the list for that field.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        // The list was seen and has closed; what its close queued is delivered.
        EXPECT_TRUE(QTest::qWaitFor([&] { return visto && !QApplication::activeModalWidget(); }));
        QCoreApplication::processEvents();
    };
    // Each list offers what its field accepts, and the pick comes back into the field.
    const auto escolheEm = [&](QLineEdit *campo, const QString &codigo) {
        foca(campo);
        escolhe(codigo);
        // Closing the modal list leaves focus elsewhere, so the form's window is made active again
        // before the field is read and Enter is sent.
        area->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(area.get()));
        EXPECT_EQ(campo->text().trimmed(), codigo);
        // The pick's own Enter may have run the check already; running it again changes nothing.
        foca(campo);
        enter();
    };
    escolheEm(ui().txtCodigoItem, Feijao);
    EXPECT_EQ(ui().txtCodigoItem->text(), Feijao.leftJustified(16));
    escolheEm(ui().txtLocalização, QStringLiteral("EXP-01"));
    EXPECT_EQ(ui().txtLocalização->text(), QStringLiteral("EXP-01    "));
    // An empty code picks the blank lot. Accepting it fills the quantity with the lot's 48.
    escolheEm(ui().txtLote, QString());
    EXPECT_EQ(ui().txtQuantidade->text(), QStringLiteral("48"));
    escolheEm(ui().txtNovaLocalização, QStringLiteral("C-01-01"));
    EXPECT_TRUE(ui().cmdAlterar->isEnabled());
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
}

// --- two stations and the posting's ends -----------------------------------------------------

TEST_F(TransferenciaLocal, AnItemLockedByAnotherUserIsRefused)
{
    // A lock row held by another user on the rice item, under the same ZYMZQTL key that the demo's
    // lock row uses.
    test::insereTrava(*tdb, banco(), "OUTRO", "AD-ARROZ5KG", "ZYMZQTL");
    abre();
    preenche(Arroz, QStringLiteral("A-01-01"), QStringLiteral("L2024-0117"), QStringLiteral("12"), QStringLiteral("A-01-02"));
    msgs.clear();
    enter();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Item bloqueado por outro processo.")});
    // The other user's lock and the demo's old lock are both left in place, and no rows are
    // posted.
    EXPECT_EQ(test::travas(banco()), (QStringList{QStringLiteral("DEMO/ZYMZQTL"), QStringLiteral("OUTRO/ZYMZQTL")}));
    EXPECT_EQ(conta("ADMATRNS"), 0);
    EXPECT_EQ(saldo(Arroz, "A-01-01", "L2024-0117"), QStringLiteral("4800.000"));
    EXPECT_EQ(foco(), ui().cmdFim);
    EXPECT_FALSE(ui().cmdAlterar->isEnabled());
}

TEST_F(TransferenciaLocal, TheOtherStationEmptyingTheLotBeforeTheReplay)
{
    abre();
    // The bean item, 40 of the 48 in EXP-01's blank lot, is accepted before the other station
    // acts.
    preenche(Feijao, QStringLiteral("EXP-01"), QString(), QStringLiteral("40"), QStringLiteral("A-01-02"));
    // A second connection plays another station, deleting rows the form has already checked.
    outra = tdb->open();
    outra->execute(QStringLiteral("DELETE FROM ADMAESTQ WHERE AESTQ_LOCALIZACAO = 'EXP-01    '"));
    // The snapshot is taken after the delete, so it no longer has EXP-01.
    inicio = test::fotografaEstoque(banco());
    msgs.clear();
    enter();
    // The origin no longer holds the item: its check in the replay says so.
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Código de Localização inválido, verifique e corrija.")});
    EXPECT_EQ(foco(), ui().txtLocalização);
    EXPECT_EQ(conta("ADMATRNS"), 0);
    EXPECT_TRUE(ui().cmdFim->isEnabled());
}

TEST_F(TransferenciaLocal, TheOtherStationEmptyingTheLotDuringTheReplay)
{
    abre();
    msgs.answers = {Resposta::Sim};
    // A-01-02 lot L2023-1120 holds 240. 100 is not a multiple of 6, so typing it asks the question
    // once, answered Sim.
    preenche(Arroz, QStringLiteral("A-01-02"), QStringLiteral("L2023-1120"), QStringLiteral("100"), QStringLiteral("A-01-01"));
    ASSERT_EQ(foco(), ui().cmdAlterar);
    outra = tdb->open();
    // The replay's package question is on the screen when the other station takes the lot away.
    msgs.clear();
    msgs.answers = {Resposta::Sim};
    // The delete runs while the transfer's repeated package question is on the screen. That is
    // after the origin check and before the posting.
    msgs.naPergunta = [this] {
        outra->execute(QStringLiteral("DELETE FROM ADMAESTQ WHERE AESTQ_LOCALIZACAO = 'A-01-02   ' AND AESTQ_COD_ITEM = 'AD-ARROZ5KG     '"));
        inicio = test::fotografaEstoque(*outra);
    };
    enter();
    // The last box is the insufficient quantity refusal. Neither table gets a row, and only the
    // demo's old lock row remains.
    EXPECT_EQ(msgs.texts().last(), TextoQuantidadeInsuficiente);
    EXPECT_EQ(conta("ADMATRNS"), 0);
    EXPECT_EQ(conta("ADMATRNF"), 0);
    EXPECT_EQ(test::travas(banco()), QStringList{QStringLiteral("DEMO/ZYMZQTL")});
    EXPECT_EQ(saldo(Arroz, "A-01-01", "L2023-1120"), QString());
    EXPECT_EQ(foco(), ui().cmdFim);
}

TEST_F(TransferenciaLocal, ACompanyAndUnitMissingFromTheViewPostNothing)
{
    // With no UNIDADE rows, every field check still passes, but the transfer refuses with the unit
    // box and posts nothing.
    banco().execute(QStringLiteral("DELETE FROM UNIDADE"));
    abre();
    preenche(Arroz, QStringLiteral("A-01-01"), QStringLiteral("L2024-0117"), QStringLiteral("12"), QStringLiteral("A-01-02"));
    msgs.clear();
    enter();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Verifique parâmetro de Unidade do aplicativo ZYMK")});
    EXPECT_EQ(conta("ADMATRNS"), 0);
    EXPECT_EQ(foco(), ui().cmdFim);
    EXPECT_TRUE(ui().cmdLimpar->isEnabled());
    EXPECT_EQ(fins, 0);
}

// The server goes away in the middle of the transfer, or as its release is sent, and stays away
// until the test lets it back: the transfer's box is the one box (none when only the release met
// the loss: the transfer stands), the grid is not read again meanwhile, and once the server is
// back the next Enter in the item opens the connection again, the run's lock rows going first.
TEST_F(TransferenciaLocal, AServerGoneInTheTransferIsToldInOneBox)
{
    // The connection-loss error that the cut statement raises. Its description must appear in the
    // box.
    const dao::DaoError perda = test::ErroConexaoFechada();
    const struct {
        const char *nome;
        const char *corte;   // the statement the server goes away at
        int caixas;
        const char *origem;   // the origin lot's balance after it
    } casos[] = {
        {"in the transfer", "INSERT INTO ADMATRNS", 1, "4800.000"},
        {"at the release", "DELETE FROM GRLALOCK", 0, "4788.000"},
    };
    // The lock rows as they stand before the run. After the reconnection they must read the same.
    const QStringList travasDemo = test::travas(banco());
    abre();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts from a refilled form. The first case ended with a confirmed item, so
        // focus is already where typing begins.
        preenche(Arroz, QStringLiteral("A-01-01"), QStringLiteral("L2024-0117"), QStringLiteral("12"), QStringLiteral("A-01-02"));
        ASSERT_EQ(foco(), ui().cmdAlterar);
        const QStringList antes = linhas();
        // From the first statement starting with the cut text, the server is treated as gone with
        // this error. It stays gone until the statement hook is cleared.
        test::ServidorForaDesde servidor(*tdb, banco(), QLatin1String(c.corte), perda);
        msgs.clear();
        enter();   // "&Transfere"
        // Checks that the cut statement was reached, so the run met the loss.
        ASSERT_TRUE(servidor.fora());
        ASSERT_EQ(msgs.shown.size(), c.caixas) << msgs.texts().join(QLatin1Char('|')).toStdString();
        if (c.caixas == 1) {
            EXPECT_TRUE(msgs.texts().front().contains(perda.descricao())) << msgs.texts().front().toStdString();
        }
        EXPECT_EQ(fins, 0);
        // After the loss the grid is not read again, so it lists what it listed before.
        EXPECT_EQ(linhas(), antes) << "the grid stays as it was";
        EXPECT_EQ(foco(), ui().cmdFim);
        EXPECT_TRUE(ui().cmdLimpar->isEnabled());
        EXPECT_TRUE(ui().cmdFim->isEnabled());

        // The server is back: the item's Enter opens the connection again.
        banco().setStatementHook({});
        msgs.clear();
        foca(ui().txtCodigoItem);
        confirma(ui().txtCodigoItem, Arroz);
        EXPECT_EQ(msgs.texts(), QStringList());
        EXPECT_EQ(foco(), ui().txtLocalização);
        // A loss at the insert leaves the origin at 4800. A loss at the lock release comes after
        // the posting, so 4800 - 12 = 4788 stays.
        EXPECT_EQ(saldo(Arroz, "A-01-01", "L2024-0117"), QString::fromLatin1(c.origem));
        // The lock rows written by the run are gone after the reconnection.
        EXPECT_EQ(test::travas(banco()), travasDemo);
    }
}

}   // namespace
