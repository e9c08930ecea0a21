// The alternative addresses of a partner, opened from the partner register on the demo
// database and driven by typing, Enter and clicks: the address number, the documents, the
// postal code and its sub-dialog, the writes, the delete guard of the orders, browsing, the grid,
// and the way back to the partner window.

#include "JanelaEmpresaTeste.h"
#include "ChamadorTeste.h"

#include "core/dialogs/frmGridAll.h"
#include "core/forms/Foco.h"
#include "masterdata/frmTabZQCep.h"
#include "masterdata/frmTabZQEnd.h"
#include "platform/Dao.h"

#include <QMdiSubWindow>

using namespace zq;
using zq::test::digita;
using zq::test::foca;
using zq::test::Parceiro;
using zq::test::PartnerRegister;

namespace {

// These are the values an emptied CNPJ and CPF field read back as, with 14 and 11 digits. The
// stored CNPJ column has 15 digits.
const QString Zeros14(14, QLatin1Char('0'));
const QString Zeros11(11, QLatin1Char('0'));

// Opens the address window over a looked-up partner, then reads back the stored SUPAENDR rows and
// the window's grid.
class AddressWindow : public PartnerRegister
{
protected:
    // The partner looked up in its register, then "   &Outros Endereços".
    void abreEnderecos(const QString &tipo, const QString &codigo)
    {
        abre();
        procura(tipo, codigo);
        // The addresses button must be enabled, which the partner tests show happens once an
        // existing partner is looked up.
        ASSERT_TRUE(ui().cmdOutrosEndereços->isEnabled());
        QTest::mouseClick(ui().cmdOutrosEndereços, Qt::LeftButton);
        // The address window is found among the visible MDI sub-windows by object name. A null
        // result stops the test before e() is used.
        enderecos = procuraJanela<frmTabZQEnd>(QStringLiteral("frmTabZQEnd"));
        ASSERT_NE(enderecos, nullptr);
        // Every test types into the number field straight away, so the focus must have reached it
        // before returning.
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == e().txtCodEnd; }));
    }
    template <class T>
    T *procuraJanela(const QString &nome)
    {
        for (QMdiSubWindow *s : area->subWindowList())
            if (s->widget() && s->widget()->objectName() == nome && s->isVisible())
                return qobject_cast<T *>(s->widget());
        return nullptr;
    }
    // Valid only after enderecos has been set by abreEnderecos or by the test that opens the
    // window itself.
    Ui::frmTabZQEnd &e() { return enderecos->ui; }
    // A new address of São Paulo that passes every check, typed over whatever the fields hold.
    void preencheEndereco(const QString &cnpj = QString(), const QString &cpf = QString())
    {
        e().txtCGC->defineValor(cnpj);
        e().txtCPF->defineValor(cpf);
        e().txtInscriçãoEstadual->clear();
        e().txtCEP->defineValor(QStringLiteral("01310100"));
        e().txtEndereço->setText(QStringLiteral("AV. PAULISTA"));
        e().txtNro->setText(QStringLiteral("900"));
        e().txtComplemento->setText(QStringLiteral("LOJA 1"));
        e().txtBairro->setText(QStringLiteral("BELA VISTA"));
        e().txtCidade->setText(QStringLiteral("SÃO PAULO"));
        e().txtEstado->setEditText(QStringLiteral("SP"));
        e().txtPais->setEditText(QStringLiteral("BR"));
    }
    // Sends the typed text to the address number field through tecla. The number's checks and its
    // look-up follow from that.
    void numero(const QString &n) { tecla(e().txtCodEnd, n); }
    // Builds one character per button for insert, change and delete, e.g. "I--" for an unknown
    // number and "-AE" for a stored one.
    QString mantem()
    {
        QString s;
        s += e().cmdIncluir->isEnabled() ? QLatin1Char('I') : QLatin1Char('-');
        s += e().cmdAlterar->isEnabled() ? QLatin1Char('A') : QLatin1Char('-');
        s += e().cmdExcluir->isEnabled() ? QLatin1Char('E') : QLatin1Char('-');
        return s;
    }
    // One stored address as "number|CGC_CPF|CGC|CPF|CEP|NRO", or "<none>".
    QString endereco(const QString &tipo, const QString &codigo, const QString &num)
    {
        const dao::Recordset rs = banco().openRecordset(
            QStringLiteral("SELECT AENDR_NUM_ENDER, AENDR_CGC_CPF, AENDR_CGC, AENDR_CPF, AENDR_CEP, AENDR_NRO FROM SUPAENDR "
                           "WHERE AENDR_TIPO_EMPR = '%1' AND AENDR_CODIGO = '%2' AND AENDR_NUM_ENDER = '%3'")
                .arg(tipo, codigo, num));
        if (rs.isEmpty())
            return QStringLiteral("<none>");
        // The postal code and street number are read as numbers, so leading zeros vanish:
        // "01310100" comes back as "1310100".
        return QStringList{rs.text(0), rs.text(1), rs.text(2), rs.text(3), QString::number(rs.value(4).toLongLong()),
                           QString::number(rs.value(5).toLongLong())}
            .join(QLatin1Char('|'));
    }
    // Collects the first column of every grid row from row 1 on. Row 0 holds the titles, as the
    // title checks read them from there.
    QStringList coluna0()
    {
        QStringList out;
        const Grade &g = *e().grdconsulta;
        for (int l = 1; l < g.rows(); ++l)
            out << g.textMatrix(l, 0);
        return out;
    }

    frmTabZQEnd *enderecos = nullptr;
};

TEST_F(AddressWindow, OpensOverThePartnerWithItsAddressesInTheGrid)
{
    abreEnderecos(QStringLiteral("C"), QStringLiteral("1"));
    // While the addresses are open, the partner window is disabled.
    EXPECT_FALSE(janela->isEnabled());
    EXPECT_TRUE(enderecos->windowTitle().startsWith(QStringLiteral("Endereços Alternativos - DEMO (ARMAZEM DEMO) - ")));
    EXPECT_EQ(e().lbltxtCódigo->text(), QStringLiteral("00001"));
    EXPECT_EQ(e().lbltxtRazaoSocial->text(), QStringLiteral("SUPERMERCADOS BOA COMPRA LTDA"));
    EXPECT_EQ(e().txtPais->currentText(), QStringLiteral("BR"));
    EXPECT_EQ(e().txtEstado->currentText(), QStringLiteral("SP"));
    EXPECT_EQ(mantem(), QStringLiteral("---"));
    const Grade &g = *e().grdconsulta;
    // The grid has 15 columns. The last three have zero width, and the twelve shown columns
    // together must be at least 12070 wide.
    EXPECT_EQ(g.cols(), 15);
    EXPECT_EQ(g.textMatrix(0, 1), QStringLiteral("Rua"));
    EXPECT_EQ(g.textMatrix(0, 11), QStringLiteral("Insc. Estadual"));
    // The main address 00 is listed ahead of the stored alternative address 01.
    EXPECT_EQ(coluna0(), (QStringList{QStringLiteral("00"), QStringLiteral("01")}));
    EXPECT_EQ(g.textMatrix(2, 5), QStringLiteral("NITERÓI"));
    EXPECT_EQ(g.textMatrix(2, 6), QStringLiteral("24020-072"));
    EXPECT_EQ(g.textMatrix(1, 9), QStringLiteral("39.027.715/0001-73"));
    for (int c = 12; c < 15; ++c)
        EXPECT_EQ(g.colWidth(c), 0);
    int soma = 0;
    for (int c = 0; c < 12; ++c)
        soma += g.colWidth(c);
    EXPECT_GE(soma, 12070);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
}

TEST_F(AddressWindow, AddressNumberChecksAndOneIsStoredBlankPadded)
{
    abreEnderecos(QStringLiteral("C"), QStringLiteral("1"));
    // Blank, all-blank and "00" numbers are each refused with their message, keep the focus, mark
    // the field as invalid and leave all three buttons off.
    const struct {
        const char *numero, *mensagem;
    } recusados[] = {{"", "Código não pode ser brancos, informe um código"},
                     {"  ", "Código não pode ser brancos, informe um código"},
                     {"00", "Endereço principal. Para novos endereços informe código diferente a 00"}};
    for (const auto &c : recusados) {
        SCOPED_TRACE(c.numero);
        msgs.clear();
        numero(QString::fromLatin1(c.numero));
        EXPECT_EQ(msgs.texts(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(foco(), e().txtCodEnd);
        EXPECT_TRUE(enderecos->invalido(e().txtCodEnd));
        EXPECT_EQ(mantem(), QStringLiteral("---"));
    }
    msgs.clear();
    numero(QStringLiteral("1"));
    // A single typed digit is kept padded on the right with a blank, "1 ", and is stored that way.
    EXPECT_EQ(e().txtCodEnd->text(), QStringLiteral("1 "));
    EXPECT_EQ(mantem(), QStringLiteral("I--"));
    EXPECT_EQ(foco(), e().txtCGC);
    EXPECT_EQ(e().lblCodEnd->palette().color(QPalette::Active, QPalette::WindowText), CorChaveAceita);
    preencheEndereco();
    clica(e().cmdIncluir);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
    // The stored fields in order are the number "1 ", a blank CGC_CPF, a 15-zero CNPJ, an 11-zero
    // CPF, the CEP 1310100 and the street number 900.
    EXPECT_EQ(endereco(QStringLiteral("C"), QStringLiteral("00001"), QStringLiteral("1 ")), QStringLiteral("1 | |000000000000000|00000000000|1310100|900"));
    EXPECT_NE(endereco(QStringLiteral("C"), QStringLiteral("00001"), QStringLiteral("01")), QStringLiteral("<none>"));
    // Cleared and refilled; the label stays red while the window is open.
    EXPECT_EQ(e().txtCodEnd->text(), QStringLiteral("01"));
    EXPECT_EQ(e().txtCGC->valor(), Zeros14);
    // The new number "1 " follows 00 and 01 in the grid.
    EXPECT_EQ(coluna0(), (QStringList{QStringLiteral("00"), QStringLiteral("01"), QStringLiteral("1 ")}));
    EXPECT_EQ(e().lblCodEnd->palette().color(QPalette::Active, QPalette::WindowText), CorChaveAceita);

    // The known number: change and delete.
    numero(QStringLiteral("1"));
    EXPECT_EQ(mantem(), QStringLiteral("-AE"));
    // The stored street number comes back padded to five digits, "00900".
    EXPECT_EQ(e().txtNro->text(), QStringLiteral("00900"));
    EXPECT_EQ(e().txtCEP->valor(), QStringLiteral("01310100"));
    e().txtNro->setText(QStringLiteral("12"));
    clica(e().cmdAlterar);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
    EXPECT_TRUE(endereco(QStringLiteral("C"), QStringLiteral("00001"), QStringLiteral("1 ")).endsWith(QStringLiteral("|12")));
    numero(QStringLiteral("1"));
    clica(e().cmdExcluir);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
    EXPECT_EQ(endereco(QStringLiteral("C"), QStringLiteral("00001"), QStringLiteral("1 ")), QStringLiteral("<none>"));
    EXPECT_EQ(fins, 0);
}

TEST_F(AddressWindow, APartnerWithoutAddressesBrowsesToTheWrapValues)
{
    abreEnderecos(QStringLiteral("D"), QStringLiteral("2"));
    EXPECT_EQ(coluna0(), QStringList{QStringLiteral("00")});
    // With no alternative addresses, next gives the blank number "  " and previous gives "ZZ", and
    // neither enables a button.
    clica(e().cmdPróximo);
    EXPECT_EQ(e().txtCodEnd->text(), QStringLiteral("  "));
    clica(e().cmdAnterior);
    EXPECT_EQ(e().txtCodEnd->text(), QStringLiteral("ZZ"));
    EXPECT_EQ(foco(), e().txtCodEnd);
    EXPECT_EQ(mantem(), QStringLiteral("---"));

    // A double click on the main address gives its message.
    QPoint p;
    // localCelula returns the widget and the point of the cell in row 1, column 0, the main
    // address row, for the double click.
    QWidget *w = e().grdconsulta->localCelula(1, 0, &p);
    ASSERT_NE(w, nullptr);
    QTest::mouseDClick(w, Qt::LeftButton, {}, p);
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Endereço principal. Para novos endereços informe código diferente a 00")});
}

TEST_F(AddressWindow, BrowsingWrapsWithinThePartner)
{
    // Address 05 is added for C 00001, and address 03 for C 00002, another partner that browsing
    // must never reach.
    sql(QStringLiteral("INSERT INTO SUPAENDR (AENDR_TIPO_EMPR, AENDR_CODIGO, AENDR_NUM_ENDER, AENDR_CIDADE) VALUES ('C', '00001', '05', 'SANTOS');\n"
                       "INSERT INTO SUPAENDR (AENDR_TIPO_EMPR, AENDR_CODIGO, AENDR_NUM_ENDER, AENDR_CIDADE) VALUES ('C', '00002', '03', 'OUTRO');\n"));
    abreEnderecos(QStringLiteral("C"), QStringLiteral("1"));
    const struct {
        const char *de;
        bool proximo;
        const char *para;
    } passos[] = {{"01", true, "05"}, {"05", true, "01"}, {"01", false, "05"}, {"05", false, "01"}, {"03", false, "01"}};
    for (const auto &c : passos) {
        SCOPED_TRACE(std::string(c.de) + (c.proximo ? ">" : "<"));
        e().txtCodEnd->setText(QString::fromLatin1(c.de));
        clica(c.proximo ? e().cmdPróximo : e().cmdAnterior);
        EXPECT_EQ(e().txtCodEnd->text(), QString::fromLatin1(c.para));
    }
    // The fields hold the last address browsed to, 01 in Niterói, while the buttons stay off.
    EXPECT_EQ(e().txtCidade->text(), QStringLiteral("NITERÓI"));
    EXPECT_EQ(mantem(), QStringLiteral("---"));
}

// Outside Brazil no document is kept, the state alone is checked and a blank postal code is
// stored as 0.
TEST_F(AddressWindow, AForeignAddress)
{
    abreEnderecos(QStringLiteral("C"), QStringLiteral("2"));
    numero(QStringLiteral("07"));
    // Both documents are typed, and for country AR Enter in each field turns it into zeros.
    preencheEndereco(QStringLiteral("11222333000181"), QStringLiteral("52998224725"));
    e().txtPais->setEditText(QStringLiteral("AR"));
    e().txtCEP->defineValor(QString());
    e().txtCidade->setText(QStringLiteral("BUENOS AIRES"));
    foca(e().txtCGC);
    enter();
    EXPECT_EQ(e().txtCGC->valor(), Zeros14);
    EXPECT_EQ(foco(), e().txtCPF);
    enter();
    EXPECT_EQ(e().txtCPF->valor(), Zeros11);
    // State SP with the city Buenos Aires raises no city message outside Brazil.
    combo(e().txtEstado, QStringLiteral("SP"));
    EXPECT_EQ(foco(), e().txtEstado);   // the state alone, the focus stays
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
    clica(e().cmdIncluir);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
    // The blank postal code is stored as 0, and both documents as zeros.
    EXPECT_EQ(endereco(QStringLiteral("C"), QStringLiteral("00002"), QStringLiteral("07")),
              QStringLiteral("07| |000000000000000|00000000000|0|900"));
}

TEST_F(AddressWindow, DocumentsOfAnAddress)
{
    // A stored address 02 with this CPF and "F" gives the later inserts a document to collide
    // with.
    sql(QStringLiteral("INSERT INTO SUPAENDR (AENDR_TIPO_EMPR, AENDR_CODIGO, AENDR_NUM_ENDER, AENDR_CGC_CPF, AENDR_CGC, AENDR_CPF) "
                       "VALUES ('C', '00002', '02', 'F', '000000000000000', '52998224725');\n"));
    abreEnderecos(QStringLiteral("C"), QStringLiteral("2"));

    // Both given: the CPF becomes zeros and the address is a company's.
    numero(QStringLiteral("03"));
    // With both documents given, the CPF is stored as zeros, the CNPJ is padded to 15 digits and
    // CGC_CPF is blank.
    preencheEndereco(QStringLiteral("11222333000181"), QStringLiteral("11144477735"));
    clica(e().cmdIncluir);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
    EXPECT_EQ(endereco(QStringLiteral("C"), QStringLiteral("00002"), QStringLiteral("03")),
              QStringLiteral("03| |011222333000181|00000000000|1310100|900"));

    // A document of another address of the same partner only warns.
    numero(QStringLiteral("04"));
    preencheEndereco(QStringLiteral("11222333000181"));
    clica(e().cmdIncluir);
    // The duplicate CNPJ only warns: the row for 04 is written anyway.
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("CNPJ cadastrado para outro endereço da mesma empresa.")});
    EXPECT_NE(endereco(QStringLiteral("C"), QStringLiteral("00002"), QStringLiteral("04")), QStringLiteral("<none>"));
    msgs.clear();
    numero(QStringLiteral("05"));
    preencheEndereco(QString(), QStringLiteral("52998224725"));
    clica(e().cmdIncluir);
    // The CPF duplicate also only warns, and row 05 is stored with "F" and the CPF.
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("CPF cadastrado para outro endereço da mesma Empresa, verifique e corrija.")});
    EXPECT_EQ(endereco(QStringLiteral("C"), QStringLiteral("00002"), QStringLiteral("05")),
              QStringLiteral("05|F|000000000000000|52998224725|1310100|900"));

    // An invalid CPF stops the write at its field; a short one is padded on the left, as its
    // check reads it: on the right it would have become another, valid, document.
    msgs.clear();
    numero(QStringLiteral("06"));
    preencheEndereco(QString(), QStringLiteral("52998224726"));
    clica(e().cmdIncluir);
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("CPF inválido")});
    EXPECT_EQ(foco(), e().txtCPF);
    EXPECT_EQ(endereco(QStringLiteral("C"), QStringLiteral("00002"), QStringLiteral("06")), QStringLiteral("<none>"));
    msgs.clear();
    // The ten typed digits are padded on the left to eleven, "01000000281", and fail the check.
    e().txtCPF->defineValor(QStringLiteral("1000000281"));   // "10000002810" is a valid CPF
    clica(e().cmdIncluir);
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("CPF inválido")});
    EXPECT_EQ(e().txtCPF->valor(), QStringLiteral("01000000281"));
    EXPECT_EQ(endereco(QStringLiteral("C"), QStringLiteral("00002"), QStringLiteral("06")), QStringLiteral("<none>"));
    EXPECT_EQ(fins, 0);
}

TEST_F(AddressWindow, FieldChecksOnEnter)
{
    abreEnderecos(QStringLiteral("C"), QStringLiteral("2"));
    numero(QStringLiteral("09"));
    // Street number: digits only, 0 to 99999; blank is no number.
    const struct {
        const char *digitado, *fica;   // nullptr: refused
    } numeros[] = {{"12", "00012"}, {"0", "00000"}, {"99999", "99999"}, {"", nullptr}, {"-1", nullptr},
                   {"1e3", nullptr}, {"1,5", nullptr}, {"12a", nullptr}};
    for (const auto &c : numeros) {
        SCOPED_TRACE(c.digitado);
        msgs.clear();
        tecla(e().txtNro, QString::fromLatin1(c.digitado));
        if (c.fica) {
            EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
            // An accepted number is padded to five digits, "12" to "00012", and focus moves to the
            // complement field.
            EXPECT_EQ(e().txtNro->text(), QString::fromLatin1(c.fica));
            EXPECT_EQ(foco(), e().txtComplemento);
        } else {
            EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Número inválido")});
            EXPECT_EQ(foco(), e().txtNro);
        }
    }
    // State and city in Brazil, then the country.
    const struct {
        const char *cidade, *estado, *mensagem;
        QWidget *foco;
    } estados[] = {
        {"CAMPINAS", "XX", "Estado inválido", e().txtEstado},
        {"RECIFE", "SP", "Cidade inválida, verifique e corrija.", e().txtCidade},
        {"CAMPINAS", "SP", nullptr, e().txtPais},
    };
    for (const auto &c : estados) {
        SCOPED_TRACE(c.estado);
        msgs.clear();
        e().txtCidade->setText(QString::fromUtf8(c.cidade));
        combo(e().txtEstado, QString::fromLatin1(c.estado));
        EXPECT_EQ(msgs.texts(), c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList{});
        EXPECT_EQ(foco(), c.foco);
    }
    msgs.clear();
    combo(e().txtPais, QStringLiteral("ZZ"));
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("País inválido")});
    // A known country moves the focus to the insert button.
    combo(e().txtPais, QStringLiteral("BR"));
    EXPECT_EQ(foco(), e().cmdIncluir);
    // A CEP that is no code, or unknown while the number is known, refuses without the register.
    msgs.clear();
    // Address 02 makes the number known, so the window is in change mode when the CEP checks run.
    sql(QStringLiteral("INSERT INTO SUPAENDR (AENDR_TIPO_EMPR, AENDR_CODIGO, AENDR_NUM_ENDER) VALUES ('C', '00002', '02');\n"));
    numero(QStringLiteral("02"));
    ASSERT_EQ(mantem(), QStringLiteral("-AE"));
    foca(e().txtCEP);
    e().txtCEP->defineValor(QString());
    enter();
    e().txtCEP->defineValor(QStringLiteral("12345678"));
    enter();
    // An empty CEP and an unknown CEP give the same message, once each.
    EXPECT_EQ(msgs.texts(), (QStringList{QStringLiteral("CEP inválido, verifique"), QStringLiteral("CEP inválido, verifique")}));
    QCoreApplication::processEvents();
    // The window stays enabled, which shows that no postal-code register was opened over it.
    EXPECT_TRUE(enderecos->isEnabled());
    EXPECT_EQ(fins, 0);
}

TEST_F(AddressWindow, PickListOfAddressNumbersAndTheSortOfTheGrid)
{
    // Address 07 is added with a city and a CEP of 9000000, so both the pick list and the sorts
    // have a third row.
    sql(QStringLiteral("INSERT INTO SUPAENDR (AENDR_TIPO_EMPR, AENDR_CODIGO, AENDR_NUM_ENDER, AENDR_CIDADE, AENDR_CEP) "
                       "VALUES ('C', '00001', '07', 'ARARAQUARA', 9000000);\n"));
    abreEnderecos(QStringLiteral("C"), QStringLiteral("1"));
    QStringList linhas;
    // The handler checks the title, waits for both address lines after the title row, and records
    // each "number/city" line. It then double-clicks row 2, address 07.
    test::NoProximoDialogo<frmGridAll>([&](frmGridAll &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Selecione um código de endereço"));
        ASSERT_TRUE(QTest::qWaitFor([&d] { return d.ui.grdconsulta->rows() > 2; }));
        for (int l = 1; l < d.ui.grdconsulta->rows(); ++l)
            linhas << d.ui.grdconsulta->textMatrix(l, 0).trimmed() + QLatin1Char('/') + d.ui.grdconsulta->textMatrix(l, 1).trimmed();
        QPoint p;
        QWidget *w = d.ui.grdconsulta->localCelula(2, 0, &p);
        ASSERT_NE(w, nullptr);
        QTest::mouseDClick(w, Qt::LeftButton, {}, p);
    });
    // F2 in the number field opens the pick list. The window is activated again afterwards so the
    // keyboard returns to the address window.
    QTest::keyClick(e().txtCodEnd, Qt::Key_F2);
    area->activateWindow();
    // The pick list leaves out the main address 00.
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("01/NITERÓI"), QStringLiteral("07/ARARAQUARA")}));
    // Picking 07 looks it up, and the test waits until the change button is enabled.
    ASSERT_TRUE(QTest::qWaitFor([this] { return e().cmdAlterar->isEnabled(); }));
    EXPECT_EQ(e().txtCodEnd->text(), QStringLiteral("07"));

    // Titles: text columns descending first, the postal code by its number; one flag for all.
    const auto clicaTitulo = [this](int c) {
        QPoint p;
        QWidget *w = e().grdconsulta->localCelula(0, c, &p);
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, p);
    };
    clicaTitulo(5);   // RIO DE JANEIRO, NITERÓI, ARARAQUARA
    EXPECT_EQ(coluna0(), (QStringList{QStringLiteral("00"), QStringLiteral("01"), QStringLiteral("07")}));
    clicaTitulo(6);   // the flag is now on: 24020-072, 22270-000, 09000-000 by their numbers, descending
    EXPECT_EQ(coluna0(), (QStringList{QStringLiteral("01"), QStringLiteral("00"), QStringLiteral("07")}));
    // A second click on the same title reverses the order to ascending: 09000-000, 22270-000,
    // 24020-072.
    clicaTitulo(6);
    EXPECT_EQ(coluna0(), (QStringList{QStringLiteral("07"), QStringLiteral("00"), QStringLiteral("01")}));
}

// Orders name their delivery address: the demo order's address 01 of client 00001 stays.
TEST_F(AddressWindow, AnAddressThatAnOrderNamesIsNotDeleted)
{
    // Address 02 is added and no order names it, so its delete must pass where 01's is refused.
    sql(QStringLiteral("INSERT INTO SUPAENDR (AENDR_TIPO_EMPR, AENDR_CODIGO, AENDR_NUM_ENDER) VALUES ('C', '00001', '02');\n"));
    abreEnderecos(QStringLiteral("C"), QStringLiteral("1"));
    numero(QStringLiteral("01"));
    ASSERT_EQ(mantem(), QStringLiteral("-AE"));
    clica(e().cmdExcluir);
    // The refusal for an address is the partner text without its final period.
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Empresa não pode ser excluída, há registros associados a ela")});
    EXPECT_NE(endereco(QStringLiteral("C"), QStringLiteral("00001"), QStringLiteral("01")), QStringLiteral("<none>"));
    msgs.clear();
    numero(QStringLiteral("02"));
    clica(e().cmdExcluir);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
    EXPECT_EQ(endereco(QStringLiteral("C"), QStringLiteral("00001"), QStringLiteral("02")), QStringLiteral("<none>"));
    // Only 02 has left the grid, and 00 and 01 remain.
    EXPECT_EQ(coluna0(), (QStringList{QStringLiteral("00"), QStringLiteral("01")}));
}

TEST_F(AddressWindow, AnUnknownPostalCodeOfANewAddressOpensThePostalCodeRegister)
{
    abreEnderecos(QStringLiteral("C"), QStringLiteral("2"));
    numero(QStringLiteral("08"));
    foca(e().txtCEP);
    e().txtCEP->defineValor(QStringLiteral("13015002"));   // known: fills the address
    enter();
    EXPECT_EQ(e().txtCidade->text(), QStringLiteral("CAMPINAS"));
    // A known CEP fills the city and moves the focus to the street.
    EXPECT_EQ(foco(), e().txtEndereço);

    foca(e().txtCEP);
    e().txtCEP->defineValor(QStringLiteral("12345678"));
    enter();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("CEP inválido, verifique")});
    frmTabZQCep *cep = nullptr;
    // An unknown CEP for a new address opens the postal-code register in the MDI area, and the
    // test waits for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (cep = procuraJanela<frmTabZQCep>(QStringLiteral("frmTabZQCep"))) != nullptr; }));
    EXPECT_FALSE(enderecos->isEnabled());
    // The register's caller field holds the value the address window passes to it.
    EXPECT_EQ(cep->ui.xChamada->text(), ChamadaCadastroClienteEndAv);
    cep->ui.txtCEP->defineValor(QStringLiteral("87654321"));
    // Closing the register after typing a new code returns that code to the address CEP field and
    // enables the address window again.
    QTest::mouseClick(cep->ui.cmdFim, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return enderecos->isEnabled(); }));
    EXPECT_EQ(e().txtCEP->valor(), QStringLiteral("87654321"));
    EXPECT_FALSE(janela->isEnabled());   // the partner window waits for the addresses
}

TEST_F(AddressWindow, ClosingGivesThePartnerWindowAndItsButtonsBack)
{
    abreEnderecos(QStringLiteral("C"), QStringLiteral("1"));
    // The exit button closes the address window, and the partner window is enabled again.
    QTest::mouseClick(e().cmdFim, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return janela->isEnabled(); }));
    EXPECT_EQ(procuraJanela<frmTabZQEnd>(QStringLiteral("frmTabZQEnd")), nullptr);
    // Each partner button disabled while the addresses were open must be enabled again.
    for (QPushButton *b : {ui().cmdFim, ui().cmdExcluir, ui().cmdAlterar, ui().cmdOutrosEndereços, ui().cmdLimpar})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
}

// A partner inserted through its register, given an alternative address, then deleted: nothing
// of it is left.
TEST_F(AddressWindow, ANewPartnerWithAnAddressIsDeletedWhole)
{
    abre();
    // T 9 has no row, so the look-up leaves only insert enabled for the fields typed next.
    procura(QStringLiteral("T"), QStringLiteral("9"));
    ui().txtStatus->setEditText(QStringLiteral("AT"));
    ui().txtRazaoSocial->setText(QStringLiteral("TRANSPORTES NOVOS LTDA"));
    ui().txtNomeAbrev->setText(QStringLiteral("NOVOS"));
    ui().txtCEP->defineValor(QStringLiteral("01310100"));
    ui().txtNro->setText(QStringLiteral("1"));
    ui().txtCidade->setText(QStringLiteral("SÃO PAULO"));
    ui().txtEstado->setEditText(QStringLiteral("SP"));
    ui().txtPais->setEditText(QStringLiteral("BR"));
    ui().txtCGC->defineValor(QStringLiteral("11222333000181"));
    ui().txtContaContabil->setText(QStringLiteral("2110100001"));
    QTest::mouseClick(ui().cmdIncluir, Qt::LeftButton);
    ASSERT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
    // Typing the code again looks up the new partner, which enables the addresses button used
    // below.
    tecla(ui().txtCódigoEmpresa, QStringLiteral("9"));
    ASSERT_EQ(manutencao(), QStringLiteral("-AEO"));

    QTest::mouseClick(ui().cmdOutrosEndereços, Qt::LeftButton);
    enderecos = procuraJanela<frmTabZQEnd>(QStringLiteral("frmTabZQEnd"));
    ASSERT_NE(enderecos, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == e().txtCodEnd; }));
    // Number 01 is new for this partner, so the address is inserted under T 00009.
    numero(QStringLiteral("01"));
    preencheEndereco();
    clica(e().cmdIncluir);
    ASSERT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
    ASSERT_NE(endereco(QStringLiteral("T"), QStringLiteral("00009"), QStringLiteral("01")), QStringLiteral("<none>"));
    clica(e().cmdFim);
    ASSERT_TRUE(QTest::qWaitFor([this] { return janela->isEnabled(); }));

    // The partner is looked up again after the address window closes, and is deleted from there.
    tecla(ui().txtCódigoEmpresa, QStringLiteral("9"));
    QTest::mouseClick(ui().cmdExcluir, Qt::LeftButton);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
    // Neither the partner row nor its address row is left after the delete.
    EXPECT_EQ(banco().openRecordset(QStringLiteral("SELECT COUNT(*) FROM SUPAEMPR WHERE AEMPR_TIPO = 'T' AND AEMPR_CODIGO = '00009'"))
                  .value(0).toInt(), 0);
    EXPECT_EQ(banco().openRecordset(QStringLiteral("SELECT COUNT(*) FROM SUPAENDR WHERE AENDR_TIPO_EMPR = 'T' AND AENDR_CODIGO = '00009'"))
                  .value(0).toInt(), 0);
    EXPECT_EQ(fins, 0);
}

}   // namespace
