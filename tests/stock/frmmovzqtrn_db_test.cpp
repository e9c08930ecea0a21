// The manual stock entry and exit on the demo database, driven by typing, Enter and clicks as a
// user does; questions answered through the scripted boxes; a second connection plays another
// station.

#include "CapacidadeGrade.h"
#include "Digitacao.h"
#include "Estacoes.h"
#include "Estoque.h"
#include "FalhaInjetada.h"
#include "ImpressaoTexto.h"
#include "ScriptedMessages.h"
#include "JanelaEstoqueTeste.h"
#include "SessaoTeste.h"

#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "core/forms/Encerramento.h"
#include "core/forms/Erros.h"
#include "core/grid/GradeCelulas.h"
#include "shell/FabricaJanelas.h"
#include "shell/mdiMain.h"
#include "stock/Bloqueios.h"
#include "stock/FichaEstoque.h"
#include "stock/MovimentoManual.h"
#include "stock/Transferencia.h"
#include "stock/frmMovZQTrn.h"

#include <QAction>
#include <QElapsedTimer>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

using namespace zq;
using zq::test::digita;
using zq::test::foca;

namespace {

const QString Sabao = QStringLiteral("LB-SABAOPO1KG");
const QString SemEstoque = estoque::TextoSemEstoqueMovimento;
const QString Excede = estoque::TextoExcedeMovimento;

class MovimentoManualTeste : public test::JanelaEstoqueTeste<frmMovZQTrn>
{
protected:
    void SetUp() override
    {
        JanelaEstoqueTeste::SetUp();
        ano = DataHoraServidor().date().year();
    }
    // The login deleted the user's item locks that a run ended during a posting left behind.
    void preparaDados() override { LiberaBloqueios(); }
    void abre() { abreJanela(); }

    // Every field typed, each with Enter; the focus then rests on "&Confirma" (or "&Fim").
    void preenche(const QString &item, const char *documento, const char *numero, const char *local, const char *lote,
                  const char *quantidade, const char *aplicacao, const char *observacao = "")
    {
        // Each field is typed and confirmed in screen order because later checks depend on earlier
        // ones. The number is checked against the item and the document, and the lot is refused
        // until a document is accepted, as LocationAndLotChecks shows.
        confirma(ui().txtCodigoItem, item);
        confirma(ui().txtDocumento, QString::fromLatin1(documento));
        confirma(ui().txtNúmero, QString::fromLatin1(numero));
        confirma(ui().txtLocalização, QString::fromLatin1(local));
        confirma(ui().txtLote, QString::fromLatin1(lote));
        confirma(ui().txtQuantidade, QString::fromLatin1(quantidade));
        confirma(ui().txtAplicacao, QString::fromLatin1(aplicacao));
        confirma(ui().txtDescrição, QString::fromLatin1(observacao));
    }

    // This returns the lot's stock as the database text with three decimals, for example
    // "4788.000". It returns an empty string when the stock row is gone, as after an exit of a
    // row's whole quantity.
    QString saldo(const QString &item, const char *local, const char *lote)
    {
        return test::saldo(banco(), item, QString::fromLatin1(local), QString::fromLatin1(lote));
    }
    QString dataEntrada(const QString &item, const char *local, const char *lote)
    {
        // The key is given at the stock table's column widths of 16, 10 and 15, the same fixed
        // widths the journal columns show when read back.
        const dao::Recordset rs = banco().openRecordset(
            QStringLiteral("SELECT AESTQ_DATA_ENTRADA FROM ADMAESTQ WHERE AESTQ_COD_ITEM = %1 AND AESTQ_LOCALIZACAO = %2 "
                           "AND AESTQ_LOTE = %3")
                .arg(TextoSQL(item, 16), TextoSQL(QString::fromLatin1(local), 10), TextoSQL(QString::fromLatin1(lote), 15)));
        // The result is a null string when the item, location and lot have no stock row.
        return rs.eof() ? QString() : rs.text(0);
    }
    long conta(const char *tabela)
    {
        // This counts the whole table with no filter. Counts in the tests therefore mean this
        // test's rows only while the journal starts empty, as the demo road relies on when it
        // expects exactly one row after a posting.
        return banco().openRecordset(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela))).value(0).toLongLong();
    }
    void estoque(const QString &item, const char *local, const char *lote, const char *quantidade,
                 const char *data = "20240110")
    {
        // The row goes through MontaEstoque with the server kind. The default entry date is
        // "20240110" when a test does not care about it.
        test::MontaEstoque(banco(), tdb->serverKind())
            .saldo(item, QString::fromLatin1(local), QString::fromLatin1(lote), QString::fromLatin1(quantidade),
                   QString::fromLatin1(data));
    }
    // A journal row written by another program of the suite.
    void lancamento(const QString &item, const char *documento, const char *numero, const QString &data, const char *hora,
                    const char *quantidade, const char *local = "A-01-01", const char *lote = "")
    {
        // The row always carries company '01', unit '01      ', registration 'OUTRO' and sign '+'.
        // The quantity goes in unquoted as typed, so "-30" or "5.5" is stored as that number. The
        // hour keeps its digits: "070000000-0" shows on the card as 07:00:00. A number such as "7"
        // shows on the card as "0000000007".
        banco().execute(QStringLiteral("INSERT INTO ADMATRNS (ATRNS_EMPRESA, ATRNS_UNIDADE, ATRNS_COD_ITEM, ATRNS_DOCUMENTO, "
                                       "ATRNS_NUM_DOCUM, ATRNS_LOCALIZACAO, ATRNS_LOTE, ATRNS_DATA, ATRNS_HORA, ATRNS_MATRICULA, "
                                       "ATRNS_QTD_ESTOQUE, ATRNS_SINAL) VALUES ('01', '01      ', %1, %2, %3, %4, %5, %6, %7, "
                                       "'OUTRO          ', %8, '+')")
                            .arg(TextoSQL(item, 16), TextoSQL(QString::fromLatin1(documento), 5),
                                 NumeroCodigoSQL(QString::fromLatin1(numero), 10), TextoSQL(QString::fromLatin1(local), 10),
                                 TextoSQL(QString::fromLatin1(lote), 15), TextoSQL(data, 8),
                                 TextoSQL(QString::fromLatin1(hora), 10), QString::fromLatin1(quantidade)));
    }
    // This joins a year and a month-day into the journal's date text. For example, dia(2024,
    // "0301") gives "20240301".
    QString dia(int a, const char *mmdd) { return QString::number(a) + QString::fromLatin1(mmdd); }
    // The cells of a card row joined by "|".
    QString linha(int l)
    {
        // The cells are read from column 0 up to ColunasFicha - 1, each one trimmed. Row 0 is the
        // titles, for example "Doc.|Número|...|Saldo". A row of nine empty cells gives eight bars.
        QStringList c;
        for (int col = 0; col < estoque::ColunasFicha; ++col)
            c << grade().textMatrix(l, col).trimmed();
        return c.join(QLatin1Char('|'));
    }
    // This is the colour role compared on the labels. The key-field labels show red after the demo
    // road fills those fields and after a browse, and are no longer red after Limpar.
    QPalette::ColorRole texto() const { return QPalette::WindowText; }

    // This holds the server's current year, read in SetUp. Journal rows built with dia fall
    // before, in or after the year the card starts from.
    int ano = 0;
};

// --- the demo road --------------------------------------------------------------------------

TEST_F(MovimentoManualTeste, FromTheMenuByKeysPostsAnExitOfTheDemoExitDocument)
{
    // The window is opened through the main window's menu action instead of abreJanela. This way
    // the action lookup by its object name, its checked state and the window's title and function
    // code are covered too.
    principal = std::make_unique<mdiMain>();
    principal->show();
    principal->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
    QAction *entrada = principal->acao(QStringLiteral("mnuMovZQTrn"));
    ASSERT_NE(entrada, nullptr);
    entrada->trigger();
    ASSERT_NE(principal->area()->activeSubWindow(), nullptr);
    janela = qobject_cast<frmMovZQTrn *>(principal->area()->activeSubWindow()->widget());
    ASSERT_NE(janela, nullptr);
    EXPECT_TRUE(entrada->isChecked());
    EXPECT_EQ(janela->codigoFuncao(), QStringLiteral("273"));
    EXPECT_TRUE(janela->windowTitle().startsWith(QStringLiteral("Entrada/Saída de Materiais do Estoque - DEMO (ARMAZENS) - ")));
    EXPECT_EQ(janela->unidade(), QStringLiteral("01      "));
    // Confirma stays disabled until a quantity is accepted. The item alone does not enable it.
    EXPECT_FALSE(ui().cmdIncluir->isEnabled());
    foca(ui().txtCodigoItem);

    confirma(ui().txtCodigoItem, Arroz);
    EXPECT_EQ(ui().lblDescProduto->text(),
              QStringLiteral("ARROZ AGULHINHA TIPO 1 PACOTE 5 KG  U/M: UN    Proc.: N  Qtd. na Embalagem: 6"));
    // The opening balance comes from the journal and not from the stock table. Arroz has 4800 in
    // the lot but no journal rows before this year, so the label shows 0,000.
    EXPECT_EQ(ui().lblSaldoInicial->text(), QStringLiteral("0,000"));
    EXPECT_EQ(foco(), ui().txtDocumento);
    confirma(ui().txtDocumento, QStringLiteral("SAI"));
    EXPECT_EQ(ui().lblDescDocumento->text().trimmed(), QStringLiteral("SAIDA MANUAL DE ESTOQUE"));
    EXPECT_EQ(janela->sinal(), QStringLiteral("-"));
    confirma(ui().txtNúmero, QStringLiteral("1"));
    // An accepted number is rewritten with leading zeros to ten digits.
    EXPECT_EQ(ui().txtNúmero->text(), QStringLiteral("0000000001"));
    confirma(ui().txtLocalização, QStringLiteral("A-01-01"));
    EXPECT_EQ(ui().lblDescLocal->text(), QStringLiteral("RUA A PREDIO 01 NIVEL 01 - SECOS"));
    confirma(ui().txtLote, QStringLiteral("L2024-0117"));
    // The lot's stock is read when the lot is confirmed: the demo lot holds 4800.
    EXPECT_EQ(janela->estoqueLote(), Decimal(4800));
    EXPECT_EQ(foco(), ui().txtQuantidade);
    confirma(ui().txtQuantidade, QStringLiteral("12"));
    EXPECT_TRUE(ui().cmdIncluir->isEnabled());
    EXPECT_EQ(foco(), ui().txtAplicacao);
    confirma(ui().txtAplicacao, QStringLiteral("SAI-EXPEDICAO"));
    EXPECT_EQ(ui().lblNomeAplicacao->text(), QStringLiteral("EXPEDIÇÃO"));
    EXPECT_EQ(foco(), ui().txtDescrição);
    confirma(ui().txtDescrição, QStringLiteral("AMOSTRA PARA O CLIENTE"));
    EXPECT_EQ(foco(), ui().cmdIncluir);
    for (QLabel *l : {ui().lblCodigoItem, ui().lblDocumento, ui().lblNúmero, ui().lblLocalização})
        EXPECT_EQ(l->palette().color(texto()), QColor(Qt::red)) << l->objectName().toStdString();
    // The focus rests on Confirma, so Enter posts the movement.
    enter();   // "&Confirma"

    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
    dao::Recordset rs = banco().openRecordset(QStringLiteral(
        "SELECT ATRNS_COD_ITEM, ATRNS_DOCUMENTO, ATRNS_NUM_DOCUM, ATRNS_LOCALIZACAO, ATRNS_LOTE, ATRNS_DATA, ATRNS_HORA, "
        "ATRNS_MATRICULA, ATRNS_QTD_ESTOQUE, ATRNS_SINAL, ATRNS_APLICACAO FROM ADMATRNS"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text(0), Arroz.leftJustified(16));
    EXPECT_EQ(rs.text(1), QStringLiteral("SAI  "));
    EXPECT_EQ(rs.text(2), QStringLiteral("0000000001"));
    EXPECT_EQ(rs.text(3), QStringLiteral("A-01-01   "));
    EXPECT_EQ(rs.text(4), QStringLiteral("L2024-0117     "));
    const QString data = rs.text(5);
    // The first six characters of the stored hour are hhmmss. The rest must be "00-0", the same
    // shape as the hours lancamento writes.
    const QString hora = rs.text(6).left(6);
    EXPECT_EQ(data.left(4), QString::number(ano));
    EXPECT_EQ(rs.text(6), hora + QStringLiteral("00-0"));
    EXPECT_EQ(rs.text(7), QStringLiteral("DEMO           "));
    // A posted exit stores a negative quantity together with sign '-'. An exit of 12 becomes
    // -12.000.
    EXPECT_EQ(Decimal::deValor(rs.value(8)).textoSQL(3), QStringLiteral("-12.000"));
    EXPECT_EQ(rs.text(9), QStringLiteral("-"));
    EXPECT_EQ(rs.text(10), QStringLiteral("SAI-EXPEDICAO  "));
    // The observation goes to its own table under the movement's key, as line "01", padded to 55
    // characters.
    const dao::Recordset ob = banco().openRecordset(QStringLiteral(
        "SELECT ATROB_COD_ITEM, ATROB_DOCUMENTO, ATROB_NUM_DOCUM, ATROB_LOCALIZACAO, ATROB_LOTE, ATROB_LINHA, "
        "ATROB_OBSERVACAO FROM ADMATROB"));
    ASSERT_EQ(ob.recordCount(), 1);
    EXPECT_EQ(QStringList({ob.text(0), ob.text(1), ob.text(2), ob.text(3), ob.text(4), ob.text(5)}),
              (QStringList{Arroz.leftJustified(16), "SAI  ", "0000000001", "A-01-01   ", "L2024-0117     ", "01"}));
    EXPECT_EQ(ob.text(6), QStringLiteral("AMOSTRA PARA O CLIENTE").leftJustified(55));
    // The lot's stock falls by the quantity: 4800 - 12 = 4788.
    EXPECT_EQ(saldo(Arroz, "A-01-01", "L2024-0117"), QStringLiteral("4788.000"));
    EXPECT_EQ(test::travas(banco()), QStringList());

    // The card's last row is the movement, with its running balance.
    EXPECT_EQ(foco(), ui().txtCodigoItem);
    ASSERT_TRUE(grade().isVisible());
    // The date is shown dd/mm/yyyy from the stored yyyyMMdd and the hour as hh:mm:ss. The running
    // balance is -12,000 because the card starts from the journal's opening balance of 0 and not
    // from the lot's 4800.
    EXPECT_EQ(linha(grade().rows() - 1),
              QStringLiteral("SAI|0000000001|A-01-01|L2024-0117|%1/%2/%3|%4:%5:%6|DEMO|-12,000|-12,000")
                  .arg(data.mid(6, 2), data.mid(4, 2), data.left(4), hora.left(2), hora.mid(2, 2), hora.mid(4, 2)));
    // After a posting Confirma is disabled again, while Limpar and Anterior stay enabled.
    EXPECT_FALSE(ui().cmdIncluir->isEnabled());
    EXPECT_TRUE(ui().cmdLimpar->isEnabled());
    EXPECT_TRUE(ui().cmdAnterior->isEnabled());
    EXPECT_EQ(fins, 0);

    // The same number again is refused by the number check.
    confirma(ui().txtCodigoItem, Arroz);
    confirma(ui().txtDocumento, QStringLiteral("SAI"));
    confirma(ui().txtNúmero, QStringLiteral("1"));
    // The journal now holds SAI 0000000001 for this item, so the number check refuses the same
    // number. The focus stays on the number.
    EXPECT_EQ(msgs.texts(), QStringList{estoque::TextoNumeroCadastrado});
    EXPECT_EQ(foco(), ui().txtNúmero);
}

// --- the stock card -------------------------------------------------------------------------

TEST_F(MovimentoManualTeste, TheCardCarriesTheEarlierYearsAndRunsTheBalance)
{
    // Two rows fall in earlier years, so the opening balance sums them: 100 + (-30) = 70.
    lancamento(Feijao, "ENT", "1", dia(ano - 2, "0301"), "100000000-0", "100");
    lancamento(Feijao, "SAI", "1", dia(ano - 1, "1231"), "235959000-0", "-30");
    lancamento(Feijao, "ENT", "2", dia(ano, "0101"), "080000000-0", "5.5", "A-01-02", "LT1");
    // This row is inserted after the 08:00 row but has an earlier hour on the same day. The card
    // lists it first, so rows are ordered by date and hour and not by insertion.
    lancamento(Feijao, "TRS", "7", dia(ano, "0101"), "070000000-0", "-2");   // earlier the same day
    // A row of another item must not reach this item's card or opening balance.
    lancamento(Arroz, "ENT", "1", dia(ano, "0101"), "070000000-0", "999");   // another item
    // The stock snapshot is taken again after the test writes its own journal rows.
    inicio = test::fotografaEstoque(banco());
    abre();
    confirma(ui().txtCodigoItem, Feijao);
    EXPECT_EQ(ui().lblSaldoInicial->text(), QStringLiteral("70,000"));
    EXPECT_EQ(grade().cols(), estoque::ColunasFicha);
    EXPECT_EQ(grade().fixedRows(), 1);
    EXPECT_EQ(grade().fixedCols(), 0);
    EXPECT_EQ(linha(0), QStringLiteral("Doc.|Número|Localização|Lote|Data|Hora|Matr.|Quantidade|Saldo"));
    ASSERT_EQ(grade().rows(), 3);
    const QString d = QStringLiteral("01/01/") + QString::number(ano);
    // Running balance: 70 - 2 = 68, then 68 + 5.5 = 73.5. The card also lists another location and
    // lot of the same item.
    EXPECT_EQ(linha(1), QStringLiteral("TRS|0000000007|A-01-01||%1|07:00:00|OUTRO|-2,000|68,000").arg(d));
    EXPECT_EQ(linha(2), QStringLiteral("ENT|0000000002|A-01-02|LT1|%1|08:00:00|OUTRO|5,500|73,500").arg(d));
    EXPECT_EQ(grade().cellAlignment(1, estoque::ficha::Quantidade), 7);
    EXPECT_EQ(grade().cellAlignment(1, estoque::ficha::Data), 4);

    // Rows only before this year: the opening balance and one empty row; never moved: "0,000".
    foca(ui().txtCodigoItem);
    // Only this year's rows are deleted. The opening balance stays 70, and the card shows the
    // titles and one empty row.
    banco().execute(QStringLiteral("DELETE FROM ADMATRNS WHERE ATRNS_DATA >= '%1'").arg(dia(ano, "0101")));
    inicio = test::fotografaEstoque(banco());
    confirma(ui().txtCodigoItem, Feijao);
    EXPECT_EQ(ui().lblSaldoInicial->text(), QStringLiteral("70,000"));
    ASSERT_EQ(grade().rows(), 2);
    EXPECT_EQ(linha(1), QStringLiteral("||||||||"));
    foca(ui().txtCodigoItem);
    // An item with no journal row at all shows 0,000 and the same two rows, and no box appears.
    confirma(ui().txtCodigoItem, Sabao);
    EXPECT_EQ(ui().lblSaldoInicial->text(), QStringLiteral("0,000"));
    EXPECT_EQ(grade().rows(), 2);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(MovimentoManualTeste, AFullCardKeepsTheRowsLoaded)
{
    // Four entries of 1 each are made on the same day, with hours increasing by i.
    for (int i = 1; i <= 4; ++i)
        lancamento(Feijao, "ENT", QByteArray::number(i).constData(), dia(ano, "0201"),
                   QStringLiteral("0%1000000-0").arg(i).toLatin1().constData(), "1");
    inicio = test::fotografaEstoque(banco());
    abre();
    {
        // The grid is limited to the titles plus two data rows while the item is confirmed. The
        // limit lasts only for this block.
        test::CapacidadeGrade capacidade(3 * estoque::ColunasFicha);   // the titles and two rows
        confirma(ui().txtCodigoItem, Feijao);
    }
    // Reaching the capacity shows its box once. The rows already loaded stay: 0 + 1 + 1 gives
    // 2,000 on the second data row, and the focus still moves on to the document.
    EXPECT_EQ(msgs.texts(), QStringList{TextoCapacidadeConsulta});
    ASSERT_EQ(grade().rows(), 3);
    EXPECT_EQ(grade().textMatrix(2, estoque::ficha::Saldo), QStringLiteral("2,000"));
    EXPECT_TRUE(grade().isVisible());
    EXPECT_EQ(foco(), ui().txtDocumento);
    EXPECT_EQ(fins, 0);
}

// --- field checks ---------------------------------------------------------------------------

TEST_F(MovimentoManualTeste, DocumentChecks)
{
    // Two extra documents are added with signs '*' and ' '. Neither is accepted, because only an
    // entry '+' or exit '-' sign passes.
    test::MontaEstoque(banco(), tdb->serverKind())
        .documento(QStringLiteral("EST"), QStringLiteral("ESTORNO"), QStringLiteral("*"))
        .documento(QStringLiteral("NEU"), QStringLiteral("NEUTRO"), QStringLiteral(" "));
    abre();
    confirma(ui().txtCodigoItem, Arroz);
    const char *naoCadastrado = "Código de Documento não cadastrado ou inválido, verifique e corrija.";
    struct Caso {
        const char *documento;
        // A null message marks the document as accepted. The sign column gives what sinal() must
        // return afterwards, empty for every refusal.
        const char *mensagem;   // nullptr: accepted
        const char *sinal;
    };
    const std::vector<Caso> casos = {
        {"  ", "Código de Documento inválido, não pode estar em branco.", ""},
        {"XYZ", naoCadastrado, ""},
        {"ATD-", naoCadastrado, ""},   // not offered to manual movements
        {"INV", naoCadastrado, ""},    // statistical
        {"NEU", naoCadastrado, ""},    // no sign
        {"EST", naoCadastrado, ""},    // neither entry nor exit
        {"ENT", nullptr, "+"},
        {"SAI", nullptr, "-"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.documento);
        msgs.clear();
        confirma(ui().txtDocumento, QString::fromLatin1(c.documento));
        EXPECT_EQ(janela->sinal(), QString::fromLatin1(c.sinal));
        if (c.mensagem) {
            EXPECT_EQ(msgs.texts(), QStringList{QString::fromUtf8(c.mensagem)});
            // Document refusals are shown as warning boxes.
            EXPECT_EQ(msgs.shown.value(0).tipo, TipoCaixa::Aviso);
            EXPECT_EQ(foco(), ui().txtDocumento);
        } else {
            EXPECT_TRUE(msgs.shown.isEmpty());
            EXPECT_EQ(foco(), ui().txtNúmero);
            // After an acceptance the focus is put back on the document, so the next case's Enter
            // runs the document check again.
            foca(ui().txtDocumento);
        }
    }
}

TEST_F(MovimentoManualTeste, NumberChecks)
{
    // The existing SAI 5 row is at another location and lot. The number is still refused, so
    // uniqueness is checked by item, document and number only.
    lancamento(Arroz, "SAI", "5", dia(ano, "0105"), "100000000-0", "-1", "A-09-01", "L2023-1120");
    inicio = test::fotografaEstoque(banco());
    abre();
    confirma(ui().txtCodigoItem, Arroz);
    confirma(ui().txtDocumento, QStringLiteral("SAI"));
    const char *numerico = "Número inválido, deverá ser numerico.";
    struct Caso {
        const char *numero;
        const char *mensagem;   // nullptr: accepted
        const char *campo;      // the field afterwards
    };
    // The field text after each case shows when padding happens. Blanks and non-digit texts stay
    // as typed. "0" becomes ten zeros before it is refused. " 7 " is trimmed and padded to
    // "0000000007".
    const std::vector<Caso> casos = {
        {"   ", "Número inválido, não pode estar em branco.", "   "},
        {"0", "Número inválido, deverá ser numerico e maior de zero.", "0000000000"},
        {"0000000000", "Número inválido, deverá ser numerico e maior de zero.", "0000000000"},
        {"ABC", numerico, "ABC"},
        {"-5", numerico, "-5"},
        {"1.5", numerico, "1.5"},
        {"1,5", numerico, "1,5"},
        {"+5", numerico, "+5"},
        {"5", "Número de Documento já cadastrado, verifique e corrija.", "0000000005"},
        {" 7 ", nullptr, "0000000007"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.numero);
        msgs.clear();
        foca(ui().txtNúmero);
        confirma(ui().txtNúmero, QString::fromLatin1(c.numero));
        EXPECT_EQ(ui().txtNúmero->text(), QString::fromLatin1(c.campo));
        if (c.mensagem) {
            EXPECT_EQ(msgs.texts(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_EQ(foco(), ui().txtNúmero);
        } else {
            EXPECT_TRUE(msgs.shown.isEmpty());
            EXPECT_EQ(foco(), ui().txtLocalização);
        }
    }
    // The same number for another document or another item.
    msgs.clear();
    // The same number 5 passes under the ENT document and under another item, which confirms the
    // three-part key.
    confirma(ui().txtDocumento, QStringLiteral("ENT"));
    confirma(ui().txtNúmero, QStringLiteral("5"));
    EXPECT_EQ(foco(), ui().txtLocalização);
    foca(ui().txtCodigoItem);
    confirma(ui().txtCodigoItem, Feijao);
    confirma(ui().txtDocumento, QStringLiteral("SAI"));
    confirma(ui().txtNúmero, QStringLiteral("5"));
    EXPECT_EQ(foco(), ui().txtLocalização);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(MovimentoManualTeste, LocationAndLotChecks)
{
    // This location is created with "99" as its second argument. It is refused with the same text
    // as a code that does not exist.
    test::MontaEstoque(banco(), tdb->serverKind()).local(QStringLiteral("Z-01"), QStringLiteral("99"));
    // A stock row at zero is treated like no row: SemEstoque is shown and the lot stock reads 0.
    estoque(Feijao, "A-01-01", "ZERO", "0");
    lancamento(Feijao, "SAI", "3", dia(ano, "0105"), "100000000-0", "-1", "A-01-02", "");
    inicio = test::fotografaEstoque(banco());
    abre();
    confirma(ui().txtCodigoItem, Feijao);

    // The lot before any document.
    confirma(ui().txtLote, QStringLiteral("X"));
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Código de Documento inválido, verifique e corrija.")});
    EXPECT_EQ(foco(), ui().txtDocumento);

    confirma(ui().txtDocumento, QStringLiteral("SAI"));
    confirma(ui().txtNúmero, QStringLiteral("3"));
    // Number 3 is already used by this item with SAI, at location A-01-02, so the focus stays on
    // the number.
    EXPECT_EQ(foco(), ui().txtNúmero);   // used by the item and document
    confirma(ui().txtNúmero, QStringLiteral("4"));
    const char *local = "Localização não cadastrada ou não pertence a depositante. Verifique e corrija";
    for (const auto &[codigo, mensagem] : std::vector<std::pair<const char *, const char *>>{
             {" ", "Código de Localização inválido, não pode estar em branco."}, {"NAOHA", local}, {"Z-01", local}}) {
        SCOPED_TRACE(codigo);
        msgs.clear();
        confirma(ui().txtLocalização, QString::fromLatin1(codigo));
        EXPECT_EQ(msgs.texts(), QStringList{QString::fromUtf8(mensagem)});
        EXPECT_EQ(foco(), ui().txtLocalização);
    }
    struct Caso {
        const char *local;
        const char *lote;
        QString mensagem;   // empty: accepted
        const char *estoque;
    };
    // "a-01-03" is typed in lower case and still accepted with 150 in stock. A blank lot is a
    // valid lot, and after acceptance the lot field holds 15 spaces.
    const std::vector<Caso> casos = {
        {"A-01-01", "SEMLOTE", SemEstoque, "0"},
        {"A-01-01", "ZERO", SemEstoque, "0"},   // a row at zero is no stock
        {"a-01-03", "", {}, "150"},              // the blank lot is a lot
        {"EXP-01", "  ", {}, "48"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.local) + "/" + c.lote);
        msgs.clear();
        foca(ui().txtLocalização);
        confirma(ui().txtLocalização, QString::fromLatin1(c.local));
        confirma(ui().txtLote, QString::fromLatin1(c.lote));
        // On refusal the lot stock reads 0, because the expected value is the case's "0".
        EXPECT_EQ(janela->estoqueLote(), Decimal(QString::fromLatin1(c.estoque).toInt()));
        if (c.mensagem.isEmpty()) {
            EXPECT_TRUE(msgs.shown.isEmpty());
            EXPECT_EQ(ui().txtLote->text(), QString(15, QLatin1Char(' ')));
            EXPECT_EQ(foco(), ui().txtQuantidade);
        } else {
            EXPECT_EQ(msgs.texts(), QStringList{c.mensagem});
            EXPECT_EQ(foco(), ui().txtLote);
        }
    }
    // The full key of a journal row already written.
    msgs.clear();
    foca(ui().txtNúmero);
    // Number 4 was accepted earlier. The journal row written now has the same item, document,
    // number, location and blank lot. The lot's Enter checks that full key and refuses the
    // movement even though the number field passed before.
    banco().execute(QStringLiteral("DELETE FROM ADMATRNS"));
    lancamento(Feijao, "SAI", "4", dia(ano, "0105"), "100000000-0", "0", "EXP-01", "");
    inicio = test::fotografaEstoque(banco());
    confirma(ui().txtLote, QString());
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Lançamento já cadastrado, verifique e corrija.")});
    // This removes the zero row this test created and takes the snapshot again.
    banco().execute(QStringLiteral("DELETE FROM ADMAESTQ WHERE AESTQ_LOTE = 'ZERO           '"));
    inicio = test::fotografaEstoque(banco());
}

TEST_F(MovimentoManualTeste, QuantityAgainstTheStockAndThePackage)
{
    estoque(Sabao, "A-01-01", "S1", "100");
    // Deleting the sales row leaves EL-LIQUIDIF with no package quantity. The last part of the
    // test uses that state.
    banco().execute(QStringLiteral("DELETE FROM VNDAVITM WHERE AVITM_COD_ITEM = 'EL-LIQUIDIF     '"));
    inicio = test::fotografaEstoque(banco());
    abre();
    confirma(ui().txtCodigoItem, Sabao);
    // A package of 12 is the basis of every case below. For example, 24 is a multiple of 12, 30 is
    // not, and 5 is below 12.
    ASSERT_EQ(janela->embalagem(), Decimal(12));
    confirma(ui().txtDocumento, QStringLiteral("SAI"));
    confirma(ui().txtNúmero, QStringLiteral("1"));
    confirma(ui().txtLocalização, QStringLiteral("A-01-01"));
    confirma(ui().txtLote, QStringLiteral("S1"));
    const QString multipla = QStringLiteral("Quantidade informada para movimentação não é multipla a da embalagem.\n\rDeseja prosseguir?");
    const QString menor = QStringLiteral("Quantidade informada para movimentação é menor a da embalagem.\n\rDeseja prosseguir?");
    const QString invalida = QStringLiteral("Quantidade inválida, verifique e corrija");
    struct Caso {
        const char *texto;
        QString mensagem;   // empty: none
        Resposta resposta;
        bool aceita;
        const char *mostrado;
    };
    // Each case is one Enter with one queued answer. "Sim" accepts the questioned quantity and
    // "Nao" keeps the focus on it. "23,6" is compared as typed, so it is not a multiple, then
    // shown rounded to 24. "100,4" is above the stock of 100, so it is refused, although its
    // rounded display of 100 would fit.
    const std::vector<Caso> casos = {
        {"24", {}, Resposta::Nao, true, "24"},
        {"30", multipla, Resposta::Sim, true, "30"},
        {"30", multipla, Resposta::Nao, false, "30"},
        {"5", menor, Resposta::Sim, true, "5"},
        {"5", menor, Resposta::Nao, false, "5"},
        {"23,6", multipla, Resposta::Sim, true, "24"},   // checked as typed, then the rounded whole
        {"0", invalida, Resposta::Nao, false, "0"},
        {"abc", invalida, Resposta::Nao, false, "abc"},
        {"100,4", Excede, Resposta::Nao, false, "100"},   // above the stock: refused, rewritten
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.texto) + (c.resposta == Resposta::Sim ? " Sim" : " Nao"));
        msgs.clear();
        // Exactly one answer is queued. Cases that ask nothing leave it unused, and clear() drops
        // it before the next case.
        msgs.answers = {c.resposta};
        foca(ui().txtQuantidade);
        // Coming back to the quantity leaves Confirma disabled until the quantity passes again,
        // even right after a case that enabled it.
        EXPECT_FALSE(ui().cmdIncluir->isEnabled());
        confirma(ui().txtQuantidade, QString::fromLatin1(c.texto));
        if (c.mensagem.isEmpty()) {
            EXPECT_TRUE(msgs.shown.isEmpty());
        } else {
            EXPECT_EQ(msgs.texts(), QStringList{c.mensagem});
        }
        EXPECT_EQ(ui().txtQuantidade->text(), QString::fromLatin1(c.mostrado));
        EXPECT_EQ(ui().cmdIncluir->isEnabled(), c.aceita);
        EXPECT_EQ(foco(), c.aceita ? static_cast<QWidget *>(ui().txtAplicacao) : ui().txtQuantidade);
    }
    // The boxes are cleared in every case, so only the last case's refusal remains. It is a simple
    // box, not a question.
    EXPECT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown.value(0).tipo, TipoCaixa::Simples);

    // An item without its sales row has one unit per package.
    foca(ui().txtCodigoItem);
    confirma(ui().txtCodigoItem, QStringLiteral("EL-LIQUIDIF"));
    // With no package quantity the window uses 1, and the description label says so.
    EXPECT_EQ(janela->embalagem(), Decimal(1));
    EXPECT_TRUE(ui().lblDescProduto->text().endsWith(QStringLiteral("Qtd. na Embalagem: 1")));
}

TEST_F(MovimentoManualTeste, ApplicationPermissionAndClosingDate)
{
    abre();
    confirma(ui().txtCodigoItem, Arroz);
    confirma(ui().txtDocumento, QStringLiteral("SAI"));
    const char *semPermissao = "Aplicação não cadastrada ou sem permissão. Verifique e corrija";
    msgs.clear();
    // A blank code, an unknown code and an entry-only application under an exit all stop the focus
    // in the application field. The last two share one text.
    for (const auto &[codigo, mensagem] : std::vector<std::pair<const char *, const char *>>{
             {"  ", "Aplicação inválida, Aplicação não pode ser brancos"},
             {"NAOHA", semPermissao},
             {"ENT-RECEBIMENT", semPermissao}}) {
        SCOPED_TRACE(codigo);
        msgs.clear();
        foca(ui().txtAplicacao);
        confirma(ui().txtAplicacao, QString::fromLatin1(codigo));
        EXPECT_EQ(msgs.texts(), QStringList{QString::fromUtf8(mensagem)});
        EXPECT_EQ(foco(), ui().txtAplicacao);
    }
    // The entry-only application for an entry.
    msgs.clear();
    // The document becomes ENT, so the entry-only application is now accepted and its name is
    // shown.
    confirma(ui().txtDocumento, QStringLiteral("ENT"));
    foca(ui().txtAplicacao);
    confirma(ui().txtAplicacao, QStringLiteral("ENT-RECEBIMENT"));
    EXPECT_TRUE(msgs.shown.isEmpty());
    EXPECT_EQ(ui().lblNomeAplicacao->text(), QStringLiteral("RECEBIMENTO"));
    EXPECT_EQ(foco(), ui().txtDescrição);

    // Closing dates of the application that permits both.
    const QDate hoje = DataHoraServidor().date();
    const QString amanha = hoje.addDays(1).toString(QStringLiteral("yyyyMMdd"));
    const QString dataHoje = hoje.toString(QStringLiteral("yyyyMMdd"));
    const QString ontem = hoje.addDays(-1).toString(QStringLiteral("yyyyMMdd"));
    // This builds the expected refusal from a yyyyMMdd date. For example, "20250310" gives "...
    // encerramento 10/03/2025. Verifique e corrija".
    const auto encerrada = [](const QString &d) {
        return QStringLiteral("Aplicação já encerrada para esta data, data de encerramento ") + d.mid(6, 2)
               + QLatin1Char('/') + d.mid(4, 2) + QLatin1Char('/') + d.left(4) + QStringLiteral(". Verifique e corrija");
    };
    struct Caso {
        QString data;
        QString mensagem;   // empty: accepted
    };
    // A closing date of tomorrow is still open. Today and yesterday are closed. "00000000" gets
    // its own text, with no date.
    const std::vector<Caso> casos = {
        {amanha, {}},
        {dataHoje, encerrada(dataHoje)},
        {ontem, encerrada(ontem)},
        {QStringLiteral("00000000"), QStringLiteral("Aplicação já encerrada, mas sem data. Verifique e corrija")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.data.toStdString());
        // Only this application's closing date changes between cases, so each Enter runs the same
        // check against a new date.
        banco().execute(QStringLiteral("UPDATE GRLAAPLC SET AAPLC_DATA_ENC = %1 WHERE AAPLC_CODIGO = 'AJU-INVENT2023 '")
                            .arg(TextoSQL(c.data, 8)));
        msgs.clear();
        foca(ui().txtAplicacao);
        confirma(ui().txtAplicacao, QStringLiteral("AJU-INVENT2023"));
        if (c.mensagem.isEmpty()) {
            EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(foco(), ui().txtDescrição);
        } else {
            EXPECT_EQ(msgs.texts(), QStringList{c.mensagem});
            EXPECT_EQ(foco(), ui().txtAplicacao);
        }
    }
}

// A refusal keeps the focus where the user is. When it names no field, only a field whose text
// the window checks (a code) has its text selected, so that the next key replaces it; the
// observation the user was typing keeps its text and the next key is added to it. A code refused
// by its own check is still selected whole.
TEST_F(MovimentoManualTeste, ARefusalSelectsOnlyARefusedCodeNeverTheObservationBeingTyped)
{
    abre();
    confirma(ui().txtCodigoItem, Arroz);
    confirma(ui().txtDocumento, QStringLiteral("SAI"));
    confirma(ui().txtNúmero, QStringLiteral("1"));
    confirma(ui().txtLocalização, QStringLiteral("A-01-01"));
    confirma(ui().txtLote, QStringLiteral("L2024-0117"));
    confirma(ui().txtQuantidade, QStringLiteral("12"));
    confirma(ui().txtAplicacao, QStringLiteral("SAI-EXPEDICAO"));
    ASSERT_EQ(foco(), ui().txtDescrição);
    ASSERT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
    const QString semCampo = QStringLiteral("Recusa que não nomeia campo.");
    struct Caso {
        const char *nome;
        QLineEdit *campo;
        QString digitado;                   // typed into the field, the focus left there
        std::function<void()> recusa;       // the refusal, with its one box
        QString tecla;                      // the key typed after it
        QString depois;                     // the field's text then
    };
    const Caso casos[] = {
        {"the observation, a refusal naming no field", ui().txtDescrição, QStringLiteral("AMOSTRA PARA O CLIENT"),
         [&] { janela->falha(semCampo); }, QStringLiteral("E"), QStringLiteral("AMOSTRA PARA O CLIENTE")},
        {"the item's code, a refusal naming no field", ui().txtCodigoItem, QStringLiteral("AD-ARROZ"),
         [&] { janela->falha(semCampo); }, QStringLiteral("L"), QStringLiteral("L")},
        {"the item's code, refused by its check", ui().txtCodigoItem, QStringLiteral("NAOHA"), [] { enter(); },
         QStringLiteral("L"), QStringLiteral("L")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        msgs.clear();
        foca(c.campo);
        c.campo->clear();
        QTest::keyClicks(c.campo, c.digitado);
        c.recusa();
        ASSERT_EQ(msgs.shown.size(), 1);
        ASSERT_EQ(foco(), c.campo);
        QTest::keyClicks(c.campo, c.tecla);
        EXPECT_EQ(c.campo->text(), c.depois);
    }
    EXPECT_EQ(fins, 0);
}

// The closing day itself is open at midnight exactly. The application is closed from the next
// second, and the day before the closing date stays open through 23:59:59.
TEST(AplicacaoEncerradaEm, FromTheClosingDaysMidnightOn)
{
    const QDateTime meiaNoite(QDate(2025, 3, 10), QTime(0, 0, 0));
    EXPECT_FALSE(estoque::AplicacaoEncerradaEm(QStringLiteral("20250310"), meiaNoite));
    EXPECT_TRUE(estoque::AplicacaoEncerradaEm(QStringLiteral("20250310"), meiaNoite.addSecs(1)));
    EXPECT_FALSE(estoque::AplicacaoEncerradaEm(QStringLiteral("20250311"), meiaNoite.addSecs(86399)));
}

// --- postings -------------------------------------------------------------------------------

TEST_F(MovimentoManualTeste, ExitsAgainstTheExactStock)
{
    // A lot with a fractional stock of 2.6 tests the posting's exact comparison. The second row is
    // an exact package of 24.
    estoque(Sabao, "A-01-01", "F1", "2.6");
    estoque(Sabao, "A-01-02", "W1", "24");
    inicio = test::fotografaEstoque(banco());
    abre();
    // 2.6 shows as 3: an exit of 3 passes the field but not the posting.
    msgs.answers = {Resposta::Sim, Resposta::Sim};
    preenche(Sabao, "SAI", "1", "A-01-01", "F1", "3", "SAI-EXPEDICAO");
    EXPECT_EQ(janela->estoqueLote(), Decimal(3));
    ASSERT_EQ(foco(), ui().cmdIncluir);
    enter();
    // The posting compares 3 with the exact 2.6 and refuses it. Nothing reaches the journal or the
    // observation table, no lock remains, and the focus returns to the item.
    EXPECT_EQ(msgs.texts().last(), Excede);
    EXPECT_EQ(conta("ADMATRNS"), 0);
    EXPECT_EQ(conta("ADMATROB"), 0);
    EXPECT_EQ(test::travas(banco()), QStringList());
    EXPECT_EQ(foco(), ui().txtCodigoItem);

    // 2 leaves 0.6.
    msgs.clear();
    msgs.answers = {Resposta::Sim, Resposta::Sim};
    preenche(Sabao, "SAI", "1", "A-01-01", "F1", "2", "SAI-EXPEDICAO");
    enter();
    // An exit of 2 from 2.6 leaves 0.6, and the stock row stays.
    EXPECT_EQ(saldo(Sabao, "A-01-01", "F1"), QStringLiteral("0.600"));

    // The whole row deletes it.
    msgs.clear();
    // Twenty-four is a multiple of 12, so no question is asked.
    preenche(Sabao, "SAI", "2", "A-01-02", "W1", "24", "SAI-EXPEDICAO");
    enter();
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
    // An exit of the row's whole quantity deletes the stock row, so saldo() finds nothing.
    EXPECT_EQ(saldo(Sabao, "A-01-02", "W1"), QString());
    EXPECT_EQ(conta("ADMATRNS"), 2);
    // Both postings wrote an observation row, though each observation was empty.
    EXPECT_EQ(conta("ADMATROB"), 2);
    // Fields 7 onward are the quantity and the running balance. The card runs -2 then -24, giving
    // -26.
    EXPECT_EQ(linha(grade().rows() - 1).section(QLatin1Char('|'), 7), QStringLiteral("-24,000|-26,000"));
}

TEST_F(MovimentoManualTeste, EntriesCreateARowDatedTodayOrAddToOne)
{
    abre();
    preenche(Feijao, "ENT", "1", "A-01-01", "N1", "20", "ENT-RECEBIMENT", "DEVOLUCAO");
    enter();
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(saldo(Feijao, "A-01-01", "N1"), QStringLiteral("20.000"));
    // A new stock row from an entry is dated with the server's current date.
    EXPECT_EQ(dataEntrada(Feijao, "A-01-01", "N1"), DataHoraServidor().date().toString(QStringLiteral("yyyyMMdd")));
    const dao::Recordset rs = banco().openRecordset(
        QStringLiteral("SELECT ATRNS_QTD_ESTOQUE, ATRNS_SINAL, ATRNS_APLICACAO FROM ADMATRNS"));
    EXPECT_EQ(Decimal::deValor(rs.value(0)).textoSQL(3), QStringLiteral("20.000"));
    EXPECT_EQ(rs.text(1), QStringLiteral("+"));
    EXPECT_EQ(rs.text(2), QStringLiteral("ENT-RECEBIMENT "));

    // Into the demo row with the blank lot: added, its date kept.
    preenche(Feijao, "ENT", "2", "A-01-02", "", "10", "ENT-RECEBIMENT");
    enter();
    // The demo row is added to and not replaced: 600 + 10 = 610. Its entry date of 20240205 is
    // kept.
    EXPECT_EQ(saldo(Feijao, "A-01-02", ""), QStringLiteral("610.000"));
    EXPECT_EQ(dataEntrada(Feijao, "A-01-02", ""), QStringLiteral("20240205"));
    // The card's balance comes from the journal only, so it is 20 + 10 = 30 whatever the stock
    // rows hold.
    EXPECT_EQ(grade().textMatrix(grade().rows() - 1, estoque::ficha::Saldo), QStringLiteral("30,000"));
}

TEST_F(MovimentoManualTeste, BrowsingWrapsBothWays)
{
    // Zero-quantity entries give each of the three items a journal row without changing any
    // balance.
    lancamento(Arroz, "ENT", "1", dia(ano, "0105"), "100000000-0", "0");
    lancamento(Feijao, "ENT", "1", dia(ano, "0105"), "100000000-0", "0");
    lancamento(Sabao, "ENT", "1", dia(ano, "0105"), "100000000-0", "0");
    inicio = test::fotografaEstoque(banco());
    abre();
    // The click goes through the mouse as a user would. The item code that results is returned
    // trimmed.
    const auto clica = [&](QPushButton *b) {
        QTest::mouseClick(b, Qt::LeftButton);
        return ui().txtCodigoItem->text().trimmed();
    };
    // With no item loaded, Próximo goes to the first item. The browse also confirms the item: the
    // card shows, the label turns red and the focus moves to the document.
    EXPECT_EQ(clica(ui().cmdPróximo), Arroz);   // from nothing: the first
    EXPECT_EQ(foco(), ui().txtDocumento);
    EXPECT_EQ(ui().lblCodigoItem->palette().color(texto()), QColor(Qt::red));
    EXPECT_TRUE(grade().isVisible());
    EXPECT_EQ(clica(ui().cmdPróximo), Feijao);
    EXPECT_EQ(clica(ui().cmdPróximo), Sabao);
    EXPECT_EQ(clica(ui().cmdPróximo), Arroz);    // wraps to the first
    EXPECT_EQ(clica(ui().cmdAnterior), Sabao);   // wraps to the last
    EXPECT_EQ(clica(ui().cmdAnterior), Feijao);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(MovimentoManualTeste, ClearingKeepsOneUnitPerPackage)
{
    abre();
    // One "Sim" answers the package question for 30, which is not a multiple of 12.
    msgs.answers = {Resposta::Sim};
    preenche(Sabao, "ENT", "1", "A-01-01", "", "30", "ENT-RECEBIMENT");
    ASSERT_TRUE(ui().cmdIncluir->isEnabled());
    QTest::mouseClick(ui().cmdLimpar, Qt::LeftButton);
    for (QLineEdit *c : {ui().txtCodigoItem, ui().txtDocumento, ui().txtNúmero, ui().txtLocalização, ui().txtLote,
                         ui().txtQuantidade, ui().txtAplicacao, ui().txtDescrição})
        EXPECT_TRUE(c->text().isEmpty()) << c->objectName().toStdString();
    for (QLabel *l : {ui().lblDescProduto, ui().lblDescDocumento, ui().lblDescLocal, ui().lblNomeAplicacao})
        EXPECT_TRUE(l->text().isEmpty()) << l->objectName().toStdString();
    // Limpar resets the sign to empty and the package to 1, not only the visible fields.
    EXPECT_EQ(janela->sinal(), QString());
    EXPECT_EQ(janela->embalagem(), Decimal(1));
    EXPECT_FALSE(ui().cmdIncluir->isEnabled());
    EXPECT_EQ(foco(), ui().txtCodigoItem);
    EXPECT_NE(ui().lblCodigoItem->palette().color(texto()), QColor(Qt::red));

    // A quantity before any item: one unit per package, no division by zero.
    msgs.clear();
    foca(ui().txtQuantidade);
    // With no item loaded the package stays 1. Seven is then a multiple of the package and not
    // below it, so no question is asked.
    confirma(ui().txtQuantidade, QStringLiteral("7"));
    EXPECT_TRUE(msgs.shown.isEmpty());
    EXPECT_EQ(foco(), ui().txtAplicacao);
    EXPECT_EQ(fins, 0);
}

TEST_F(MovimentoManualTeste, TheReplayStopsAtTheFirstFailure)
{
    abre();
    preenche(Arroz, "SAI", "1", "A-01-01", "L2024-0117", "12", "SAI-EXPEDICAO");
    ASSERT_EQ(foco(), ui().cmdIncluir);
    // Another station uses the number meanwhile.
    lancamento(Arroz, "SAI", "1", dia(ano, "0105"), "100000000-0", "0", "A-01-02", "L2023-1120");
    inicio = test::fotografaEstoque(banco());
    enter();
    EXPECT_EQ(msgs.texts(), QStringList{estoque::TextoNumeroCadastrado});
    EXPECT_EQ(foco(), ui().txtNúmero);
    // The one row is the other station's, so this posting wrote nothing.
    EXPECT_EQ(conta("ADMATRNS"), 1);
    EXPECT_TRUE(ui().cmdFim->isEnabled());
    EXPECT_TRUE(ui().cmdAnterior->isEnabled());
}

// --- two stations and the posting's ends -----------------------------------------------------

TEST_F(MovimentoManualTeste, AnItemLockedByAnotherUserIsRefused)
{
    // A lock row of user OUTRO on this item makes the posting refuse before writing anything. The
    // other user's lock row is left in place.
    test::insereTrava(*tdb, banco(), "OUTRO", "AD-ARROZ5KG", "ZYMZQES");
    abre();
    preenche(Arroz, "SAI", "1", "A-01-01", "L2024-0117", "12", "SAI-EXPEDICAO");
    enter();
    EXPECT_EQ(msgs.texts(), QStringList{TextoItemBloqueado});
    EXPECT_EQ(test::travas(banco()), QStringList{QStringLiteral("OUTRO/ZYMZQES")});
    EXPECT_EQ(conta("ADMATRNS"), 0);
    EXPECT_EQ(conta("ADMATROB"), 0);
    EXPECT_EQ(saldo(Arroz, "A-01-01", "L2024-0117"), QStringLiteral("4800.000"));
    EXPECT_EQ(foco(), ui().txtCodigoItem);
    // The other user's lock is removed here, because the login clean-up only deletes this user's
    // locks.
    banco().execute(QStringLiteral("DELETE FROM GRLALOCK"));
}

TEST_F(MovimentoManualTeste, TheOtherStationPostingTheSameNumberAfterTheLockTest)
{
    abre();
    // A second connection acts as another station.
    outra = tdb->open();
    preenche(Arroz, "SAI", "1", "A-01-01", "L2024-0117", "12", "SAI-EXPEDICAO");
    estoque::ResultadoMovimento deles{};
    // The observer runs at each step of the posting. Only after the lock test does the other
    // station post the same item, document and number, at another lot with quantity 6.
    janela->observador = [&](PassoPostagem passo, const QString &) {
        if (passo != PassoPostagem::AposTesteBloqueio)
            return;
        const PostoEstoque b(*outra, QStringLiteral("01"), QStringLiteral("OUTRO"), tdb->serverKind());
        estoque::MovimentoManual m{QStringLiteral("01"), Arroz, QStringLiteral("SAI"), QStringLiteral("1"),
                                   QStringLiteral("A-01-02"), QStringLiteral("L2023-1120"), QStringLiteral("-"),
                                   Decimal(6), QStringLiteral("SAI-EXPEDICAO"), QString()};
        deles = estoque::PostaMovimento(b, m);
    };
    enter();
    // The other station's posting succeeds. This one then finds the number taken and is refused
    // with the number text.
    EXPECT_EQ(deles, estoque::ResultadoMovimento::Postado);
    EXPECT_EQ(msgs.texts(), QStringList{estoque::TextoNumeroCadastrado});
    const dao::Recordset rs = banco().openRecordset(QStringLiteral("SELECT ATRNS_MATRICULA, ATRNS_LOCALIZACAO FROM ADMATRNS"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text(0).trimmed(), QStringLiteral("OUTRO"));
    EXPECT_EQ(conta("ADMATROB"), 1);
    EXPECT_EQ(saldo(Arroz, "A-01-01", "L2024-0117"), QStringLiteral("4800.000"));
    // Only the other station's lot changes, losing its 6. The lot this station chose keeps 4800.
    EXPECT_EQ(saldo(Arroz, "A-01-02", "L2023-1120"), QStringLiteral("234.000"));
    EXPECT_EQ(test::travas(banco()), QStringList());
    EXPECT_EQ(fins, 0);
}

TEST_F(MovimentoManualTeste, TheOtherStationTakingTheStockAfterTheLockTest)
{
    struct Caso {
        const char *nome;
        QString sql;
        QString mensagem;
    };
    // The key covers the item and location, so every lot of the item at A-01-01 is affected,
    // including the one being posted.
    const QString chave = QStringLiteral(" WHERE AESTQ_COD_ITEM = 'AD-ARROZ5KG     ' AND AESTQ_LOCALIZACAO = 'A-01-01   '");
    // A deleted row, a zero and a negative stock give SemEstoque. A stock of 11.5, which is less
    // than the 12 being posted, gives Excede.
    const std::vector<Caso> casos = {
        {"deleted", QStringLiteral("DELETE FROM ADMAESTQ") + chave, SemEstoque},
        {"at zero", QStringLiteral("UPDATE ADMAESTQ SET AESTQ_QTD_ESTOQUE = 0") + chave, SemEstoque},
        {"below zero", QStringLiteral("UPDATE ADMAESTQ SET AESTQ_QTD_ESTOQUE = -3") + chave, SemEstoque},
        {"below the quantity", QStringLiteral("UPDATE ADMAESTQ SET AESTQ_QTD_ESTOQUE = 11.5") + chave, Excede},
    };
    abre();
    outra = tdb->open();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        msgs.clear();
        // Each case first puts the lot back at 4800, so every posting starts from stock that
        // passes the field checks.
        banco().execute(QStringLiteral("DELETE FROM ADMAESTQ") + chave);
        estoque(Arroz, "A-01-01", "L2024-0117", "4800");
        foca(ui().txtCodigoItem);
        preenche(Arroz, "SAI", "1", "A-01-01", "L2024-0117", "12", "SAI-EXPEDICAO");
        ASSERT_EQ(foco(), ui().cmdIncluir);
        // The lambda captures c by reference, so it is reset right after Enter. The next case and
        // the rest of the test must not run a previous case's statement.
        janela->observador = [&](PassoPostagem passo, const QString &) {
            if (passo == PassoPostagem::AposTesteBloqueio)
                outra->execute(c.sql);
        };
        enter();
        janela->observador = {};
        EXPECT_EQ(msgs.texts(), QStringList{c.mensagem});
        EXPECT_EQ(conta("ADMATRNS"), 0);
        EXPECT_EQ(conta("ADMATROB"), 0);
        EXPECT_EQ(test::travas(banco()), QStringList());
    }
    banco().execute(QStringLiteral("DELETE FROM ADMAESTQ") + chave);
    estoque(Arroz, "A-01-01", "L2024-0117", "4800");
}

TEST_F(MovimentoManualTeste, ALockedRecordRollsBackTheMovementReleasesAndWarns)
{
    // This station waits about two seconds for a held row: how long exactly, measured first. The
    // holder below lets go half of it after this station gives up, a margin that a sanitizer
    // build on a loaded machine still keeps.
    sessao().BancoDados = tdb->open(dao::Database::Options{2000});
    qint64 espera = 0;
    {
        test::OutraEstacaoSegurandoItem d(*tdb, Arroz);
        QElapsedTimer t;
        t.start();
        try {
            banco().execute(QStringLiteral("UPDATE ADMAESTQ SET AESTQ_QTD_ESTOQUE = AESTQ_QTD_ESTOQUE "
                                           "WHERE AESTQ_COD_ITEM = 'AD-ARROZ5KG     '"));
            FAIL() << "the held row was written";
        } catch (const dao::DaoError &e) {
            ASSERT_TRUE(e.isLocked()) << e.what();
        }
        espera = t.elapsed();
    }
    abre();
    preenche(Arroz, "SAI", "1", "A-01-01", "L2024-0117", "12", "SAI-EXPEDICAO", "NOTA");
    std::unique_ptr<test::OutraEstacaoSegurandoItem> detentor;
    janela->observador = [&](PassoPostagem passo, const QString &) {
        // Held for longer than this station waits, and let go before its release waits out.
        if (passo == PassoPostagem::AposLeituraOrigem && !detentor)
            detentor = std::make_unique<test::OutraEstacaoSegurandoItem>(*tdb, Arroz, int(espera * 3 / 2));
    };
    enter();
    // The holder is released before the checks, so the counts and balance are read without a held
    // row.
    detentor.reset();
    EXPECT_EQ(msgs.texts(), QStringList{TextoRegistroBloqueado});
    EXPECT_EQ(fins, 0);
    EXPECT_EQ(conta("ADMATRNS"), 0);
    EXPECT_EQ(conta("ADMATROB"), 0);
    EXPECT_EQ(saldo(Arroz, "A-01-01", "L2024-0117"), QStringLiteral("4800.000"));
    EXPECT_EQ(test::travas(banco()), QStringList());
    EXPECT_EQ(foco(), ui().txtCodigoItem);
    EXPECT_TRUE(ui().cmdLimpar->isEnabled());
}

TEST_F(MovimentoManualTeste, AFailedStatementInTheMovementCommitsNothingAndTheWindowGoesOn)
{
    abre();
    preenche(Arroz, "SAI", "1", "A-01-01", "L2024-0117", "12", "SAI-EXPEDICAO");
    janela->observador = [&](PassoPostagem passo, const QString &) {
        // A failure thrown just before the commit leaves nothing committed. The box joins the
        // window's text and the error text with a newline.
        if (passo == PassoPostagem::AntesConfirmacao)
            throw dao::DaoError(dao::ErrOdbcCallFailed, dao::ErrorKind::Other, QStringLiteral("disco cheio"));
    };
    enter();
    EXPECT_EQ(msgs.texts(), QStringList{TextoMovimentacaoNaoEfetuada + QStringLiteral("\ndisco cheio")});
    EXPECT_EQ(fins, 0);
    EXPECT_EQ(conta("ADMATRNS"), 0);
    EXPECT_EQ(conta("ADMATROB"), 0);
    EXPECT_EQ(saldo(Arroz, "A-01-01", "L2024-0117"), QStringLiteral("4800.000"));
    EXPECT_EQ(test::travas(banco()), QStringList());
    EXPECT_EQ(foco(), ui().txtCodigoItem);

    // The window goes on: the same movement posts.
    msgs.clear();
    // The observer is removed, so the second try posts normally and the lot falls to 4788.
    janela->observador = {};
    preenche(Arroz, "SAI", "1", "A-01-01", "L2024-0117", "12", "SAI-EXPEDICAO");
    enter();
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(saldo(Arroz, "A-01-01", "L2024-0117"), QStringLiteral("4788.000"));
}

// The server goes away in the middle of the posting, or as its release is sent, and stays away
// until the test lets it back: the posting's box is the one box (none when only the release met
// the loss: the posting stands, as any posting does), the window reads nothing more meanwhile, and
// once the server is back the next Enter in the item opens the connection again, the run's lock
// rows going first.
TEST_F(MovimentoManualTeste, AServerGoneInThePostingIsToldInOneBox)
{
    const dao::DaoError perda = test::ErroConexaoFechada();
    const struct {
        const char *nome;
        // The statement text where the loss begins. All later statements fail with the same
        // connection error until the hook is removed.
        const char *corte;   // the statement the server goes away at
        int caixas;
        const char *saldo;   // the lot's balance after it
    } casos[] = {
        {"in the movement", "INSERT INTO ADMATRNS", 1, "4800.000"},
        {"at the release", "DELETE FROM GRLALOCK", 0, "4788.000"},
    };
    abre();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // Both cases use number 1. The second can reuse it because the first posted nothing.
        preenche(Arroz, "SAI", "1", "A-01-01", "L2024-0117", "12", "SAI-EXPEDICAO");
        ASSERT_EQ(foco(), ui().cmdIncluir);
        test::ServidorForaDesde servidor(*tdb, banco(), QLatin1String(c.corte), perda);
        msgs.clear();
        enter();   // "&Confirma"
        ASSERT_TRUE(servidor.fora());
        ASSERT_EQ(msgs.shown.size(), c.caixas) << msgs.texts().join(QLatin1Char('|')).toStdString();
        if (c.caixas == 1) {
            EXPECT_TRUE(msgs.texts().front().contains(perda.descricao())) << msgs.texts().front().toStdString();
        }
        EXPECT_EQ(fins, 0);
        EXPECT_EQ(foco(), ui().txtCodigoItem);
        EXPECT_TRUE(ui().cmdLimpar->isEnabled());
        EXPECT_TRUE(ui().cmdFim->isEnabled());

        // The server is back: the item's Enter opens the connection again.
        banco().setStatementHook({});
        msgs.clear();
        confirma(ui().txtCodigoItem, Arroz);
        EXPECT_EQ(msgs.texts(), QStringList());
        EXPECT_EQ(foco(), ui().txtDocumento);
        EXPECT_EQ(saldo(Arroz, "A-01-01", "L2024-0117"), QString::fromLatin1(c.saldo));
        EXPECT_EQ(test::travas(banco()), QStringList());
    }
}

}   // namespace
