// The export window driven as a user drives it: choosing the file, ticking the options, typing
// the delimiter, "&Gera Arquivo", "&Limpar"; the file read back.

#include "core/dialogs/frmTabExpGrid.h"
#include "Impressao.h"
#include "ScriptedMessages.h"

#include "core/grid/Grade.h"
#include "core/db/Sessao.h"
#include "platform/Arquivos.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cerrno>

using namespace zq;
using zq::test::ScriptedMessages;

namespace {

// A query window with its result grid.
class Consulta : public JanelaFilha
{
public:
    // Builds a grid of three rows and four columns: row 0 holds the titles and rows 1 and 2 the
    // data. Column 1 is a key that the exports are expected to leave out. Row 2 column 2 holds a
    // ';', the delimiter used in the CSV test.
    Consulta()
    {
        setObjectName(QStringLiteral("frmConZQTeste"));
        resize(500, 300);
        grade = new Grade(this);
        grade->setObjectName(QStringLiteral("grdconsulta"));
        grade->resize(480, 200);
        grade->setRows(3);
        grade->setCols(4);
        // Each entry gives the row, column, alignment code and UTF-8 text of one cell. The titles
        // use alignment 1, except Quantidade, which uses 4; the Quantidade data cells use 7.
        const struct {
            int l, c, a;
            const char *t;
        } celulas[] = {
            {0, 0, 1, "Código"}, {0, 1, 1, "Chave"},    {0, 2, 1, "Descrição"},    {0, 3, 4, "Quantidade"},
            {1, 0, 1, "001"},    {1, 1, 1, "20240101"}, {1, 2, 1, "Caixa média"},  {1, 3, 7, "1.234,500"},
            {2, 0, 1, "002"},    {2, 1, 1, "20240102"}, {2, 2, 1, "Fita; larga"},  {2, 3, 7, "12,000"},
        };
        for (const auto &c : celulas) {
            grade->setTextMatrix(c.l, c.c, QString::fromUtf8(c.t));
            grade->setCellAlignment(c.l, c.c, c.a);
        }
        grade->setColWidth(0, 600);
        // A width of 0 hides the key column, and both export tests expect it missing from the
        // file.
        grade->setColWidth(1, 0);
        grade->setColWidth(2, 1500);
        // The fixed-width test turns these widths into field sizes: 600 becomes 10 characters,
        // 1500 becomes 19 and 1000 becomes 14.
        grade->setColWidth(3, 1000);
    }
    Grade *grade;
};

class Exportacao : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sessao().limpa();
        // The registration number keeps its trailing blanks and the company name is long. The
        // title test expects "JOAO" trimmed and the company cut to "EMPRESA DE TEST", its first 15
        // characters.
        sessao().MatriculaUsuario = QStringLiteral("JOAO           ");
        sessao().NomeEmpresaLogada = QStringLiteral("EMPRESA DE TESTE LOGISTICA LTDA");
        area = std::make_unique<QMdiArea>();
        area->resize(1000, 700);
        consulta = new Consulta;
        consulta->mostraEm(area.get());
        area->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(area.get()));
        // Replaces the file dialog with a callback that counts each call and returns escolha.
        // std::nullopt plays a cancelled dialog and an empty QString an empty file name.
        defineEscolhaArquivoExportacao([this](QWidget *) {
            ++dialogos;
            return escolha;
        });
    }
    void TearDown() override
    {
        // The hook is cleared first because its lambda captures this fixture, which is about to go
        // away.
        defineEscolhaArquivoExportacao({});
        area.reset();
        sessao().limpa();
    }

    // Opens the export of the query window's grid.
    void abre()
    {
        // exporta gives nullptr when it refuses the grid, so the assertion stops the test before
        // any control lookup goes through a null window.
        janela = frmTabExpGrid::exporta(consulta->grade);
        ASSERT_NE(janela, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(janela));
    }

    // Looks the control up by object name; a wrong name gives nullptr, and the test then crashes
    // at the call rather than failing an expectation.
    template <class T> T *ctl(const char *nome) { return janela->findChild<T *>(QString::fromUtf8(nome)); }
    QLineEdit *txtArqLog() { return ctl<QLineEdit>("txtArqLog"); }
    QLineEdit *txtDelimitador() { return ctl<QLineEdit>("txtDelimitador"); }
    QCheckBox *chkSemAcento() { return ctl<QCheckBox>("chkSemAcento"); }
    QCheckBox *chkDelimitar() { return ctl<QCheckBox>("chkDelimitar"); }
    QPushButton *cmdIncluir() { return ctl<QPushButton>("cmdIncluir"); }
    QPushButton *cmdLimpar() { return ctl<QPushButton>("cmdLimpar"); }
    QPushButton *cmdFim() { return ctl<QPushButton>("cmdFim"); }

    void foca(QWidget *w)
    {
        // The focus change is not taken for granted: the assertion waits until the application
        // reports w as the focus widget.
        w->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([w] { return QApplication::focusWidget() == w; }));
    }
    // Polls with qWaitFor's default timeout, so a focus move that happens after an event is still
    // seen.
    bool temFoco(QWidget *w) { return QTest::qWaitFor([w] { return QApplication::focusWidget() == w; }); }
    // A click on a check box's label, where a user clicks it.
    void marca(QCheckBox *c) { QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(8, c->height() / 2)); }
    // Chooses the file by a double click on the file field.
    void escolhe(const QString &caminho)
    {
        // Must be set before the double click because the callback reads escolha at the moment the
        // dialog would open.
        escolha = caminho;
        QTest::mouseDClick(txtArqLog(), Qt::LeftButton);
    }
    void delimitador(const QString &d)
    {
        foca(txtDelimitador());
        QTest::keyClicks(txtDelimitador(), d);
        // Return ends the field: with "Campos delimitados" ticked the focus goes on to "&Gera
        // Arquivo"; unticked, the typed character is emptied.
        QTest::keyClick(txtDelimitador(), Qt::Key_Return);
    }
    static QByteArray le(const QString &caminho)
    {
        QFile f(caminho);
        // A file that cannot be opened reads as an empty array, so a missing file fails the
        // comparison instead of throwing.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    ScriptedMessages msgs;
    std::unique_ptr<QMdiArea> area;
    Consulta *consulta = nullptr;
    frmTabExpGrid *janela = nullptr;
    // Read by the dialog hook; see SetUp for what each state plays.
    std::optional<QString> escolha;
    int dialogos = 0;
    // Each test writes into its own temporary folder, which is removed together with the fixture.
    QTemporaryDir dir;
};

}   // namespace

TEST_F(Exportacao, AGridOfFewerThanTwoRowsIsRefused)
{
    // With only the title row left there are no data to export. The query window stays the only
    // subwindow and a single Simples box is shown.
    consulta->grade->setRows(1);
    EXPECT_EQ(frmTabExpGrid::exporta(consulta->grade), nullptr);
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::Simples);
    EXPECT_EQ(msgs.shown[0].texto, QStringLiteral("Dados insuficientes para gerar arquivo"));
    EXPECT_EQ(area->subWindowList().size(), 1);
}

TEST_F(Exportacao, OpensBesideTheQueryWindow)
{
    abre();
    EXPECT_EQ(area->subWindowList().size(), 2);
    EXPECT_EQ(janela->moldura()->mdiArea(), area.get());
    EXPECT_TRUE(consulta->isEnabled());
    EXPECT_TRUE(janela->windowTitle().startsWith(QStringLiteral("Gera Arquivo da Consulta - JOAO (EMPRESA DE TEST) - ")))
        << janela->windowTitle().toStdString();
    EXPECT_FALSE(cmdIncluir()->isEnabled());
    EXPECT_FALSE(chkSemAcento()->isChecked());
    EXPECT_FALSE(chkDelimitar()->isChecked());
    // The delimiter field accepts one character.
    EXPECT_EQ(txtDelimitador()->maxLength(), 1);
}

TEST_F(Exportacao, ChoosingTheFile)
{
    abre();
    const QString caminho = dir.filePath(QStringLiteral("novo.txt"));
    escolhe(caminho);
    EXPECT_EQ(dialogos, 1);
    EXPECT_EQ(txtArqLog()->text(), QDir::toNativeSeparators(caminho));
    EXPECT_TRUE(cmdIncluir()->isEnabled());
    EXPECT_TRUE(temFoco(cmdIncluir()));

    // A cancelled dialog still counts as a call, but the file field and the button keep their
    // state.
    escolha = std::nullopt;   // cancel: nothing changes
    QTest::mouseDClick(txtArqLog(), Qt::LeftButton);
    EXPECT_EQ(dialogos, 2);
    EXPECT_EQ(txtArqLog()->text(), QDir::toNativeSeparators(caminho));
    EXPECT_TRUE(cmdIncluir()->isEnabled());

    // An empty name from the dialog disables "&Gera Arquivo" and the focus stays on the file
    // field.
    escolha = QString();   // an empty name switches the generation off
    foca(txtArqLog());
    QTest::keyClick(txtArqLog(), Qt::Key_Return);
    EXPECT_EQ(dialogos, 3);
    EXPECT_FALSE(cmdIncluir()->isEnabled());
    EXPECT_TRUE(temFoco(txtArqLog()));

    escolha = caminho;   // Enter opens the dialog too, and the focus goes on to "&Gera Arquivo"
    QTest::keyClick(txtArqLog(), Qt::Key_Return);
    EXPECT_TRUE(cmdIncluir()->isEnabled());
    EXPECT_TRUE(temFoco(cmdIncluir()));
    EXPECT_TRUE(msgs.shown.isEmpty());
}

TEST_F(Exportacao, DelimitedToACsvFile)
{
    abre();
    const QString caminho = dir.filePath(QStringLiteral("DADOS.CSV"));
    escolhe(caminho);
    marca(chkDelimitar());
    ASSERT_TRUE(chkDelimitar()->isChecked());
    delimitador(QStringLiteral(";"));
    EXPECT_TRUE(temFoco(cmdIncluir()));
    QTest::mouseClick(cmdIncluir(), Qt::LeftButton);

    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.lastText().toStdString();
    // Accented letters are expected as single bytes rather than UTF-8. Each line ends with the
    // delimiter and CRLF, a "sep=;" line comes first and the hidden key column is missing. Text
    // fields other than the first carry a leading blank, and the field holding ';' is wrapped in
    // quotes.
    EXPECT_EQ(le(caminho), QByteArray("sep=;\r\n"
                                      "C\xF3" "digo; Descri\xE7\xE3o; Quantidade;\r\n"
                                      "001; Caixa m\xE9" "dia;1.234,500;\r\n"
                                      "002;\" Fita; larga\";12,000;\r\n"));
    // After a successful generation, only "&Limpar" and "&Fim" stay usable, and the focus moves to
    // "&Fim".
    EXPECT_FALSE(cmdIncluir()->isEnabled());
    EXPECT_TRUE(cmdLimpar()->isEnabled());
    EXPECT_TRUE(cmdFim()->isEnabled());
    EXPECT_TRUE(temFoco(cmdFim()));
}

TEST_F(Exportacao, FixedWidthWithoutAccentsReadsTheGridAsItIsWhenPressed)
{
    abre();
    // The query window is queried again meanwhile: the export writes what it holds now.
    consulta->grade->setTextMatrix(2, 2, QStringLiteral("Fita estreita"));
    const QString caminho = dir.filePath(QStringLiteral("dados.txt"));
    escolhe(caminho);
    marca(chkSemAcento());
    // A delimiter typed without "Campos delimitados" is emptied: the layout stays fixed.
    delimitador(QStringLiteral("|"));
    EXPECT_TRUE(txtDelimitador()->text().isEmpty());
    QTest::mouseClick(cmdIncluir(), Qt::LeftButton);

    EXPECT_TRUE(msgs.shown.isEmpty());
    // 600 twips -> 10 characters, 1500 -> 19, 1000 -> 14; the hidden key is left out.
    EXPECT_EQ(le(caminho), QByteArray("Codigo    " " Descricao          " " Quantidade    \r\n"
                                      "001       " " Caixa media        " "     1.234,500\r\n"
                                      "002       " " Fita estreita      " "        12,000\r\n"));
}

TEST_F(Exportacao, ABlankDelimiterWritesNothing)
{
    abre();
    const QString caminho = dir.filePath(QStringLiteral("dados.txt"));
    escolhe(caminho);
    // The delimited layout is chosen but no delimiter is typed.
    marca(chkDelimitar());
    QTest::mouseClick(cmdIncluir(), Qt::LeftButton);
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::Simples);
    EXPECT_EQ(msgs.shown[0].texto, QStringLiteral("Simbolo delimitador deverá ser informado"));
    // The check fails before any file is created, and the buttons stay enabled so the user can
    // correct the choice.
    EXPECT_FALSE(QFile::exists(caminho));
    EXPECT_TRUE(cmdIncluir()->isEnabled());
    EXPECT_TRUE(cmdLimpar()->isEnabled());
    EXPECT_TRUE(cmdFim()->isEnabled());

    msgs.clear();   // Enter in the blank delimiter shows the same box
    foca(txtDelimitador());
    QTest::keyClick(txtDelimitador(), Qt::Key_Return);
    EXPECT_EQ(msgs.lastText(), QStringLiteral("Simbolo delimitador deverá ser informado"));
    EXPECT_TRUE(temFoco(txtDelimitador()));
}

TEST_F(Exportacao, TheQueryWindowClosedMeanwhileGivesAMessage)
{
    abre();
    const QString caminho = dir.filePath(QStringLiteral("dados.txt"));
    escolhe(caminho);
    // A QPointer shows when the grid is destroyed; fecha does not destroy it at once, hence the
    // wait. The consulta pointer must not be used after this.
    QPointer<Grade> grade = consulta->grade;
    consulta->fecha();
    ASSERT_TRUE(QTest::qWaitFor([&] { return grade.isNull(); }));

    QTest::mouseClick(cmdIncluir(), Qt::LeftButton);
    ASSERT_EQ(msgs.shown.size(), 1);
    // Unlike the input checks, a closed source gives an Aviso box.
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::Aviso);
    EXPECT_EQ(msgs.shown[0].texto, QStringLiteral("A consulta de origem foi fechada. Nenhum arquivo foi gerado."));
    EXPECT_FALSE(QFile::exists(caminho));
    EXPECT_TRUE(cmdLimpar()->isEnabled());
    EXPECT_TRUE(cmdFim()->isEnabled());
}

TEST_F(Exportacao, AFolderThatDoesNotExistGivesAWarning)
{
    abre();
    const QString caminho = dir.filePath(QStringLiteral("nao/existe/dados.txt"));
    escolhe(caminho);
    QTest::mouseClick(cmdIncluir(), Qt::LeftButton);
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::Aviso);
    // The expected text is built from the same format string and ENOENT reason the dialog uses,
    // with the path as given rather than in native form.
    EXPECT_EQ(msgs.shown[0].texto, TextoFalhaGravacaoArquivo.arg(caminho, MotivoFalhaArquivo(ENOENT)));
    EXPECT_FALSE(QFile::exists(caminho));
    EXPECT_TRUE(cmdLimpar()->isEnabled());
    EXPECT_TRUE(cmdFim()->isEnabled());
    EXPECT_TRUE(temFoco(cmdFim()));
}

TEST_F(Exportacao, LimparAndFim)
{
    abre();
    escolhe(dir.filePath(QStringLiteral("dados.txt")));
    marca(chkSemAcento());
    marca(chkDelimitar());
    delimitador(QStringLiteral(";"));
    // "&Limpar" resets the file, the delimiter and both options, disables generation and returns
    // the focus to the file field.
    QTest::mouseClick(cmdLimpar(), Qt::LeftButton);
    EXPECT_FALSE(cmdIncluir()->isEnabled());
    EXPECT_TRUE(txtArqLog()->text().isEmpty());
    EXPECT_TRUE(txtDelimitador()->text().isEmpty());
    EXPECT_FALSE(chkSemAcento()->isChecked());
    EXPECT_FALSE(chkDelimitar()->isChecked());
    EXPECT_TRUE(temFoco(txtArqLog()));

    // Kept as a QPointer because "&Fim" destroys the frame; after that only the query window
    // remains in the area.
    QPointer<QMdiSubWindow> moldura = janela->moldura();
    QTest::mouseClick(cmdFim(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return moldura.isNull(); }));
    EXPECT_EQ(area->subWindowList().size(), 1);
}
