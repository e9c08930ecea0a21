// The print-folder and screen parameter windows, typed and clicked.

#include "ControlesJanela.h"
#include "Digitacao.h"
#include "ScriptedMessages.h"
#include "SessaoTeste.h"

#include "core/db/Comando.h"
#include "core/db/SqlLiterais.h"
#include "core/forms/Erros.h"
#include "shell/ParametrosPrograma.h"
#include "shell/frmTabAmb.h"
#include "shell/frmTabZQImp.h"
#include "shell/mdiMain.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

using namespace zq;
using test::de;

namespace {

// The controls of the two windows, found by their names.
struct ControlesImp {
    explicit ControlesImp(QWidget *j)
        : txtLocalAnexos(de<QLineEdit>(j, "txtLocalAnexos")), cmdIncluir(de<QPushButton>(j, "cmdIncluir")),
          cmdAlterar(de<QPushButton>(j, "cmdAlterar")), cmdExcluir(de<QPushButton>(j, "cmdExcluir")),
          cmdLimpar(de<QPushButton>(j, "cmdLimpar")), cmdFim(de<QPushButton>(j, "cmdFim"))
    {
    }
    QLineEdit *txtLocalAnexos;
    QPushButton *cmdIncluir, *cmdAlterar, *cmdExcluir, *cmdLimpar, *cmdFim;
};

struct ControlesAmb {
    explicit ControlesAmb(QWidget *j)
        : chkAmbTelas(de<QCheckBox>(j, "chkAmbTelas")), cmdAlterar(de<QPushButton>(j, "cmdAlterar")),
          cmdFim(de<QPushButton>(j, "cmdFim"))
    {
    }
    QCheckBox *chkAmbTelas;
    QPushButton *cmdAlterar, *cmdFim;
};

class ParametrosTest : public test::SessaoTeste
{
protected:
    void SetUp() override
    {
        SessaoTeste::SetUp();
        sessao().NomeAbrevEmpresaLogada = QStringLiteral("ARMAZEM");
    }

    // The window shown as the menu shows it, its load done.
    template <class J>
    std::unique_ptr<J> abre()
    {
        auto j = std::make_unique<J>();
        j->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(j.get()));
        return j;
    }

    QStringList pastas()
    {
        QStringList out;
        dao::Recordset rs = banco().openRecordset("SELECT LOCALANEXO FROM PARAMZQIMP");
        for (; !rs.eof(); rs.moveNext())
            out << rs.text("LOCALANEXO");
        return out;
    }

    QString ambiente()
    {
        dao::Recordset rs = banco().openRecordset("SELECT AMBTELAS FROM PARAMZQAMB WHERE USUARIO = 'DEMO           '");
        return rs.eof() ? QStringLiteral("(nenhum)") : rs.text("AMBTELAS");
    }

    // The buttons "&Incluir", "&Alterar", "&Excluir" that are enabled, as "IAE" letters.
    static QString botoes(const ControlesImp &ui)
    {
        return QString(ui.cmdIncluir->isEnabled() ? "I" : "") + (ui.cmdAlterar->isEnabled() ? "A" : "")
               + (ui.cmdExcluir->isEnabled() ? "E" : "");
    }

    test::ScriptedMessages msgs;
    QTemporaryDir pasta;
};

}   // namespace

TEST_F(ParametrosTest, PrintFolderIncludedChangedAndDeleted)
{
    sessao().DiretorioAnexos = QStringLiteral("/antiga");
    auto janela = abre<frmTabZQImp>();
    ControlesImp ui(janela.get());
    EXPECT_TRUE(janela->windowTitle().startsWith(QStringLiteral("Parâmetros para Impressão - DEMO (ARMAZEM) - ")));
    EXPECT_TRUE(ui.txtLocalAnexos->text().isEmpty());
    EXPECT_EQ(botoes(ui), QStringLiteral("I"));

    // Enter accepts an existing folder and moves to the first enabled of the write buttons.
    test::digita(ui.txtLocalAnexos, pasta.path());
    QTest::keyClick(ui.txtLocalAnexos, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == ui.cmdIncluir; }));
    QTest::mouseClick(ui.cmdIncluir, Qt::LeftButton);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
    EXPECT_EQ(pastas(), QStringList{pasta.path().leftJustified(80, QLatin1Char(' '))});
    EXPECT_EQ(ui.txtLocalAnexos->text(), pasta.path());
    EXPECT_EQ(botoes(ui), QStringLiteral("AE"));
    EXPECT_EQ(sessao().DiretorioAnexos, pasta.path());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == ui.txtLocalAnexos; }));

    // "&Alterar" writes every row.
    banco().execute("INSERT INTO PARAMZQIMP (LOCALANEXO) VALUES ('/outra')");
    const QString sub = QDir(pasta.path()).filePath(QStringLiteral("etiquetas"));
    ASSERT_TRUE(QDir().mkpath(sub));
    test::digita(ui.txtLocalAnexos, sub);
    QTest::mouseClick(ui.cmdAlterar, Qt::LeftButton);
    EXPECT_EQ(pastas(), QStringList(2, sub.leftJustified(80, QLatin1Char(' '))));
    EXPECT_EQ(sessao().DiretorioAnexos, sub);

    // "&Excluir" asks nothing and empties the table; "&Incluir" alone is offered again.
    QTest::mouseClick(ui.cmdExcluir, Qt::LeftButton);
    EXPECT_TRUE(msgs.shown.isEmpty());
    EXPECT_TRUE(pastas().isEmpty());
    EXPECT_TRUE(sessao().DiretorioAnexos.isEmpty());
    EXPECT_TRUE(ui.txtLocalAnexos->text().isEmpty());
    EXPECT_EQ(botoes(ui), QStringLiteral("I"));
    EXPECT_TRUE(ui.cmdLimpar->isEnabled());
    EXPECT_TRUE(ui.cmdFim->isEnabled());
}

TEST_F(ParametrosTest, FoldersThatAreNoneOrDoNotFitAreRefused)
{
    QFile arquivo(QDir(pasta.path()).filePath(QStringLiteral("MODETIQT.TXT")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    QString longa = pasta.path() + QLatin1Char('/');
    longa += QString(81 - longa.size(), QLatin1Char('x'));
    ASSERT_EQ(longa.size(), 81);
    ASSERT_TRUE(QDir().mkpath(longa));
    const QString cabe = longa.left(80);
    ASSERT_TRUE(QDir().mkpath(cabe));

    const struct {
        const char *caso;
        QString texto;
    } recusadas[] = {
        {"blank", QStringLiteral("   ")},
        {"missing folder", QDir(pasta.path()).filePath(QStringLiteral("nao_existe"))},
        {"a file", arquivo.fileName()},
        {"81 characters", longa},
        {"a pattern", QDir(pasta.path()).filePath(QStringLiteral("*"))},
    };
    auto janela = abre<frmTabZQImp>();
    ControlesImp ui(janela.get());
    for (const auto &c : recusadas) {
        msgs.clear();
        test::digita(ui.txtLocalAnexos, c.texto);
        QTest::keyClick(ui.txtLocalAnexos, Qt::Key_Return);
        ASSERT_EQ(msgs.shown.size(), 1) << c.caso;
        EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::Simples) << c.caso;
        EXPECT_EQ(msgs.shown[0].texto, QStringLiteral("Diretorio inválido")) << c.caso;
        EXPECT_TRUE(msgs.shown[0].titulo.isEmpty()) << c.caso;
        EXPECT_EQ(QApplication::focusWidget(), ui.txtLocalAnexos) << c.caso;

        // "&Incluir" replays the check and writes nothing.
        msgs.clear();
        QTest::mouseClick(ui.cmdIncluir, Qt::LeftButton);
        EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Diretorio inválido")}) << c.caso;
        EXPECT_TRUE(pastas().isEmpty()) << c.caso;
        EXPECT_TRUE(ui.cmdLimpar->isEnabled() && ui.cmdFim->isEnabled()) << c.caso;
    }

    // 80 characters fit.
    msgs.clear();
    test::digita(ui.txtLocalAnexos, cabe);
    QTest::mouseClick(ui.cmdIncluir, Qt::LeftButton);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
    EXPECT_EQ(pastas(), QStringList{cabe});
}

TEST_F(ParametrosTest, BackslashesDoubledInTheLiteralOnSybaseAnyOnly)
{
    const QString pasta = QStringLiteral("C:\\ETIQUETAS");
    EXPECT_EQ(InsercaoDiretorioAnexos(pasta, servidor::SYBASEANY),
              QStringLiteral("INSERT INTO PARAMZQIMP (LOCALANEXO) VALUES ('C:\\\\ETIQUETAS") + QString(68, QLatin1Char(' '))
                  + QStringLiteral("')"));
    EXPECT_TRUE(AlteracaoDiretorioAnexos(pasta, servidor::SYBASEANY).contains(QStringLiteral("'C:\\\\ETIQUETAS ")));
    for (const QString &k : {servidor::ORACLE, servidor::SQLSERVER, servidor::POSTGRESQL, servidor::SQLITE}) {
        EXPECT_TRUE(InsercaoDiretorioAnexos(pasta, k).contains(QStringLiteral("'C:\\ETIQUETAS ")))
            << k.toStdString();
        EXPECT_FALSE(InsercaoDiretorioAnexos(pasta, k).contains(QStringLiteral("\\\\"))) << k.toStdString();
    }
    // Apostrophes never reach the statement.
    EXPECT_FALSE(InsercaoDiretorioAnexos(QStringLiteral("/a'b"), servidor::SQLITE).contains(QStringLiteral("a'b")));
}

TEST_F(ParametrosTest, SybaseAnyFolderIsStoredDoubledAndShownSingle)
{
    // On this database the doubled literal is stored as it stands; reading makes it single.
    const QString comBarra = QDir(pasta.path()).filePath(QStringLiteral("ETI\\QUETAS"));
    ASSERT_TRUE(QDir().mkpath(comBarra));
    sessao().ServidorDados = servidor::SYBASEANY;
    auto janela = abre<frmTabZQImp>();
    ControlesImp ui(janela.get());
    test::digita(ui.txtLocalAnexos, comBarra);
    QTest::mouseClick(ui.cmdIncluir, Qt::LeftButton);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
    ASSERT_EQ(pastas().size(), 1);
    EXPECT_TRUE(pastas()[0].trimmed().endsWith(QStringLiteral("ETI\\\\QUETAS")));
    EXPECT_EQ(ui.txtLocalAnexos->text(), comBarra);
    EXPECT_EQ(sessao().DiretorioAnexos, comBarra);

    // A folder that begins with two backslashes comes back with one, on every kind.
    banco().execute("DELETE FROM PARAMZQIMP");
    banco().execute(Comando::insercao("PARAMZQIMP").valor("LOCALANEXO", Texto("\\\\servidor\\etiquetas", 80)).sql(servidor::SQLITE));
    QTest::mouseClick(ui.cmdLimpar, Qt::LeftButton);
    EXPECT_EQ(ui.txtLocalAnexos->text(), QStringLiteral("\\servidor\\etiquetas"));
    EXPECT_EQ(botoes(ui), QStringLiteral("AE"));
}

TEST_F(ParametrosTest, ALockedRowLeavesTheFolderInUse)
{
    banco().execute("INSERT INTO PARAMZQIMP (LOCALANEXO) VALUES ('/tmp')");
    sessao().DiretorioAnexos = QStringLiteral("/tmp");
    std::unique_ptr<dao::Database> propria = std::move(sessao().BancoDados);
    sessao().BancoDados = tdb->open(dao::Database::Options{300});
    auto janela = abre<frmTabZQImp>();
    ControlesImp ui(janela.get());

    auto outra = tdb->open();
    dao::Transaction escopo_outra(*outra);   // the other station holds its rows until the rollback below
    outra->execute("UPDATE PARAMZQIMP SET LOCALANEXO = '/var'");
    test::digita(ui.txtLocalAnexos, pasta.path());
    QTest::mouseClick(ui.cmdAlterar, Qt::LeftButton);
    outra->rollback();

    EXPECT_EQ(msgs.texts(), QStringList{TextoRegistroBloqueado});
    EXPECT_EQ(sessao().DiretorioAnexos, QStringLiteral("/tmp"));
    EXPECT_EQ(ui.txtLocalAnexos->text(), QStringLiteral("/tmp"));   // reloaded
    EXPECT_TRUE(ui.cmdLimpar->isEnabled() && ui.cmdFim->isEnabled());
    janela.reset();
    sessao().BancoDados = std::move(propria);
}

TEST_F(ParametrosTest, ScreenParameterRowMadeAtOpeningEvenWhenClosedWithFim)
{
    ASSERT_EQ(ambiente(), QStringLiteral("(nenhum)"));
    auto janela = abre<frmTabAmb>();
    ControlesAmb ui(janela.get());
    EXPECT_TRUE(janela->windowTitle().startsWith(QStringLiteral("Parâmetros para Telas - DEMO (ARMAZENS GERAIS) - ")))
        << janela->windowTitle().toStdString();
    EXPECT_TRUE(ui.chkAmbTelas->isChecked());
    EXPECT_TRUE(ui.cmdAlterar->isEnabled());
    EXPECT_EQ(ambiente(), QStringLiteral("S"));

    ui.chkAmbTelas->setChecked(false);
    QTest::mouseClick(ui.cmdFim, Qt::LeftButton);
    EXPECT_EQ(ambiente(), QStringLiteral("S"));
    EXPECT_EQ(sessao().OrganizaTelas, QStringLiteral("S"));
}

TEST_F(ParametrosTest, ScreenParameterLockedLeavesTheArrangement)
{
    banco().execute("INSERT INTO PARAMZQAMB (USUARIO, AMBTELAS) VALUES ('DEMO           ', 'S')");
    std::unique_ptr<dao::Database> propria = std::move(sessao().BancoDados);
    sessao().BancoDados = tdb->open(dao::Database::Options{300});
    auto janela = abre<frmTabAmb>();
    auto outra = tdb->open();
    dao::Transaction escopo_outra(*outra);   // the other station holds its rows until the rollback below
    outra->execute("UPDATE PARAMZQAMB SET AMBTELAS = 'S'");
    ControlesAmb(janela.get()).chkAmbTelas->setChecked(false);
    QTest::mouseClick(ControlesAmb(janela.get()).cmdAlterar, Qt::LeftButton);
    outra->rollback();
    EXPECT_EQ(msgs.texts(), QStringList{TextoRegistroBloqueado});
    EXPECT_EQ(sessao().OrganizaTelas, QStringLiteral("S"));
    EXPECT_FALSE(janela->isVisible());
    EXPECT_EQ(ambiente(), QStringLiteral("S"));
    janela.reset();
    sessao().BancoDados = std::move(propria);
}

TEST_F(ParametrosTest, AfterNTheNextWindowFromTheMenuGoesToTheCorner)
{
    banco().execute("INSERT INTO PARAMZQAMB (USUARIO, AMBTELAS) VALUES ('DEMO           ', 'S')");
    mdiMain principal;
    principal.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&principal));

    // Cascaded: the second window opened sits below and right of the first.
    QWidget *imp = principal.abreJanela(QStringLiteral("mnuTabZQImp"));
    ASSERT_NE(imp, nullptr);
    auto *amb = qobject_cast<frmTabAmb *>(principal.abreJanela(QStringLiteral("mnuTabAmb")));
    ASSERT_NE(amb, nullptr);
    EXPECT_NE(amb->parentWidget()->pos(), QPoint(0, 0));

    QPointer<QWidget> moldura = amb->parentWidget();
    ControlesAmb(amb).chkAmbTelas->setChecked(false);
    QTest::mouseClick(ControlesAmb(amb).cmdAlterar, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return moldura.isNull(); }));
    EXPECT_EQ(ambiente(), QStringLiteral("N"));
    EXPECT_EQ(sessao().OrganizaTelas, QStringLiteral("N"));
    EXPECT_FALSE(principal.acao(QStringLiteral("mnuTabAmb"))->isChecked());

    imp->parentWidget()->move(40, 40);
    QWidget *denovo = principal.abreJanela(QStringLiteral("mnuTabAmb"));
    ASSERT_NE(denovo, nullptr);
    EXPECT_EQ(denovo->parentWidget()->pos(), QPoint(0, 0));
    EXPECT_EQ(imp->parentWidget()->pos(), QPoint(40, 40));
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();
}
