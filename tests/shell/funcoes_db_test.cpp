// The function-code register, typed and clicked, with a second connection as another station.

#include "Digitacao.h"
#include "ScriptedMessages.h"
#include "JanelaSobTeste.h"

#include "core/forms/Encerramento.h"
#include "core/forms/Erros.h"
#include "shell/CatalogoFuncoes.h"
#include "shell/frmTabZQFun.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>

using namespace zq;
using zq::test::digita;
using zq::test::foca;

namespace {

// The window's controls, found by their names.
struct Controles {
    // Every control is found by object name through de. A missing one is reported as a failure
    // naming it, and construction still goes on with a null pointer for that member.
    explicit Controles(QWidget *j)
        : txtCódigo(de<QLineEdit>(j, "txtCódigo")), txtDescrição(de<QLineEdit>(j, "txtDescrição")),
          txtNome(de<QLineEdit>(j, "txtNome")), txtModulo(de<QLineEdit>(j, "txtModulo")),
          cmdIncluir(de<QPushButton>(j, "cmdIncluir")), cmdAlterar(de<QPushButton>(j, "cmdAlterar")),
          cmdExcluir(de<QPushButton>(j, "cmdExcluir")), cmdLimpar(de<QPushButton>(j, "cmdLimpar")),
          cmdAnterior(de<QPushButton>(j, "cmdAnterior")), cmdPróximo(de<QPushButton>(j, "cmdPróximo")),
          grdconsulta(de<Grade>(j, "grdconsulta"))
    {
    }
    template <class T>
    static T *de(QWidget *j, const char *nome)
    {
        // The names hold accented letters, so they are read as UTF-8 before the search.
        T *w = j->findChild<T *>(QString::fromUtf8(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
    QLineEdit *txtCódigo, *txtDescrição, *txtNome, *txtModulo;
    QPushButton *cmdIncluir, *cmdAlterar, *cmdExcluir, *cmdLimpar, *cmdAnterior, *cmdPróximo;
    Grade *grdconsulta;
};

// The window is not opened in SetUp, so a test can seed rows through insere before abre builds the
// window over them.
class FuncoesTest : public test::JanelaSobTeste<frmTabZQFun>
{
protected:
    FuncoesTest() : JanelaSobTeste(false) {}

    void SetUp() override
    {
        JanelaSobTeste::SetUp();
        separaEstacoes();
    }

    void abre()
    {
        area = std::make_unique<QMdiArea>();
        area->resize(900, 760);
        janela = new frmTabZQFun;
        janela->mostraEm(area.get());
        // The controls are looked up right after the window is placed in the area. Every later
        // helper reaches them through ui().
        controles = std::make_unique<Controles>(janela);
        area->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(area.get()));
        // The wait for focus on the code field matters because procura types into it and many
        // checks compare the focused widget.
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == ui().txtCódigo; }));
    }

    Controles &ui() { return *controles; }
    // Enter after the typed code runs the window's look-up of that code.
    void procura(const QString &codigo)
    {
        digita(ui().txtCódigo, codigo);
        enter();
    }
    // Encodes the enabled state of Incluir, Alterar and Excluir as three letters. Only Incluir on
    // gives "I--", and Alterar with Excluir gives "-AE".
    QString manutencao()
    {
        return QString(ui().cmdIncluir->isEnabled() ? "I" : "-") + (ui().cmdAlterar->isEnabled() ? "A" : "-")
               + (ui().cmdExcluir->isEnabled() ? "E" : "-");
    }
    // Writes through the second connection, with the code blank-filled to 8, e.g. "500" becomes
    // "500     ". The description goes into the statement as given, so it must hold no apostrophe.
    void insere(const char *funcao, const char *descricao)
    {
        outraEstacao().execute(QStringLiteral("INSERT INTO ZYMZQMENUSEL (FUNCAO, DESCRICAO, NOME, MODULO) VALUES ('%1', '%2', 'mnu', 'ZQ')")
                            .arg(QString::fromLatin1(funcao).leftJustified(8), QString::fromUtf8(descricao)));
    }
    // Reads the table through the other connection in FUNCAO order, so the result reflects the
    // stored rows rather than the window's grid.
    QStringList codigos()
    {
        QStringList out;
        dao::Recordset rs = outraEstacao().openRecordset("SELECT FUNCAO FROM ZYMZQMENUSEL ORDER BY FUNCAO");
        for (; !rs.eof(); rs.moveNext())
            out << rs.text("FUNCAO");
        return out;
    }
    QStringList colunaGrade(int c)
    {
        QStringList out;
        Grade *g = ui().grdconsulta;
        for (int l = g->fixedRows(); l < g->rows(); ++l)
            out << g->textMatrix(l, c);
        return out;
    }
    std::unique_ptr<Controles> controles;
};

// Pads to eight blanks on the right, e.g. "1" becomes "1       ", the form codes are compared in.
QString oito(const char *t) { return QString::fromLatin1(t).leftJustified(8, QLatin1Char(' ')); }

}   // namespace

TEST_F(FuncoesTest, CodesAreStoredAsTypedBlankFilledTo8)
{
    abre();
    EXPECT_TRUE(janela->windowTitle().startsWith(QStringLiteral("Códigos de Funções do Sistema - DEMO (ARMAZENS GERAIS) - ")));
    const struct {
        const char *digitado;
        const char *guardado;
    } casos[] = {
        {"7", "7       "},
        {" 7", " 7      "},         // a leading blank makes another code
        {"7'1", "7 1     "},        // an apostrophe becomes a blank
        {"123456789", "12345678"},
    };
    // A new code switches on only Incluir and moves the focus to the description. After the
    // insert, the focus is back on the code field, ready for the next case.
    for (const auto &c : casos) {
        procura(QString::fromLatin1(c.digitado));
        EXPECT_EQ(ui().txtCódigo->text(), QString::fromLatin1(c.guardado)) << c.digitado;
        EXPECT_EQ(manutencao(), QStringLiteral("I--")) << c.digitado;
        EXPECT_EQ(QApplication::focusWidget(), ui().txtDescrição) << c.digitado;
        digita(ui().txtDescrição, QStringLiteral("Funcao ") + QString::fromLatin1(c.digitado));
        clica(ui().cmdIncluir);
        EXPECT_TRUE(msgs.shown.isEmpty()) << c.digitado << ": " << msgs.texts().join('|').toStdString();
        EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == ui().txtCódigo; }));
    }
    // Text order, not numeric: the blank-led " 7" sorts first and "12345678" sorts before "7
    // ".
    EXPECT_EQ(codigos(), (QStringList{" 7      ", "12345678", "7       ", "7 1     "}));
    dao::Recordset rs = outraEstacao().openRecordset("SELECT DESCRICAO, NOME FROM ZYMZQMENUSEL WHERE FUNCAO = '7       '");
    // The description is stored blank-filled to 80. NOME, never typed, is stored as 80 blanks.
    EXPECT_EQ(rs.text("DESCRICAO"), QStringLiteral("Funcao 7").leftJustified(80));
    EXPECT_EQ(rs.text("NOME"), QString(80, QLatin1Char(' ')));

    // The look-up of a known code shows its row, switches on "&Alterar" and "&Excluir".
    procura(QStringLiteral("7"));
    EXPECT_EQ(ui().txtDescrição->text(), QStringLiteral("Funcao 7"));
    EXPECT_EQ(manutencao(), QStringLiteral("-AE"));
    // The apostrophe becomes a blank when the focus leaves the module field, which is why the
    // focus moves to txtNome before the check.
    digita(ui().txtModulo, QStringLiteral("ZQ'X"));
    foca(ui().txtNome);
    EXPECT_EQ(ui().txtModulo->text(), QStringLiteral("ZQ X"));
    clica(ui().cmdAlterar);
    rs = outraEstacao().openRecordset("SELECT MODULO FROM ZYMZQMENUSEL WHERE FUNCAO = '7       '");
    EXPECT_EQ(rs.text("MODULO").trimmed(), QStringLiteral("ZQ X"));
    EXPECT_EQ(fins, 0);
}

TEST_F(FuncoesTest, BlankCodeRefusedBeforeAnyStatement)
{
    abre();
    // Any statement now would fail and end the program.
    outraEstacao().execute("DROP TABLE ZYMZQMENUSEL");
    // Both the empty code and three blanks get the same warning, keep the focus on the code and
    // leave all three buttons off. With the table dropped, a pass shows that no statement ran.
    for (const char *branco : {"", "   "}) {
        msgs.clear();
        procura(QString::fromLatin1(branco));
        EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Código de Função do Sistema inválido, verifique e corrija ")});
        EXPECT_EQ(msgs.shown.value(0).tipo, TipoCaixa::Aviso);
        EXPECT_EQ(QApplication::focusWidget(), ui().txtCódigo);
        EXPECT_EQ(manutencao(), QStringLiteral("---"));
    }
    EXPECT_EQ(fins, 0);
}

TEST_F(FuncoesTest, DescriptionRequiredAndAnExistingCodeNotInsertedTwice)
{
    abre();
    // An empty description refuses the insert, and the table stays empty.
    procura(QStringLiteral("500"));
    clica(ui().cmdIncluir);
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Descrição inválida, não pode estar em branco")});
    EXPECT_TRUE(codigos().isEmpty());

    // Another station inserts the code after this one looked it up.
    msgs.clear();
    procura(QStringLiteral("500"));
    EXPECT_EQ(manutencao(), QStringLiteral("I--"));
    digita(ui().txtDescrição, QStringLiteral("Daqui"));
    // The other station's row lands between this window's look-up and its insert. The insert is
    // refused, the other row keeps its description, and Limpar stays enabled.
    insere("500", "De lá");
    clica(ui().cmdIncluir);
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Registro já cadastrado, verifique e corrija")});
    EXPECT_EQ(codigos(), QStringList{oito("500")});
    dao::Recordset rs = outraEstacao().openRecordset("SELECT DESCRICAO FROM ZYMZQMENUSEL");
    EXPECT_EQ(rs.text("DESCRICAO"), QStringLiteral("De lá"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == ui().txtCódigo; }));
    EXPECT_TRUE(ui().cmdLimpar->isEnabled());
    EXPECT_EQ(fins, 0);
}

TEST_F(FuncoesTest, BrowsingWrapsAtBothEnds)
{
    insere("1", "1-. &Tabelas");
    insere("11", "1.1-. &Utilitários");
    insere("111", "1.1.1-. Funções");
    insere("2", "2-. &Movimento");
    abre();
    clica(ui().cmdPróximo);   // from an empty code: the first
    EXPECT_EQ(ui().txtCódigo->text(), oito("1"));
    EXPECT_EQ(ui().txtDescrição->text(), QStringLiteral("1-. &Tabelas"));
    clica(ui().cmdPróximo);
    // "11" follows "1" in text order. A code reached by browsing leaves all three maintenance
    // buttons off.
    EXPECT_EQ(ui().txtCódigo->text(), oito("11"));
    EXPECT_EQ(QApplication::focusWidget(), ui().txtCódigo);
    EXPECT_EQ(manutencao(), QStringLiteral("---"));

    // "2" is typed without Enter, so Próximo starts from the last code and wraps to the first.
    digita(ui().txtCódigo, QStringLiteral("2"));
    clica(ui().cmdPróximo);   // beyond the last: the first
    EXPECT_EQ(ui().txtCódigo->text(), oito("1"));
    clica(ui().cmdAnterior);  // before the first: the last
    EXPECT_EQ(ui().txtCódigo->text(), oito("2"));
    EXPECT_EQ(ui().txtDescrição->text(), QStringLiteral("2-. &Movimento"));
    // Text order 1, 11, 111, 2 makes "111" the code before "2".
    clica(ui().cmdAnterior);
    EXPECT_EQ(ui().txtCódigo->text(), oito("111"));
    EXPECT_EQ(ui().txtDescrição->text(), QStringLiteral("1.1.1-. Funções"));

    // On an empty table the bounds stay in the code and nothing is shown.
    outraEstacao().execute("DELETE FROM ZYMZQMENUSEL");
    clica(ui().cmdAnterior);
    // With no rows, Anterior leaves "ZZZZZZZZ" in the code field, and the description keeps the
    // text shown before.
    EXPECT_EQ(ui().txtCódigo->text(), QStringLiteral("ZZZZZZZZ"));
    EXPECT_EQ(ui().txtDescrição->text(), QStringLiteral("1.1.1-. Funções"));
    clica(ui().cmdPróximo);
    // Próximo on the empty table leaves eight blanks in the code field.
    EXPECT_EQ(ui().txtCódigo->text(), QString(8, QLatin1Char(' ')));
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
}

TEST_F(FuncoesTest, DeleteRefusedWhileAnyCompanysGrantUsesTheCode)
{
    insere("111", "1.1.1-. Funções");
    insere("112", "1.1.2-. Permissões a Funções");
    // Company 02's grant uses code 111, which blocks its deletion. Code 112 has no grant and can
    // be deleted.
    outraEstacao().execute("INSERT INTO AUTORIZAMATRZ (CODIGOEMP, MATRICULA, FUNCAO) VALUES ('02', 'OUTRO          ', '111     ')");
    abre();
    procura(QStringLiteral("111"));
    clica(ui().cmdExcluir);
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Código de Função do Sistema não pode ser excluído, há registros associados a ele")});
    EXPECT_EQ(codigos(), (QStringList{oito("111"), oito("112")}));

    msgs.clear();
    procura(QStringLiteral("112"));
    clica(ui().cmdExcluir);
    EXPECT_TRUE(msgs.shown.isEmpty());
    EXPECT_EQ(codigos(), QStringList{oito("111")});
    EXPECT_EQ(ui().txtDescrição->text(), QStringLiteral("1.1.2-. Permissões a Funções"));   // the fields keep their texts
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == ui().txtCódigo; }));
    // After the delete, the grid is reread and lists only the code left.
    EXPECT_EQ(colunaGrade(0), QStringList{oito("111")});
}

TEST_F(FuncoesTest, GridListsTheLoadedCatalogueInTextOrderWithTheGroupsUnderlined)
{
    ASSERT_TRUE(CarregaCatalogoMenu());
    abre();
    Grade *g = ui().grdconsulta;
    // Thirty-six rows, the title row included.
    ASSERT_EQ(g->rows(), 36);
    EXPECT_EQ(g->fixedRows(), 1);
    EXPECT_EQ(g->fixedCols(), 1);
    EXPECT_EQ(g->textMatrix(0, 0), QStringLiteral("Função"));
    EXPECT_EQ(g->textMatrix(0, 3), QStringLiteral("Módulo"));
    EXPECT_GE(g->colWidth(0) + g->colWidth(1) + g->colWidth(2) + g->colWidth(3), 10075);

    const QStringList codigos = colunaGrade(0);
    // "115" before "12" and "27" before "271" show that the codes sort as text.
    EXPECT_LT(codigos.indexOf(oito("115")), codigos.indexOf(oito("12")));
    EXPECT_LT(codigos.indexOf(oito("27")), codigos.indexOf(oito("271")));
    EXPECT_EQ(codigos.first(), oito("1"));
    QStringList sublinhadas;
    // No description cell keeps an '&', and code cells are never underlined. Each row whose
    // description cell is underlined is recorded, e.g. row 1 shows "1-. Tabelas".
    for (int l = 1; l < g->rows(); ++l) {
        EXPECT_FALSE(g->textMatrix(l, 1).contains(QLatin1Char('&')));
        EXPECT_FALSE(g->cellFontUnderline(l, 0));
        if (g->cellFontUnderline(l, 1))
            sublinhadas << g->textMatrix(l, 0).trimmed();
    }
    EXPECT_EQ(sublinhadas, (QStringList{"1", "11", "2", "27", "3", "31"}));
    EXPECT_EQ(g->textMatrix(1, 1), QStringLiteral("1-. Tabelas"));

    // The first click on a title sorts descending, the next ascending.
    QPoint centro;
    // localCelula gives the widget under the title cell and fills centro with the point to click.
    // The cell is fetched again before the second click.
    QWidget *titulo = g->localCelula(0, 0, &centro);
    ASSERT_NE(titulo, nullptr);
    QTest::mouseClick(titulo, Qt::LeftButton, {}, centro);
    EXPECT_EQ(colunaGrade(0).first(), oito("35"));
    EXPECT_EQ(colunaGrade(0).last(), oito("1"));
    titulo = g->localCelula(0, 0, &centro);
    QTest::mouseClick(titulo, Qt::LeftButton, {}, centro);
    EXPECT_EQ(colunaGrade(0).first(), oito("1"));

    // A double click on a row looks its code up.
    const int linha = colunaGrade(0).indexOf(oito("111")) + 1;
    QWidget *celula = g->localCelula(linha, 1, &centro);
    ASSERT_NE(celula, nullptr);
    QTest::mouseDClick(celula, Qt::LeftButton, {}, centro);
    EXPECT_EQ(ui().txtCódigo->text(), oito("111"));
    EXPECT_EQ(ui().txtNome->text(), QStringLiteral("mnuTabZQFun"));
    EXPECT_EQ(manutencao(), QStringLiteral("-AE"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == ui().txtDescrição; }));
}

TEST_F(FuncoesTest, EmptyCatalogueShowsTheTitlesAndOneEmptyRow)
{
    abre();
    Grade *g = ui().grdconsulta;
    // An empty table still shows the title row plus one empty row, and the grid stays visible.
    ASSERT_EQ(g->rows(), 2);
    EXPECT_EQ(g->textMatrix(0, 1), QStringLiteral("Descrição"));
    EXPECT_EQ(g->textMatrix(1, 0), QString());
    EXPECT_TRUE(g->isVisible());

    // The grid is read again when the focus comes back to the code.
    insere("3", "3-. &Consultas");
    // Limpar brings the focus back to the code field, which rereads the grid. The new row shows up
    // underlined, just as the '&' entries of the catalogue did.
    clica(ui().cmdLimpar);
    EXPECT_EQ(colunaGrade(0), QStringList{oito("3")});
    EXPECT_TRUE(g->cellFontUnderline(1, 1));
}
