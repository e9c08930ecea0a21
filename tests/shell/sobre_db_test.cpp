// The about box and the function catalogue it loads from the menu.

#include "Digitacao.h"
#include "ScriptedMessages.h"
#include "SessaoTeste.h"

#include "core/forms/EstadoTelas.h"
#include "core/forms/Erros.h"
#include "core/forms/Menu.h"
#include "shell/CargaSessao.h"
#include "shell/CatalogoFuncoes.h"
#include "shell/frmSobre.h"

#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTest>

using namespace zq;

namespace {

class SobreTest : public test::SessaoTeste
{
protected:
    void SetUp() override
    {
        SessaoTeste::SetUp();
        sessao().NomeAbrevEmpresaLogada = QStringLiteral("ARMAZEM");
        telas() = {};
    }
    void TearDown() override
    {
        telas() = {};
        SessaoTeste::TearDown();
    }

    // FUNCAO as stored -> "DESCRICAO|NOME|MODULO" as stored.
    QMap<QString, QString> catalogo()
    {
        QMap<QString, QString> out;
        dao::Recordset rs = banco().openRecordset("SELECT FUNCAO, DESCRICAO, NOME, MODULO FROM ZYMZQMENUSEL");
        for (; !rs.eof(); rs.moveNext())
            out.insert(rs.text("FUNCAO"), rs.text("DESCRICAO") + '|' + rs.text("NOME") + '|' + rs.text("MODULO"));
        return out;
    }

    test::ScriptedMessages msgs;
};

template <class T>
T *de(QWidget &j, const char *nome)
{
    T *w = j.findChild<T *>(QString::fromUtf8(nome));
    EXPECT_NE(w, nullptr) << nome;
    return w;
}

QString larga(const QString &texto, int largura) { return texto.leftJustified(largura, QLatin1Char(' ')); }

}   // namespace

TEST_F(SobreTest, LoadWritesEveryCodedMenuEntryOnceAndAgainChangesNothing)
{
    // A hand row with a menu code is brought up to date; a hand row with another code stays.
    tdb->runSql(banco(), "INSERT INTO ZYMZQMENUSEL (FUNCAO, DESCRICAO, NOME, MODULO) "
                         "VALUES ('111     ', 'Funcoes a mao', 'manual', 'OUTRO');\n"
                         "INSERT INTO ZYMZQMENUSEL (FUNCAO, DESCRICAO, NOME, MODULO) "
                         "VALUES ('99      ', 'Feita a mao', 'mnuMao', 'OUTRO');\n");
    ASSERT_TRUE(CarregaCatalogoMenu());
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join('|').toStdString();

    const QMap<QString, QString> primeira = catalogo();
    ASSERT_EQ(primeira.size(), 36);
    const QString modulo = larga(tituloAplicacao(), 80);
    int doMenu = 0;
    for (const EntradaMenu &e : EntradasMenu()) {
        if (!e.temCodigo())
            continue;
        ++doMenu;
        const QString chave = CodigoFuncao(e.codigo);
        ASSERT_EQ(chave.size(), 8);
        ASSERT_TRUE(primeira.contains(chave)) << e.nome.toStdString();
        EXPECT_EQ(primeira.value(chave), larga(e.legenda, 80) + '|' + larga(e.nome, 80) + '|' + modulo);
    }
    EXPECT_EQ(doMenu, 35);
    EXPECT_EQ(primeira.value("1       ").section('|', 0, 0).trimmed(), QStringLiteral("1-. &Tabelas"));
    EXPECT_EQ(primeira.value("111     ").section('|', 1, 1).trimmed(), QStringLiteral("mnuTabZQFun"));
    EXPECT_EQ(primeira.value("99      "), QStringLiteral("Feita a mao|mnuMao|OUTRO"));
    // The separator "MNU11" passes the name test and has no code.
    for (const QString &linha : primeira)
        EXPECT_NE(linha.section('|', 1, 1).trimmed(), QStringLiteral("MNU11"));

    ASSERT_TRUE(CarregaCatalogoMenu());
    EXPECT_EQ(catalogo(), primeira);
    EXPECT_TRUE(msgs.shown.isEmpty());
}

TEST_F(SobreTest, ALockedRowIsWarnedAndTheLoadGoesOn)
{
    ASSERT_TRUE(CarregaCatalogoMenu());
    banco().execute("UPDATE ZYMZQMENUSEL SET NOME = 'velho' WHERE FUNCAO <> '111     '");

    // Another station holds the row of 111 in a transaction; this one waits briefly.
    std::unique_ptr<dao::Database> propria = std::move(sessao().BancoDados);
    sessao().BancoDados = tdb->open(dao::Database::Options{100});
    auto outra = tdb->open();
    dao::Transaction escopo_outra(*outra);   // the other station holds its rows until the rollback below
    outra->execute("UPDATE ZYMZQMENUSEL SET DESCRICAO = 'em uso' WHERE FUNCAO = '111     '");

    EXPECT_TRUE(CarregaCatalogoMenu());
    outra->rollback();
    ASSERT_FALSE(msgs.shown.isEmpty());
    for (const Caixa &c : msgs.shown) {
        EXPECT_EQ(c.tipo, TipoCaixa::Aviso);
        EXPECT_EQ(c.texto, TextoRegistroBloqueado);
    }
    if (tdb->engine() == test::TestEngine::Postgres) {
        // Row locks: only the held row is refused, the others are written.
        EXPECT_EQ(msgs.shown.size(), 1);
        EXPECT_EQ(sessao().BancoDados->openRecordset("SELECT FUNCAO FROM ZYMZQMENUSEL WHERE NOME = 'velho'").recordCount(), 0);
    } else {
        // The file is locked as a whole: every entry is refused in turn, none ends the load.
        EXPECT_EQ(msgs.shown.size(), 35);
    }
    sessao().BancoDados = std::move(propria);
}

TEST_F(SobreTest, AboutBoxShowsTheProductAndTheWindowActiveBefore)
{
    telas().NomeTelaAtiva = QStringLiteral("frmTabZQItem");
    telas().TituloTelaAtiva = QStringLiteral("Cadastro de Itens - DEMO (ARMAZEM) - 02/01/2024");
    frmSobre sobre;
    sobre.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sobre));
    struct {
        QLabel *lblProduto, *lblVersao, *lblModulo;
        QLineEdit *txtDescrição, *txtPrograma;
        QPushButton *cmdCarga, *cmdok;
    } ui{de<QLabel>(sobre, "lblProduto"), de<QLabel>(sobre, "lblVersao"), de<QLabel>(sobre, "lblModulo"),
         de<QLineEdit>(sobre, "txtDescrição"), de<QLineEdit>(sobre, "txtPrograma"), de<QPushButton>(sobre, "cmdCarga"),
         de<QPushButton>(sobre, "cmdok")};

    EXPECT_EQ(ui.lblProduto->text(), tituloAplicacao());
    EXPECT_EQ(ui.lblVersao->text(), QStringLiteral("Versão ") + TextoVersao());
    EXPECT_TRUE(ui.lblModulo->text().isEmpty());
    EXPECT_EQ(ui.txtDescrição->text(), telas().TituloTelaAtiva);
    EXPECT_EQ(ui.txtPrograma->text(), QStringLiteral("frmTabZQItem"));
    EXPECT_TRUE(sobre.windowTitle().startsWith(QStringLiteral("Sobre - DEMO (ARMAZEM) - ")))
        << sobre.windowTitle().toStdString();
    EXPECT_EQ(sobre.size(), QSize(522, 181));   // 7830 x 2715 twips
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == ui.cmdok; }));

    // The box records nothing as the active window.
    sobre.activateWindow();
    QCoreApplication::processEvents();
    EXPECT_EQ(telas().NomeTelaAtiva, QStringLiteral("frmTabZQItem"));

    // Enter in a text box presses the default button: the load, silently, then the focus on "&OK".
    test::foca(ui.txtDescrição);
    EXPECT_TRUE(ui.cmdCarga->isDefault());
    QTest::keyClick(ui.txtDescrição, Qt::Key_Return);
    EXPECT_EQ(catalogo().size(), 35);
    EXPECT_TRUE(msgs.shown.isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == ui.cmdok; }));

    // Esc closes it.
    QTest::keyClick(ui.cmdok, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sobre.isVisible(); }));
}

TEST_F(SobreTest, WithoutAnActiveWindowTheSupportLinesStayEmpty)
{
    frmSobre sobre;
    EXPECT_TRUE(de<QLineEdit>(sobre, "txtDescrição")->text().isEmpty());
    EXPECT_TRUE(de<QLineEdit>(sobre, "txtPrograma")->text().isEmpty());
    sobre.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sobre));
    QTest::mouseClick(de<QPushButton>(sobre, "cmdok"), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sobre.isVisible(); }));
}
