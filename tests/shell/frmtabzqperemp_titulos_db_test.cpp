// The company-access register on the demo: its grid's title row sorts before and after each write
// (insert, re-stamp, delete), clicked as a user clicks it.

#include "Digitacao.h"
#include "JanelaSobTeste.h"
#include "ScriptedMessages.h"

#include "core/grid/Grade.h"
#include "shell/frmTabZQPerEmp.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <algorithm>

using namespace zq;
using zq::test::digita;
using zq::test::foca;

namespace {

// Fixture for the company-access window inside an MDI area. Each test body starts with the user
// already looked up, so the grid holds that user's companies.
class AcessoEmpresasTitulos : public test::JanelaSobTeste<frmTabZQPerEmp>
{
protected:
    void preparaDados() override
    {
        // Companies 02 and 03 each get one unit. Only 02 gets a PERMISSAOZ row for the
        // blank-padded DEMO, which leaves 03 free for the insert the test makes later.
        banco().execute(QStringLiteral("INSERT INTO EMPRESA (CODIGO, NOME, NOMEABREV, TIPOEMPRESA, CODIGOEMPRESA) "
                                       "VALUES ('02', 'FILIAL NORTE', 'NORTE', 'O', '00002')"));
        banco().execute(QStringLiteral("INSERT INTO UNIDADE (CODIGOEMP, CODIGO, NOME) VALUES ('02', '01      ', 'NORTE')"));
        banco().execute(QStringLiteral("INSERT INTO EMPRESA (CODIGO, NOME, NOMEABREV, TIPOEMPRESA, CODIGOEMPRESA) "
                                       "VALUES ('03', 'FILIAL SUL', 'SUL', 'O', '00003')"));
        banco().execute(QStringLiteral("INSERT INTO UNIDADE (CODIGOEMP, CODIGO, NOME) VALUES ('03', '01      ', 'SUL')"));
        banco().execute(QStringLiteral("INSERT INTO PERMISSAOZ (CODIGOEMP, MATRICULA, DATAATUAL, MATRATUAL) "
                                       "VALUES ('02', 'DEMO           ', '2024-05-06 08:00:00', 'DEMO           ')"));
    }
    void SetUp() override
    {
        JanelaSobTeste::SetUp();
        area = std::make_unique<QMdiArea>();
        area->resize(1100, 800);
        janela = new frmTabZQPerEmp;
        janela->mostraEm(area.get());
        area->show();
        // The focus and typing steps below need an active window, so the test stops here if it
        // never becomes active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(area.get()));
        matricula = janela->findChild<QLineEdit *>(QStringLiteral("txtMatricula"));
        empresa = janela->findChild<QLineEdit *>(QStringLiteral("txtCódigoEmpresa"));
        grade = janela->findChild<Grade *>(QStringLiteral("grdconsulta"));
        ASSERT_TRUE(matricula && empresa && grade);
        foca(matricula);
        // The code is typed in lower case, and the Return runs the look-up that fills the grid
        // before any test body runs.
        digita(matricula, QStringLiteral("demo"));
        QTest::keyClick(matricula, Qt::Key_Return);
    }
    QPushButton *botao(const char *nome) { return janela->findChild<QPushButton *>(QString::fromLatin1(nome)); }
    // Reads column 0 of the data rows only, skipping the fixed title rows. With one fixed row and
    // three rows in all, it returns rows 1 and 2.
    QStringList empresas() const
    {
        QStringList out;
        for (int l = grade->fixedRows(); l < grade->rows(); ++l)
            out << grade->textMatrix(l, 0);
        return out;
    }
    void clicaTitulo(int c) { JanelaSobTeste::clicaTitulo(*grade, c); }
    // Company codes, text descending at the first click and ascending at the second.
    void confereOrdenacao(const QStringList &crescente)
    {
        // The expected descending list is the ascending one reversed, e.g. {"01","02","03"}
        // becomes {"03","02","01"}. Two clicks per call leave the grid ascending again.
        QStringList decrescente = crescente;
        std::reverse(decrescente.begin(), decrescente.end());
        clicaTitulo(0);
        EXPECT_EQ(empresas(), decrescente);
        clicaTitulo(0);
        EXPECT_EQ(empresas(), crescente);
    }
    // Looks up the typed code with Return before pressing the button. acao is the button's object
    // name, e.g. "cmdIncluir".
    void escreve(const char *codigo, const char *acao)
    {
        foca(empresa);
        digita(empresa, QString::fromLatin1(codigo));
        QTest::keyClick(empresa, Qt::Key_Return);
        QTest::mouseClick(botao(acao), Qt::LeftButton);
    }

    QLineEdit *matricula = nullptr, *empresa = nullptr;
    Grade *grade = nullptr;
};

TEST_F(AcessoEmpresasTitulos, TheTitleRowSortsAfterEveryWrite)
{
    ASSERT_EQ(empresas(), (QStringList{"01", "02"}));
    confereOrdenacao({"01", "02"});

    // Inserting 03 adds a third row, and the title row still sorts with it included.
    escreve("03", "cmdIncluir");
    EXPECT_EQ(empresas(), (QStringList{"01", "02", "03"}));
    confereOrdenacao({"01", "02", "03"});

    // Re-stamping 01 leaves the list as it was, so only the sort is checked again.
    escreve("01", "cmdAlterar");
    confereOrdenacao({"01", "02", "03"});

    // Deleting 02 drops its row, leaving 01 and 03 to sort.
    escreve("02", "cmdExcluir");
    EXPECT_EQ(empresas(), (QStringList{"01", "03"}));
    confereOrdenacao({"01", "03"});

    // No message box may appear during any of the writes. On failure their joined texts are
    // printed.
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(fins, 0);
}

}   // namespace
