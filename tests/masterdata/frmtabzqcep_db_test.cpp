// The postal-code register on the demo database, driven by typing, Enter and clicks; its
// hand-back to the partner and address registers; the import of the directory file.

#include "CapacidadeGrade.h"
#include "Digitacao.h"
#include "ScriptedMessages.h"
#include "JanelaSobTeste.h"
#include "SessaoTeste.h"
#include "ChamadorTeste.h"

#include "core/dialogs/frmBuscaCEP.h"
#include "core/dialogs/frmGridAll.h"
#include "core/forms/Encerramento.h"
#include "core/forms/Foco.h"
#include "core/grid/GradeCelulas.h"
#include "masterdata/frmTabZQCep.h"
#include "platform/Estacao.h"
#include "shell/FabricaJanelas.h"
#include "shell/mdiMain.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>

using namespace zq;
using zq::test::digita;
using zq::test::foca;

namespace {

// The partner or address register as the postal-code register sees it: a window of that name
// with a postal-code field whose check counts its runs.
class ChamadorCEP : public JanelaFilha
{
public:
    explicit ChamadorCEP(const QString &nome)
    {
        // The window takes the given name as both its object name and its title; the tests build
        // two of these, named after the partner and address registers, and tell them apart only by
        // that name.
        setObjectName(nome);
        setWindowTitle(nome);
        resize(320, 80);
        txtCEP = new QLineEdit(this);
        // The field's object name is fixed to "txtCEP" whatever the window is called, so both
        // callers expose a field of the same name.
        txtCEP->setObjectName(QStringLiteral("txtCEP"));
        txtCEP->setGeometry(10, 10, 120, 22);
        // The check ignores the validation mode, only counts its run and always passes, so
        // `checagens` shows whether anything made the caller validate its postal code; the
        // hand-back test expects it to stay at zero.
        campo(txtCEP).checa([this](ModoValidacao) {
            ++checagens;
            return true;
        });
    }
    QLineEdit *txtCEP;
    int checagens = 0;
};

// Fixture for the postal-code register on its own. The helpers drive it only through focus, typed
// text, Enter and mouse clicks, and read it back through the buttons' enabled state, the label
// colour and the CEP rows.
class CepRegister : public test::JanelaSobTeste<frmTabZQCep>
{
protected:
    void SetUp() override
    {
        // The base setup runs before the area is shown; `abre` and `chamador` both place their
        // windows in that area.
        JanelaSobTeste::SetUp();
        mostraArea();
    }

    // The register opened on its own, as the menu opens it, with the focus in the code.
    void abre()
    {
        // The factory is looked up by the register's name and then called; `qobject_cast` yields
        // null if it builds any other type, which the next assertion catches.
        janela = qobject_cast<frmTabZQCep *>(fabricaJanela(QStringLiteral("frmTabZQCep"))());
        ASSERT_NE(janela, nullptr);
        janela->mostraEm(area.get());
        foca(ui().txtCEP);
    }
    // Each call builds a fresh caller window in the test area; the hand-back test closes both of
    // its callers with `fecha` at the end of every case.
    ChamadorCEP *chamador(const char *nome)
    {
        auto *c = new ChamadorCEP(QString::fromLatin1(nome));
        c->mostraEm(area.get());
        return c;
    }

    void procura(const QString &codigo)
    {
        // Enter after the typed text is what runs the code field's check and the lookup; typing
        // alone looks nothing up.
        digita(ui().txtCEP, codigo);
        enter();
    }
    void confirmaEstado(const QString &texto)
    {
        // The state combo is focused first so that Enter runs the state's check, not the check of
        // whichever field held the focus before.
        foca(ui().txtEstado);
        ui().txtEstado->setEditText(texto);
        enter();
    }
    // A new code's address typed around an emoji (the keyboard hands it over as one key's text),
    // the other fields filled, "&Incluir" clicked.
    void incluiComEmoji(const QString &codigo, const QString &antes, const QString &depois, const QString &esperado)
    {
        abre();
        procura(codigo);
        digita(ui().txtEndereço, antes);
        // One key event carries the whole emoji as its text, so the field receives both halves in
        // a single insertion rather than one at a time.
        QTest::sendKeyEvent(QTest::Click, ui().txtEndereço, Qt::Key_unknown, Emoji, Qt::NoModifier);
        QTest::keyClicks(ui().txtEndereço, depois);
        // Asserted before the other fields are filled, so a field that split or dropped the emoji
        // stops the case here, not at the database comparison.
        ASSERT_EQ(ui().txtEndereço->text(), esperado);
        digita(ui().txtTipoLogr, QStringLiteral("RUA"));
        digita(ui().txtBairro, QStringLiteral("CENTRO"));
        digita(ui().txtCidade, QStringLiteral("CAMPINAS"));
        confirmaEstado(QStringLiteral("SP"));
        // Once the state check passes the focus lands on "&Incluir", which is why a mouse click,
        // not Enter, writes the row.
        ASSERT_EQ(QApplication::focusWidget(), ui().cmdIncluir);
        QTest::mouseClick(ui().cmdIncluir, Qt::LeftButton);
        EXPECT_EQ(msgs.texts(), QStringList());
        // The row is expected to hold the address exactly as the field showed it, with no message
        // box shown on the way.
        EXPECT_EQ(linha(codigo), codigo + QLatin1Char('|') + esperado + QStringLiteral("|RUA|CAMPINAS|SP"));
    }
    static inline const QString Emoji = QString::fromUtf8("\xF0\x9F\x98\x80");   // U+1F600

    // Three letters, one per maintenance button, with '-' for a disabled one. For example "I--"
    // follows a lookup of an unknown code, "-AE" follows a lookup of an existing one, and "---" is
    // the state while the code is being edited.
    QString manutencao()
    {
        QString s;
        s += ui().cmdIncluir->isEnabled() ? QLatin1Char('I') : QLatin1Char('-');
        s += ui().cmdAlterar->isEnabled() ? QLatin1Char('A') : QLatin1Char('-');
        s += ui().cmdExcluir->isEnabled() ? QLatin1Char('E') : QLatin1Char('-');
        return s;
    }
    // True when the code label shows `CorChaveAceita` in the active palette. The tests see it set
    // after an accepted lookup and cleared again as soon as the focus returns to the code field.
    bool rotuloVermelho() { return ui().lblCEP->palette().color(QPalette::Active, QPalette::WindowText) == CorChaveAceita; }
    // "CEP|ENDERECO|CIDADE|UF" of a code, trailing blanks removed; empty when it has no row.
    QString linha(const QString &codigo)
    {
        // The code is pasted straight into the statement; every call in this file passes an
        // eight-digit literal or one built from digits.
        dao::Recordset rs = banco().openRecordset(QStringLiteral("SELECT CEP, ENDERECO, TIPOLOGR, CIDADE, UF FROM CEP WHERE CEP = '%1'").arg(codigo));
        if (rs.eof())
            return {};
        QStringList out;
        // The columns come out in the order CEP, ENDERECO, TIPOLOGR, CIDADE, UF, each trimmed. A
        // NULL street type gives an empty part, as in "12345678|OUTRA ESTACAO||SANTOS|SP".
        for (const char *c : {"CEP", "ENDERECO", "TIPOLOGR", "CIDADE", "UF"})
            out << rs.text(QString::fromLatin1(c)).trimmed();
        return out.join(QLatin1Char('|'));
    }
    // The count is read by position (column 0), so the alias N is not used to find it.
    int contaCEP() { return banco().openRecordset(QStringLiteral("SELECT COUNT(*) AS N FROM CEP")).value(0).toInt(); }
    QStringList colunaGrade(int c)
    {
        QStringList out;
        // Row 0 is the title row (the grid test expects one fixed row), so the data starts at row
        // 1.
        for (int l = 1; l < ui().grdconsulta->rows(); ++l)
            out << ui().grdconsulta->textMatrix(l, c);
        return out;
    }
    void cliqueGrade(int linha, int coluna, bool duplo)
    {
        QPoint p;
        // `localCelula` returns the widget under the cell and fills `p` with a point inside it. A
        // click on row 0 hits a title, which is how the sorting test reaches the sort.
        QWidget *w = ui().grdconsulta->localCelula(linha, coluna, &p);
        ASSERT_NE(w, nullptr);
        if (duplo)
            QTest::mouseDClick(w, Qt::LeftButton, {}, p);
        else
            QTest::mouseClick(w, Qt::LeftButton, {}, p);
    }
    // Fills a new code's fields as a user types them and ends on the state.
    void preenche(const QString &rua, const QString &cidade, const QString &uf)
    {
        digita(ui().txtEndereço, rua);
        digita(ui().txtTipoLogr, QStringLiteral("RUA"));
        digita(ui().txtBairro, QStringLiteral("CENTRO"));
        digita(ui().txtCidade, cidade);
        confirmaEstado(uf);
    }
};

// The message expected both for an all-zero code and for an empty one.
const QString CodigoCepInvalido = QStringLiteral("Código inválido, deve ser numérico");

TEST_F(CepRegister, TheCodeIsCheckedPaddedAndLookedUp)
{
    abre();
    EXPECT_TRUE(janela->windowTitle().startsWith(QStringLiteral("Cadastro de CEP - DEMO (")));
    // The state combo starts on "SemInfo" and holds 27 entries, and the import button is hidden,
    // before anything is typed.
    EXPECT_EQ(ui().txtEstado->currentText(), QStringLiteral("SemInfo"));
    EXPECT_EQ(ui().txtEstado->count(), 27);
    EXPECT_FALSE(ui().cmdImportar->isVisible());

    // Each refused code leaves the focus in the code field and every maintenance button off.
    for (const char *recusado : {"00000000", ""}) {
        SCOPED_TRACE(recusado);
        msgs.clear();
        procura(QString::fromLatin1(recusado));
        EXPECT_EQ(msgs.texts(), QStringList{CodigoCepInvalido});
        EXPECT_EQ(QApplication::focusWidget(), ui().txtCEP);
        EXPECT_EQ(manutencao(), QStringLiteral("---"));
    }

    // Three digits are looked up as "00000123"; the other fields keep what they hold.
    msgs.clear();
    ui().txtEndereço->setText(QStringLiteral("digitado antes"));
    // Three digits are left-padded with zeros to eight: "123" becomes "00000123". That code is not
    // in the demo table, so only "&Incluir" is enabled, the focus moves on to the address and the
    // label turns red.
    procura(QStringLiteral("123"));
    EXPECT_EQ(ui().txtCEP->valor(), QStringLiteral("00000123"));
    EXPECT_EQ(manutencao(), QStringLiteral("I--"));
    EXPECT_EQ(ui().txtEndereço->text(), QStringLiteral("digitado antes"));
    EXPECT_EQ(QApplication::focusWidget(), ui().txtEndereço);
    EXPECT_TRUE(rotuloVermelho());

    // Only moving the focus back into the code field clears the red label and turns the
    // maintenance buttons off again.
    foca(ui().txtCEP);
    EXPECT_FALSE(rotuloVermelho());
    EXPECT_EQ(manutencao(), QStringLiteral("---"));
    // Seven digits are padded the same way: "1310100" becomes "01310100", a demo row, whose fields
    // are loaded and which enables only change and delete.
    procura(QStringLiteral("1310100"));
    EXPECT_EQ(ui().txtCEP->valor(), QStringLiteral("01310100"));
    EXPECT_EQ(ui().txtEndereço->text(), QStringLiteral("PAULISTA"));
    EXPECT_EQ(ui().txtComplemento->text(), QStringLiteral("DE 1047 A 1865 - LADO ÍMPAR"));
    EXPECT_EQ(ui().txtCidade->text(), QStringLiteral("SÃO PAULO"));
    EXPECT_EQ(ui().txtEstado->currentText(), QStringLiteral("SP"));
    EXPECT_EQ(manutencao(), QStringLiteral("-AE"));
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
}

TEST_F(CepRegister, StateAndCityCheck)
{
    abre();
    procura(QStringLiteral("12345678"));
    digita(ui().txtCidade, QStringLiteral("SÃO PAULO"));
    struct Caso {
        const char *estado;
        // For example "SemInfo" is cut to "Se", "SPX" to "SP", and "S'" has its apostrophe
        // replaced by a blank, giving "S ".
        const char *mostrado;   // the state as the check leaves it
        const char *mensagem;   // nullptr: passes
        QWidget *foco;
    };
    // The cases run in order on the same form, with the city already typed as "SÃO PAULO". "RJ" is
    // a valid state but fails the city against it, so the focus goes to the city, not the state.
    const std::vector<Caso> casos = {
        {"SemInfo", "Se", "Estado inválido. Verifique e corrija", ui().txtEstado},
        {"SPX", "SP", nullptr, ui().cmdIncluir},
        {"S'", "S ", "Estado inválido. Verifique e corrija", ui().txtEstado},
        {"RJ", "RJ", "Cidade inválida. Verifique e corrija", ui().txtCidade},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.estado);
        msgs.clear();
        // `confirmaEstado` focuses the combo, sets its text and presses Enter, so each case starts
        // from the state field whatever the previous case left focused.
        confirmaEstado(QString::fromUtf8(c.estado));
        EXPECT_EQ(ui().txtEstado->currentText(), QString::fromUtf8(c.mostrado));
        EXPECT_EQ(msgs.texts(), c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList{});
        EXPECT_EQ(QApplication::focusWidget(), c.foco);
    }

    // A state picked from the list is checked at once.
    msgs.clear();
    foca(ui().txtEstado);
    // The text is emptied first, so that picking "SP" from the list is a real change the combo
    // reacts to.
    ui().txtEstado->setEditText(QString());
    ui().txtEstado->showPopup();
    QAbstractItemView *lista = ui().txtEstado->view();
    // The popup opens asynchronously; the click below would miss a list that is not shown yet.
    ASSERT_TRUE(QTest::qWaitFor([lista] { return lista->isVisible(); }));
    const QModelIndex sp = lista->model()->index(ui().txtEstado->findText(QStringLiteral("SP")), 0);
    // Scrolling first keeps the target row's rectangle inside the viewport, where the click can
    // land.
    lista->scrollTo(sp);
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualRect(sp).center());
    // A pick from the list runs the same check as Enter and moves the focus to "&Incluir" without
    // a message.
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == ui().cmdIncluir; }));
    EXPECT_EQ(ui().txtEstado->currentText(), QStringLiteral("SP"));
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
}

TEST_F(CepRegister, F2OnTheCityListsTheCitiesOfTheState)
{
    abre();
    procura(QStringLiteral("12345678"));
    // The state is left as "RJX" without Enter; the list still shows only the cities of RJ, so the
    // city search goes by the state's first two letters.
    ui().txtEstado->setEditText(QStringLiteral("RJX"));
    foca(ui().txtCidade);
    QStringList cidades;
    // The handler is registered before F2 is pressed. It reads the whole list, then double-clicks
    // row 1, the first city.
    test::NoProximoDialogo<frmGridAll>([&](frmGridAll &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Selecione uma Cidade"));
        // The grid fills after the dialog opens, so the handler waits until row 1 holds text
        // before reading.
        ASSERT_TRUE(QTest::qWaitFor([&d] { return d.ui.grdconsulta->rows() > 1 && !d.ui.grdconsulta->textMatrix(1, 0).isEmpty(); }));
        for (int l = 1; l < d.ui.grdconsulta->rows(); ++l)
            cidades << d.ui.grdconsulta->textMatrix(l, 0).trimmed() + QLatin1Char('/') + d.ui.grdconsulta->textMatrix(l, 1);
        QPoint p;
        QWidget *w = d.ui.grdconsulta->localCelula(1, 0, &p);
        ASSERT_NE(w, nullptr);
        QTest::mouseDClick(w, Qt::LeftButton, {}, p);
    });
    QTest::keyClick(ui().txtCidade, Qt::Key_F2);
    area->activateWindow();   // as the window system gives the focus back after the dialog
    EXPECT_EQ(cidades, (QStringList{QStringLiteral("NITERÓI/RJ"), QStringLiteral("RIO DE JANEIRO/RJ")}));
    // After the pick the city holds the first listed city, and the focus moves on to the state.
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == ui().txtEstado; }));
    EXPECT_EQ(ui().txtCidade->text().trimmed(), QStringLiteral("NITERÓI"));
}

TEST_F(CepRegister, InsertThenChange)
{
    abre();
    procura(QStringLiteral("12345678"));
    preenche(QStringLiteral("DAS FLORES D'ÁGUA"), QStringLiteral("CAMPINAS"), QStringLiteral("SP"));
    ASSERT_EQ(QApplication::focusWidget(), ui().cmdIncluir);
    QTest::mouseClick(ui().cmdIncluir, Qt::LeftButton);
    // The apostrophe in "D'ÁGUA" is stored as a blank, giving "D ÁGUA".
    EXPECT_EQ(linha(QStringLiteral("12345678")), QStringLiteral("12345678|DAS FLORES D ÁGUA|RUA|CAMPINAS|SP"));
    // Every column blank-padded to its width, as the register writes it.
    dao::Recordset rs = banco().openRecordset(QStringLiteral("SELECT ENDERECO, UF FROM CEP WHERE CEP = '12345678'"));
    // The address column comes back blank-padded to 80 characters, not trimmed.
    EXPECT_EQ(rs.text(QStringLiteral("ENDERECO")).size(), 80);
    // After the insert the focus goes back to the code, the fields keep their values and all
    // maintenance buttons turn off until the next lookup.
    EXPECT_EQ(QApplication::focusWidget(), ui().txtCEP);
    EXPECT_EQ(ui().txtCEP->valor(), QStringLiteral("12345678"));   // the fields stay
    EXPECT_EQ(manutencao(), QStringLiteral("---"));

    // Enter on the unchanged code looks it up again; the row now exists, so change and delete are
    // enabled.
    enter();
    EXPECT_EQ(manutencao(), QStringLiteral("-AE"));
    digita(ui().txtEndereço, QStringLiteral("DAS PALMEIRAS"));
    confirmaEstado(QStringLiteral("SP"));
    QTest::mouseClick(ui().cmdAlterar, Qt::LeftButton);
    EXPECT_EQ(linha(QStringLiteral("12345678")), QStringLiteral("12345678|DAS PALMEIRAS|RUA|CAMPINAS|SP"));

    // A failing check refuses the write and leaves the navigation on.
    enter();
    // A city that is not valid for SP; after the refusal the focus goes to the state field, not
    // the city.
    digita(ui().txtCidade, QStringLiteral("ATLÂNTIDA"));
    QTest::mouseClick(ui().cmdAlterar, Qt::LeftButton);
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Cidade inválida. Verifique e corrija")});
    EXPECT_EQ(QApplication::focusWidget(), ui().txtEstado);
    // The next-record button stays enabled, and the row still holds the previous change.
    EXPECT_TRUE(ui().cmdPróximo->isEnabled());
    EXPECT_EQ(linha(QStringLiteral("12345678")), QStringLiteral("12345678|DAS PALMEIRAS|RUA|CAMPINAS|SP"));
}

// An address with an emoji (pasted from a message or a web order: the keyboard hands it over as
// one key's text) is stored whole on both engines and read back equal; the window goes on.
TEST_F(CepRegister, AnAddressWithAnEmojiIsStoredWholeAndReadBack)
{
    const QString rua = QStringLiteral("RUA DAS FLORES ") + Emoji + QStringLiteral(" FIM");
    incluiComEmoji(QStringLiteral("12345679"), QStringLiteral("RUA DAS FLORES "), QStringLiteral(" FIM"), rua);
    // The stored bytes are read only on SQLite, through its `hex()` function.
    if (tdb->engine() == test::TestEngine::Sqlite) {
        // The bytes in the file: the address's UTF-8, blank-padded to the column's 80 units.
        const QString hex = banco().openRecordset(QStringLiteral("SELECT hex(ENDERECO) FROM CEP WHERE CEP = '12345679'")).text(0);
        // `QString::size` counts UTF-16 units, and the emoji is two of them. So "RUA DAS FLORES "
        // (15) plus the emoji (2) plus " FIM" (4) is 21 units, and the expected padding is 80 - 21
        // = 59 blanks after the UTF-8 bytes.
        EXPECT_EQ(hex.toLatin1(), (rua.toUtf8() + QByteArray(80 - rua.size(), ' ')).toHex().toUpper());
    }

    // Read back by the register itself: its code again, Enter.
    ui().cmdLimpar->click();
    EXPECT_TRUE(ui().txtEndereço->text().isEmpty());
    // Looking the code up again loads the stored address; it must compare equal to the typed one,
    // emoji included.
    procura(QStringLiteral("12345679"));
    EXPECT_EQ(ui().txtEndereço->text(), rua);
    EXPECT_EQ(manutencao(), QStringLiteral("-AE"));
    EXPECT_EQ(msgs.texts(), QStringList());
    EXPECT_TRUE(janela->isVisible());
}

// Each case inserts its own code, makes it used through one table, and expects the delete to be
// refused with the row and the loaded fields left in place.
TEST_F(CepRegister, DeleteGuardCountsCompaniesUnitsAndMainAddressesOnly)
{
    struct Caso {
        const char *codigo;
        const char *uso;   // the statement that makes the code used
    };
    const std::vector<Caso> casos = {
        {"55555551", "UPDATE EMPRESA SET CEP = '55555551'"},
        {"55555552", "UPDATE UNIDADE SET CEP = '55555552'"},
        {"55555553", "UPDATE SUPAEMPR SET AEMPR_CEP = 55555553 WHERE AEMPR_TIPO = 'D' AND AEMPR_CODIGO = '00001'"},
    };
    abre();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.codigo);
        // The row is inserted directly, so the register only learns of it through the lookup.
        banco().execute(QStringLiteral("INSERT INTO CEP (CEP, ENDERECO, CIDADE, UF) VALUES ('%1', 'RUA', 'SANTOS', 'SP')").arg(QLatin1String(c.codigo)));
        banco().execute(QString::fromLatin1(c.uso));
        msgs.clear();
        foca(ui().txtCEP);
        procura(QString::fromLatin1(c.codigo));
        // An assertion, because the delete click below only means anything when the code was
        // found.
        ASSERT_EQ(manutencao(), QStringLiteral("-AE"));
        QTest::mouseClick(ui().cmdExcluir, Qt::LeftButton);
        // The refusal keeps the row and the address "RUA", and sends the focus back to the code.
        EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Registro não pode ser excluído, há registros associados a ele")});
        EXPECT_FALSE(linha(QString::fromLatin1(c.codigo)).isEmpty());
        EXPECT_EQ(ui().txtEndereço->text(), QStringLiteral("RUA"));
        EXPECT_EQ(QApplication::focusWidget(), ui().txtCEP);
    }

    // Niterói's code is used by an alternative address only: it goes.
    msgs.clear();
    // This demo code is used only by an alternative address, so the delete passes without a
    // message and the row is gone.
    procura(QStringLiteral("24020072"));
    QTest::mouseClick(ui().cmdExcluir, Qt::LeftButton);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
    EXPECT_TRUE(linha(QStringLiteral("24020072")).isEmpty());
}

TEST_F(CepRegister, BrowsingWrapsBothWaysAndOnAnEmptyTable)
{
    abre();
    // "&Próximo" from the highest code wraps to the lowest, "01310100", with the buttons off and
    // the focus in the code. "&Anterior" from the lowest wraps back to the highest.
    procura(QStringLiteral("90200001"));   // the highest demo code
    QTest::mouseClick(ui().cmdPróximo, Qt::LeftButton);
    EXPECT_EQ(ui().txtCEP->valor(), QStringLiteral("01310100"));
    EXPECT_EQ(ui().txtCidade->text(), QStringLiteral("SÃO PAULO"));
    EXPECT_EQ(manutencao(), QStringLiteral("---"));
    EXPECT_EQ(QApplication::focusWidget(), ui().txtCEP);
    QTest::mouseClick(ui().cmdAnterior, Qt::LeftButton);
    EXPECT_EQ(ui().txtCEP->valor(), QStringLiteral("90200001"));
    QTest::mouseClick(ui().cmdAnterior, Qt::LeftButton);
    EXPECT_EQ(ui().txtCEP->valor(), QStringLiteral("80020310"));
    digita(ui().txtCEP, QStringLiteral("2"));   // browsing pads what is typed: "00000002"
    // From the typed "2", padded to "00000002", the next code above is "01310100".
    QTest::mouseClick(ui().cmdPróximo, Qt::LeftButton);
    EXPECT_EQ(ui().txtCEP->valor(), QStringLiteral("01310100"));

    // Emptied behind the window's back; browsing still answers without a message.
    banco().execute(QStringLiteral("DELETE FROM CEP"));
    QTest::mouseClick(ui().cmdPróximo, Qt::LeftButton);
    // On an empty table "next" gives "00000000" and "previous" gives "99999999".
    EXPECT_EQ(ui().txtCEP->valor(), QStringLiteral("00000000"));
    QTest::mouseClick(ui().cmdAnterior, Qt::LeftButton);
    EXPECT_EQ(ui().txtCEP->valor(), QStringLiteral("99999999"));
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
}

TEST_F(CepRegister, GridListsTheCodesSharingTheFirstFiveDigits)
{
    // Three extra codes: two share the prefix "01310" with the demo row, and one has the prefix
    // "00000".
    for (const char *c : {"01310200", "01311000", "00000123"})
        banco().execute(QStringLiteral("INSERT INTO CEP (CEP, ENDERECO, TIPOLOGR, COMPLEMENTO, BAIRRO, CIDADE, UF) VALUES ('%1', 'x', 'y', 'z', 'b', 'SÃO PAULO', 'SP')").arg(QLatin1String(c)));
    abre();
    // A blank field lists the codes beginning "00000".
    EXPECT_EQ(colunaGrade(0), QStringList{QStringLiteral("00000-123")});
    procura(QStringLiteral("01310100"));
    Grade &g = *ui().grdconsulta;
    EXPECT_EQ(colunaGrade(0), (QStringList{QStringLiteral("01310-100"), QStringLiteral("01310-200")}));
    // Column 7 holds the plain code and has width 0, so it is carried in the grid but not seen.
    EXPECT_EQ(colunaGrade(7), (QStringList{QStringLiteral("01310100"), QStringLiteral("01310200")}));
    EXPECT_EQ(g.textMatrix(0, 2), QStringLiteral("Tipo Logradouro"));
    EXPECT_EQ(g.colWidth(7), 0);
    int soma = 0;
    for (int c = 0; c <= 6; ++c)
        soma += g.colWidth(c);
    // The seven visible columns' widths are compared as a sum.
    EXPECT_EQ(soma, 9785);
    EXPECT_EQ(g.fixedRows(), 1);
    EXPECT_TRUE(g.isVisible());

    // Nothing under the prefix: one empty row.
    foca(ui().txtCEP);
    procura(QStringLiteral("77777777"));
    // With no match the grid still has one data row, and it is empty.
    EXPECT_EQ(g.rows(), 2);
    EXPECT_EQ(g.textMatrix(1, 0), QString());

    // Out of room: the rows loaded stay and the fill ends.
    msgs.clear();
    {
        // The limit holds only inside this block. With it, the prefix that filled two rows above
        // loads one, and one simple box with `TextoCapacidadeParcial` is shown.
        test::CapacidadeGrade capacidade(8 * 2);
        foca(ui().txtCEP);
        procura(QStringLiteral("01310100"));
    }
    EXPECT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.lastText(), TextoCapacidadeParcial);
    EXPECT_EQ(msgs.shown.value(0).tipo, TipoCaixa::Simples);
    EXPECT_EQ(colunaGrade(0), QStringList{QStringLiteral("01310-100")});
    // Running out of room does not end the program.
    EXPECT_EQ(fins, 0);
}

TEST_F(CepRegister, TitleClickSortsAndDoubleClickLoadsTheRow)
{
    // A lower-case street, so the sort below shows that case is not folded.
    banco().execute(QStringLiteral("INSERT INTO CEP (CEP, ENDERECO, TIPOLOGR, COMPLEMENTO, BAIRRO, CIDADE, UF) VALUES ('01310200', 'alameda', 'RUA', ' ', 'JARDINS', 'SÃO PAULO', 'SP')"));
    abre();
    procura(QStringLiteral("01310100"));
    // Case-sensitive text, descending first: "alameda" above "PAULISTA".
    cliqueGrade(0, 1, false);
    EXPECT_EQ(colunaGrade(7), (QStringList{QStringLiteral("01310200"), QStringLiteral("01310100")}));
    cliqueGrade(0, 1, false);
    EXPECT_EQ(colunaGrade(7), (QStringList{QStringLiteral("01310100"), QStringLiteral("01310200")}));

    // After the two clicks row 2 is "01310200"; a double-click on any of its cells loads that row
    // into the fields.
    cliqueGrade(2, 3, true);
    EXPECT_EQ(ui().txtCEP->valor(), QStringLiteral("01310200"));
    EXPECT_EQ(ui().txtEndereço->text(), QStringLiteral("alameda"));
    EXPECT_EQ(ui().txtBairro->text(), QStringLiteral("JARDINS"));
    EXPECT_EQ(manutencao(), QStringLiteral("-AE"));
    EXPECT_EQ(QApplication::focusWidget(), ui().txtEndereço);
    // Loading from the grid checks the code quietly, so the grid keeps its two rows and the focus
    // goes to the address.
    EXPECT_EQ(colunaGrade(7).size(), 2);   // the quiet check does not refill the grid
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
}

TEST_F(CepRegister, LimparEmptiesEveryField)
{
    abre();
    procura(QStringLiteral("01310100"));
    QTest::mouseClick(ui().cmdLimpar, Qt::LeftButton);
    // "&Limpar" empties every text field, blanks the state (not back to "SemInfo"), clears the red
    // label, turns the buttons off and puts the focus in the code.
    for (QLineEdit *c : {ui().txtEndereço, ui().txtTipoLogr, ui().txtComplemento, ui().txtBairro, ui().txtCidade})
        EXPECT_TRUE(c->text().isEmpty()) << c->objectName().toStdString();
    EXPECT_EQ(ui().txtCEP->valor(), QString());
    EXPECT_EQ(ui().txtEstado->currentText(), QString());
    EXPECT_FALSE(rotuloVermelho());
    EXPECT_EQ(manutencao(), QStringLiteral("---"));
    EXPECT_EQ(QApplication::focusWidget(), ui().txtCEP);
}

// Two stations register the same new code: one row; the later gets the duplicate warning and
// its window stays up.
TEST_F(CepRegister, TwoStationsInsertTheSameCode)
{
    abre();
    procura(QStringLiteral("12345678"));
    preenche(QStringLiteral("DAS FLORES"), QStringLiteral("SANTOS"), QStringLiteral("SP"));
    {
        // A second connection stands for the other station. It lives only inside this block, so
        // its insert is done before the click.
        auto outra = tdb->open();
        outra->execute(QStringLiteral("INSERT INTO CEP (CEP, ENDERECO, CIDADE, UF) VALUES ('12345678', 'OUTRA ESTACAO', 'SANTOS', 'SP')"));
    }
    // The window still thinks the code is new, so "&Incluir" hits the duplicate.
    QTest::mouseClick(ui().cmdIncluir, Qt::LeftButton);
    EXPECT_EQ(msgs.texts(), QStringList{TextoRegistroDuplicado});
    EXPECT_EQ(fins, 0);
    // The other station's row is the one that stays, with no street type; the program is not ended
    // and "&Fim" is still enabled.
    EXPECT_EQ(banco().openRecordset(QStringLiteral("SELECT COUNT(*) AS N FROM CEP WHERE CEP = '12345678'")).value(0).toInt(), 1);
    EXPECT_EQ(linha(QStringLiteral("12345678")), QStringLiteral("12345678|OUTRA ESTACAO||SANTOS|SP"));
    EXPECT_TRUE(janela->isVisible());
    EXPECT_TRUE(ui().cmdFim->isEnabled());
}

// --- the sub-dialog ----------------------------------------------------------------------------

TEST_F(CepRegister, SubDialogHandsTheCodeBackToItsCaller)
{
    struct Caso {
        const char *chamador;
        QString chamada;
        bool limpa;   // "&Limpar" before "&Fim"
    };
    // The third case repeats the first with "&Limpar" before "&Fim", to show that the cleared,
    // empty code is what gets handed back.
    const std::vector<Caso> casos = {
        {"frmTabZQDtc", ChamadaCadastroCliente, false},
        {"frmTabZQEnd", ChamadaCadastroClienteEndAv, false},
        {"frmTabZQDtc", ChamadaCadastroCliente, true},
    };
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.chamador);
        // The other caller takes the other name, so the test can show that only the caller passed
        // in is written to and re-enabled.
        ChamadorCEP *outro = chamador(c.chamador == QLatin1String("frmTabZQDtc") ? "frmTabZQEnd" : "frmTabZQDtc");
        ChamadorCEP *caller = chamador(c.chamador);
        caller->txtCEP->setText(QStringLiteral("anterior"));
        outro->txtCEP->setText(QStringLiteral("intocado"));
        // Opening as a sub-dialog disables the caller until "&Fim".
        janela = AbreCadastroCEP(caller, c.chamada);
        ASSERT_NE(janela, nullptr);
        EXPECT_FALSE(caller->isEnabled());
        // The call text is kept in `xChamada`.
        EXPECT_EQ(ui().xChamada->text(), c.chamada);
        EXPECT_TRUE(janela->isVisible());
        foca(ui().txtCEP);

        // `++n` gives "70000001", "70000002" and "70000003", so no case inserts a code an earlier
        // case already wrote.
        const QString codigo = QStringLiteral("7000000%1").arg(++n);
        procura(codigo);
        preenche(QStringLiteral("NOVA"), QStringLiteral("SANTOS"), QStringLiteral("SP"));
        QTest::mouseClick(ui().cmdIncluir, Qt::LeftButton);
        EXPECT_FALSE(linha(codigo).isEmpty());
        if (c.limpa)
            QTest::mouseClick(ui().cmdLimpar, Qt::LeftButton);
        QTest::mouseClick(ui().cmdFim, Qt::LeftButton);
        // Events are processed after "&Fim", before the caller is examined.
        QCoreApplication::processEvents();

        EXPECT_TRUE(caller->isEnabled());
        // The caller's "anterior" is replaced by the code the register held at "&Fim", or by an
        // empty string after "&Limpar".
        EXPECT_EQ(caller->txtCEP->text(), c.limpa ? QString() : codigo);
        EXPECT_EQ(caller->checagens, 0);   // no Enter: the caller checks at its own
        EXPECT_EQ(outro->txtCEP->text(), QStringLiteral("intocado"));
        EXPECT_TRUE(outro->isEnabled());
        // Both callers are closed so that the next case can build new windows under the same
        // names.
        caller->fecha();
        outro->fecha();
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
}

// The main window's menu and the registers' calls share one postal-code register.
class CepMenu : public CepRegister
{
protected:
    void SetUp() override
    {
        CepRegister::SetUp();
        // The fixture's own area is dropped, and the windows open in the main window's area
        // instead.
        area.reset();
        // The station address list is set for these tests; `TearDown` resets it with
        // `std::nullopt`.
        defineEnderecosEstacao(QList<quint32>{0x0100007f});
        principal = std::make_unique<mdiMain>();
        principal->show();
        principal->activateWindow();
        // The main window must be active before the menu is used, or the focus checks would see
        // another window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
    }
    void TearDown() override
    {
        // The main window goes first, before the station addresses are reset and the base is torn
        // down.
        principal.reset();
        defineEnderecosEstacao(std::nullopt);
        CepRegister::TearDown();
    }
    ChamadorCEP *chamadorMdi(const char *nome)
    {
        auto *c = new ChamadorCEP(QString::fromLatin1(nome));
        c->mostraEm(principal->area());
        return c;
    }
    // Counts only visible sub-windows that hold the register, so a closed register that is not yet
    // destroyed does not count.
    int registros()
    {
        int n = 0;
        for (QMdiSubWindow *s : principal->area()->subWindowList())
            if (s->isVisible() && qobject_cast<frmTabZQCep *>(s->widget()))
                ++n;
        return n;
    }
    // The menu entry's checked state follows whether the register is open.
    QAction *entrada() { return principal->acao(QStringLiteral("mnuTabZQCEP")); }

    std::unique_ptr<mdiMain> principal;
};

TEST_F(CepMenu, OpenedFromTheMenuItTouchesNoOtherWindow)
{
    ChamadorCEP *dtc = chamadorMdi("frmTabZQDtc");
    // The caller is already disabled and filled before the menu opens the register, so any
    // hand-back would show as a change.
    dtc->setEnabled(false);
    dtc->txtCEP->setText(QStringLiteral("intocado"));
    janela = qobject_cast<frmTabZQCep *>(principal->abreJanela(QStringLiteral("mnuTabZQCEP")));
    ASSERT_NE(janela, nullptr);
    EXPECT_TRUE(entrada()->isChecked());
    foca(ui().txtCEP);
    procura(QStringLiteral("01310100"));
    QTest::mouseClick(ui().cmdFim, Qt::LeftButton);
    QCoreApplication::processEvents();
    // Closing unticks the entry and leaves the caller exactly as it was: a register opened from
    // the menu hands nothing back.
    EXPECT_FALSE(entrada()->isChecked());
    EXPECT_FALSE(dtc->isEnabled());
    EXPECT_EQ(dtc->txtCEP->text(), QStringLiteral("intocado"));
}

TEST_F(CepMenu, MenuAndSubDialogShareOneWindowEitherWayRound)
{
    // Both orders must give the same single window, a ticked entry and a disabled caller.
    for (bool menuPrimeiro : {true, false}) {
        SCOPED_TRACE(menuPrimeiro ? "menu first" : "sub-dialog first");
        ChamadorCEP *dtc = chamadorMdi("frmTabZQDtc");
        frmTabZQCep *primeira = nullptr;
        frmTabZQCep *segunda = nullptr;
        if (menuPrimeiro) {
            primeira = qobject_cast<frmTabZQCep *>(principal->abreJanela(QStringLiteral("mnuTabZQCEP")));
            segunda = AbreCadastroCEP(dtc, ChamadaCadastroCliente);
        } else {
            primeira = AbreCadastroCEP(dtc, ChamadaCadastroCliente);
            EXPECT_FALSE(entrada()->isChecked());   // the sub-dialog does not tick the entry
            segunda = qobject_cast<frmTabZQCep *>(principal->abreJanela(QStringLiteral("mnuTabZQCEP")));
        }
        ASSERT_NE(primeira, nullptr);
        // The second opening returns the first window rather than a new one.
        EXPECT_EQ(primeira, segunda);
        EXPECT_EQ(registros(), 1);
        EXPECT_FALSE(dtc->isEnabled());
        EXPECT_TRUE(entrada()->isChecked());

        janela = primeira;
        foca(ui().txtCEP);
        procura(QStringLiteral("22270000"));
        QTest::mouseClick(ui().cmdFim, Qt::LeftButton);
        QCoreApplication::processEvents();
        // The hand-back reaches the caller in both orders, even when the menu opened the window
        // and the sub-dialog call only reused it.
        EXPECT_FALSE(entrada()->isChecked());
        EXPECT_TRUE(dtc->isEnabled());
        EXPECT_EQ(dtc->txtCEP->text(), QStringLiteral("22270000"));
        EXPECT_EQ(registros(), 0);
        dtc->fecha();
        QCoreApplication::processEvents();
    }
}

// On the demo database a code inserted through the window of the menu entry is then found by the
// postal-code picker.
TEST_F(CepMenu, ACodeInsertedFromTheMenuIsFoundByThePicker)
{
    // The code is inserted through the window the menu opened, then the fields are cleared, so the
    // later lookup has to come from the picker.
    janela = qobject_cast<frmTabZQCep *>(principal->abreJanela(QStringLiteral("mnuTabZQCEP")));
    ASSERT_NE(janela, nullptr);
    foca(ui().txtCEP);
    procura(QStringLiteral("13010001"));
    preenche(QStringLiteral("BARAO DE JAGUARA"), QStringLiteral("CAMPINAS"), QStringLiteral("SP"));
    QTest::mouseClick(ui().cmdIncluir, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), ui().txtCEP);
    QTest::mouseClick(ui().cmdLimpar, Qt::LeftButton);

    QStringList achados;
    // The handler is registered before F2. It searches by city, collects column 0 of every data
    // row and double-clicks the row of the new code.
    test::NoProximoDialogo<frmBuscaCEP>([&](frmBuscaCEP &b) {
        b.ui.txtCidade->setText(QStringLiteral("CAMPINAS"));
        QTest::mouseClick(b.ui.cmdConsultar, Qt::LeftButton);
        for (int l = 1; l < b.grade().rows(); ++l)
            achados << b.grade().textMatrix(l, 0);
        // `indexOf` gives -1 when the code is missing, which becomes 0 and fails the assertion;
        // otherwise the +1 skips the title row.
        const int linha = int(achados.indexOf(QStringLiteral("13010001"))) + 1;
        ASSERT_GT(linha, 0);
        QPoint p;
        QWidget *w = b.grade().localCelula(linha, 0, &p);
        ASSERT_NE(w, nullptr);
        QTest::mouseDClick(w, Qt::LeftButton, {}, p);
    });
    QTest::keyClick(ui().txtCEP, Qt::Key_F2);
    // The pick fills the code asynchronously; the lookup has run once change and delete are
    // enabled.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ui().txtCEP->valor() == QLatin1String("13010001") && manutencao() == QLatin1String("-AE"); }));
    // Only the two CAMPINAS codes are listed, the new one first.
    EXPECT_EQ(achados, (QStringList{QStringLiteral("13010001"), QStringLiteral("13015002")}));
    EXPECT_EQ(ui().txtEndereço->text(), QStringLiteral("BARAO DE JAGUARA"));
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
}

// --- the import --------------------------------------------------------------------------------

// A line of the file: code, district (20), street (30), city (30), state.
QByteArray LinhaArquivo(const char *cep, const char *bairro, const char *rua, const char *cidade, const char *uf)
{
    // Each field is padded with blanks or cut to its width. The code and state are taken as given,
    // so a 7-character code shifts every later field one place to the left.
    const auto campo = [](const char *t, int n) { return QByteArray(t).leftJustified(n, ' ', true); };
    // With an 8-digit code and a 2-letter state a line is 8 + 20 + 30 + 30 + 2 = 90 bytes.
    return QByteArray(cep) + campo(bairro, 20) + campo(rua, 30) + campo(cidade, 30) + QByteArray(uf);
}

class CepImport : public test::SessaoTeste
{
protected:
    void SetUp() override
    {
        SessaoTeste::SetUp();
        // The demo rows are loaded and their codes recorded in `antes`, so each test can tell
        // whether the import changed the table.
        tdb->loadDemo(banco());
        // The program-end hook only counts calls; `TearDown` removes it with an empty function.
        defineFimPrograma([this]() { ++fins; });
        antes = codigos();
    }
    void TearDown() override
    {
        defineFimPrograma({});
        SessaoTeste::TearDown();
    }
    QStringList codigos()
    {
        QStringList out;
        // Codes are ordered, so the lists compare independently of insertion order.
        for (dao::Recordset rs = banco().openRecordset(QStringLiteral("SELECT CEP FROM CEP ORDER BY CEP")); !rs.eof(); rs.moveNext())
            out << rs.text(0);
        return out;
    }
    void grava(const QString &nome, const QByteArray &dados)
    {
        // The file is closed when `f` goes out of scope, before the import reads it.
        QFile f(pasta.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dados);
    }

    test::ScriptedMessages msgs;
    QTemporaryDir pasta;
    QStringList antes;
    int fins = 0;
};

TEST_F(CepImport, FilesOfEveryKind)
{
    const QByteArray a = LinhaArquivo("11111111", "CENTRO", "DIREITA", "SÃO PAULO", "SP");
    const QByteArray b = LinhaArquivo("22222222", "VILA", "DAS FLORES", "SANT'ANA", "SP");
    struct Caso {
        const char *nome;
        QByteArray conteudo;   // written as "CEP.TXT" unless empty and 'semArquivo'
        bool semArquivo;
        QStringList codigos;   // the table afterwards (empty: the demo rows stay)
        QString mensagem;
    };
    // An import replaces the table, so only the imported codes remain, and an empty file leaves it
    // with none. A short line with a full code is kept ("33333333CENTRO"), while "1234" is
    // rejected. "4444444" shifts the next field in, so its code reads "4444444X". A repeated code
    // keeps the first row and rejects the second.
    const std::vector<Caso> casos = {
        {"good lines, CR LF", a + "\r\n" + b + "\r\n", false, {"11111111", "22222222"}, cep::TextoImportacaoConcluida(2, 0)},
        {"LF and no end", a + "\n" + b, false, {"11111111", "22222222"}, cep::TextoImportacaoConcluida(2, 0)},
        {"short lines", a + "\r\n33333333CENTRO\r\n1234\r\n", false, {"11111111", "33333333"}, cep::TextoImportacaoConcluida(2, 1)},
        {"7-digit code", a + "\r\n" + LinhaArquivo("4444444 ", "X", "Y", "Z", "SP") + "\r\n" + LinhaArquivo("4444444", "X", "Y", "Z", "SP") + "\r\n", false, {"11111111"}, cep::TextoImportacaoConcluida(1, 2)},
        {"code with a quote", LinhaArquivo("5555'555", "X", "Y", "Z", "SP") + "\r\n" + b + "\r\n", false, {"22222222"}, cep::TextoImportacaoConcluida(1, 1)},
        {"repeated code", a + "\r\n" + LinhaArquivo("11111111", "OUTRO", "OUTRA", "OUTRA", "RJ") + "\r\n", false, {"11111111"}, cep::TextoImportacaoConcluida(1, 1)},
        {"empty file", QByteArray(), false, {}, cep::TextoImportacaoConcluida(0, 0)},
        {"missing file", QByteArray(), true, {}, cep::TextoArquivoAusente},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts from the demo codes, stored with the placeholder address 'DEMO'.
        banco().execute(QStringLiteral("DELETE FROM CEP"));
        for (const QString &k : antes)
            banco().execute(QStringLiteral("INSERT INTO CEP (CEP, ENDERECO) VALUES ('%1', 'DEMO')").arg(k));
        // The file is removed first, so that the missing-file case really finds none.
        QFile::remove(pasta.filePath(QStringLiteral("CEP.TXT")));
        if (!c.semArquivo)
            grava(QStringLiteral("CEP.TXT"), c.conteudo);
        msgs.clear();
        const cep::ResultadoImportacao r = cep::ImportaCEP(pasta.path());
        EXPECT_EQ(msgs.texts(), QStringList{c.mensagem});
        if (c.semArquivo) {
            EXPECT_EQ(r.status, cep::StatusImportacao::ArquivoAusente);
            // A missing file leaves the table exactly as it was, with its own message.
            EXPECT_EQ(codigos(), antes);
        } else {
            EXPECT_EQ(r.status, cep::StatusImportacao::Importado);
            EXPECT_EQ(codigos(), c.codigos);
        }
    }
    // None of these cases ends the program.
    EXPECT_EQ(fins, 0);
}

TEST_F(CepImport, FieldsAreCutByPositionFromCodePage1252)
{
    // "SÃO PAULO" with Ã as one byte; an apostrophe in the city; a lower-case file name.
    const auto cp = [](const QString &s) {
        QByteArray out;
        // Each character becomes one byte of its code unit. For these letters that byte is the
        // same in code page 1252, so "Ã" or "É" takes one byte.
        for (const QChar c : s)
            out += char(c.unicode());
        return out;
    };
    // The state is followed by "IGNORADO", so anything past the state's two places must be
    // dropped.
    const QByteArray linha = QByteArray("01001000") + cp(QStringLiteral("SÉ").leftJustified(20)) + cp(QStringLiteral("PRAÇA DA SÉ").leftJustified(30))
                             + cp(QStringLiteral("SANT'ANA DO LIVRAMENTO").leftJustified(30)) + "RS" + "IGNORADO";
    // A lower-case file name, still found by the import.
    grava(QStringLiteral("cep.txt"), linha + "\r\n");
    EXPECT_EQ(cep::ImportaCEP(pasta.path()).importados, 1);
    dao::Recordset rs = banco().openRecordset(QStringLiteral("SELECT CEP, ENDERECO, TIPOLOGR, COMPLEMENTO, BAIRRO, CIDADE, UF FROM CEP"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text(QStringLiteral("ENDERECO")).trimmed(), QStringLiteral("PRAÇA DA SÉ"));
    EXPECT_EQ(rs.text(QStringLiteral("BAIRRO")).trimmed(), QStringLiteral("SÉ"));
    // As in the register, the apostrophe is stored as a blank.
    EXPECT_EQ(rs.text(QStringLiteral("CIDADE")).trimmed(), QStringLiteral("SANT ANA DO LIVRAMENTO"));
    // The state is stored exactly as two letters, with no padding.
    EXPECT_EQ(rs.text(QStringLiteral("UF")), QStringLiteral("RS"));
    // The file has no street type or complement, so both columns stay NULL.
    EXPECT_TRUE(rs.isNull(QStringLiteral("TIPOLOGR")));
    EXPECT_TRUE(rs.isNull(QStringLiteral("COMPLEMENTO")));
}

TEST_F(CepImport, AMissingFolderChangesNothing)
{
    grava(QStringLiteral("CEP.TXT"), LinhaArquivo("11111111", "A", "B", "C", "SP"));
    // A missing subfolder, a path that names a file, and an empty string are each refused as an
    // invalid folder, with the table untouched.
    for (const QString &d : {pasta.filePath(QStringLiteral("nada")), pasta.filePath(QStringLiteral("CEP.TXT")), QString()}) {
        msgs.clear();
        EXPECT_EQ(cep::ImportaCEP(d).status, cep::StatusImportacao::DiretorioInvalido);
        EXPECT_EQ(msgs.texts(), QStringList{cep::TextoDiretorioInvalido});
    }
    EXPECT_EQ(codigos(), antes);
}

// One 7-digit code among good lines: exactly the others are in CEP, 1 line rejected.
TEST_F(CepImport, ASevenDigitCodeIsTheOneRejectedLine)
{
    // The middle line's code is 7 digits and a blank, so it is the one line rejected.
    grava(QStringLiteral("CEP.TXT"), LinhaArquivo("01001000", "SE", "PRACA DA SE", "SAO PAULO", "SP") + "\r\n"
                                         + LinhaArquivo("2001000 ", "CENTRO", "RIO BRANCO", "RIO DE JANEIRO", "RJ") + "\r\n"
                                         + LinhaArquivo("30110000", "CENTRO", "AFONSO PENA", "BELO HORIZONTE", "MG") + "\r\n");
    const cep::ResultadoImportacao r = cep::ImportaCEP(pasta.path());
    EXPECT_EQ(r.importados, 2);
    EXPECT_EQ(r.rejeitadas, 1);
    EXPECT_EQ(codigos(), (QStringList{QStringLiteral("01001000"), QStringLiteral("30110000")}));
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Importação concluída: 2 CEP(s) importado(s), 1 linha(s) rejeitada(s).")});
}

// A refusal by the server in the middle rolls the whole import back: the old directory stays.
TEST_F(CepImport, ADatabaseFailureInTheMiddleKeepsTheOldTable)
{
    // Each engine gets a trigger that fails only the insert of "22222222", the second of three
    // lines.
    if (tdb->engine() == test::TestEngine::Sqlite) {
        banco().execute(QStringLiteral("CREATE TRIGGER CEP_FALHA BEFORE INSERT ON CEP WHEN NEW.CEP = '22222222' BEGIN SELECT RAISE(ABORT, 'falha forcada'); END"));
    } else {
        banco().execute(QStringLiteral("CREATE FUNCTION cep_falha() RETURNS trigger AS $$ BEGIN IF NEW.CEP = '22222222' THEN RAISE EXCEPTION 'falha forcada'; END IF; RETURN NEW; END; $$ LANGUAGE plpgsql"));
        banco().execute(QStringLiteral("CREATE TRIGGER cep_falha BEFORE INSERT ON CEP FOR EACH ROW EXECUTE FUNCTION cep_falha()"));
    }
    grava(QStringLiteral("CEP.TXT"), LinhaArquivo("11111111", "A", "B", "C", "SP") + "\r\n" + LinhaArquivo("22222222", "A", "B", "C", "SP") + "\r\n"
                                         + LinhaArquivo("33333333", "A", "B", "C", "SP") + "\r\n");
    EXPECT_EQ(cep::ImportaCEP(pasta.path()).status, cep::StatusImportacao::Falhou);
    // The first line's insert and the removal of the demo rows are undone as well, so the table
    // holds exactly the demo codes.
    EXPECT_EQ(codigos(), antes);
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::ErroPadrao);
    // The failure is reported in one standard error box and asks the program to end once.
    EXPECT_EQ(fins, 1);
}

// The invisible button runs the import over the print folder and gives the focus to the code.
TEST_F(CepRegister, TheImportButtonReadsThePrintFolder)
{
    QTemporaryDir pasta;
    // The import reads its file from this session folder.
    sessao().DiretorioAnexos = pasta.path();
    {
        QFile f(pasta.filePath(QStringLiteral("CEP.TXT")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Written in its own block, so the file is closed before the button reads it.
        f.write(LinhaArquivo("01001000", "SE", "PRACA DA SE", "SAO PAULO", "SP") + "\r\n");
    }
    abre();
    // The focus starts in the address, so the test can show that the import moves it to the code.
    foca(ui().txtEndereço);
    // The button is hidden, but `click()` still runs it.
    ui().cmdImportar->click();
    EXPECT_EQ(msgs.texts(), QStringList{cep::TextoImportacaoConcluida(1, 0)});
    // The one imported line replaces the demo rows.
    EXPECT_EQ(contaCEP(), 1);
    EXPECT_EQ(QApplication::focusWidget(), ui().txtCEP);
}

}   // namespace

// An emoji typed into the last free place of "Endereço" (80) does not fit: it is refused whole,
// so the field and the row hold no half of it, and the window goes on.
TEST_F(CepRegister, AnEmojiTypedIntoTheLastPlaceIsRefusedWhole)
{
    // "RUA " (4) plus 75 'X' is 79 places, leaving one free in the 80 of the address.
    const QString rua = QStringLiteral("RUA ") + QString(75, QLatin1Char('X'));   // 79 places
    // Nothing is typed after the emoji, and the expected text is `rua` itself: the field and the
    // stored row hold no part of the emoji, and no message is shown.
    incluiComEmoji(QStringLiteral("12345679"), rua, QString(), rua);
    EXPECT_TRUE(janela->isVisible());
}
