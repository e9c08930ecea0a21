#pragma once
// The fixture of a window test: the login of SessaoTeste over the demo data (or over the test
// database as SessaoTeste leaves it), the program's windows registered, a program end counted
// in 'fins' instead of ending the test run (ProgramaSobTeste, also the base of the main window's
// tests), the message boxes scripted, and the window of class T opened from its factory in an
// MDI area of its own. The helpers are what the user does:
// Enter, a click on a button, the answer to the next question, a click on a grid's title, a
// field typed over. The message boxes are a ScriptedMessages unless a test names a subclass of
// its own (one that acts while a box is up, for instance).
//
//   class Itens : public test::JanelaSobTeste<frmTabZQItem> {};
//   TEST_F(Itens, ...) { abre(); digita(ui().txtCodigo, "X"); enter(); ... }

#include "Digitacao.h"
#include "ScriptedMessages.h"
#include "SessaoTeste.h"

#include "core/db/Sessao.h"
#include "core/forms/Encerramento.h"
#include "core/forms/Mensagens.h"
#include "core/grid/Grade.h"
#include "shell/FabricaJanelas.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QRadioButton>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace zq::test {

// The program over the demo data: the login, "ARMAZENS" as the company's short name, the
// program's windows registered, a program end counted in 'fins'.
class ProgramaSobTeste : public SessaoTeste
{
protected:
    // 'comDemo' false: the test database as SessaoTeste leaves it, for tests that write their
    // own rows.
    explicit ProgramaSobTeste(bool comDemo = true) : m_comDemo(comDemo) {}

    void SetUp() override
    {
        SessaoTeste::SetUp();
        if (m_comDemo) {
            tdb->loadDemo(banco());
            sessao().NomeAbrevEmpresaLogada = QStringLiteral("ARMAZENS");
        }
        preparaDados();
        defineFimPrograma([this]() { ++fins; });
        RegistraJanelasPrograma();
    }
    // A subclass closes what it opened itself first, then calls this.
    void TearDown() override
    {
        defineFimPrograma({});
        SessaoTeste::TearDown();
    }
    // What a fixture changes in the data before the windows are registered.
    virtual void preparaDados() {}

    int fins = 0;   // program ends asked for

private:
    bool m_comDemo;
};

template <class T, class Mensagens = ScriptedMessages>
class JanelaSobTeste : public ProgramaSobTeste
{
protected:
    // 'comDemo' false: the test database as SessaoTeste leaves it, for tests that write their
    // own rows.
    explicit JanelaSobTeste(bool comDemo = true) : ProgramaSobTeste(comDemo) {}

    // A subclass closes what it opened itself first, then calls this.
    void TearDown() override
    {
        area.reset();   // the area owns the window
        janela = nullptr;
        if (m_outraEstacao)
            sessao().BancoDados = std::move(m_outraEstacao);
        ProgramaSobTeste::TearDown();
    }

    // The window from its factory (the class name without its namespace), in an MDI area of
    // its own, active.
    void abre(QSize tamanho = QSize(1100, 760))
    {
        QString nome = QString::fromLatin1(T::staticMetaObject.className());
        nome = nome.mid(nome.lastIndexOf(QLatin1Char(':')) + 1);
        const FabricaJanela fabrica = fabricaJanela(nome);
        ASSERT_TRUE(bool(fabrica)) << "no factory for " << nome.toStdString();
        area = std::make_unique<QMdiArea>();
        area->resize(tamanho);
        janela = qobject_cast<T *>(fabrica());
        ASSERT_NE(janela, nullptr) << nome.toStdString();
        janela->mostraEm(area.get());
        area->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(area.get()));
    }

    // Two stations: the windows' station gets a connection of its own that waits briefly
    // (300 ms) for another's lock, and the connection the fixture logged in with becomes the
    // other station, outraEstacao().
    void separaEstacoes()
    {
        m_outraEstacao = std::move(sessao().BancoDados);
        sessao().BancoDados = tdb->open(dao::Database::Options{300});
    }
    dao::Database &outraEstacao() { return *m_outraEstacao; }

    // An MDI area shown with no window yet, for tests that open their windows into it.
    void mostraArea(QSize tamanho = QSize(1100, 760))
    {
        area = std::make_unique<QMdiArea>();
        area->resize(tamanho);
        area->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(area.get()));
    }

    // Another of the program's windows from its factory, in the fixture's area, active: the
    // windows a road goes through from one step to the next.
    template <class J>
    J *abreNaArea(const QString &nome)
    {
        auto *j = qobject_cast<J *>(fabricaJanela(nome)());
        EXPECT_NE(j, nullptr) << nome.toStdString();
        if (!j)
            return nullptr;
        j->mostraEm(area.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(area.get()));
        return j;
    }

    auto &ui() { return janela->ui; }
    static QWidget *foco() { return QApplication::focusWidget(); }

    // Enter on the control with the focus.
    static void enter() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }
    // A click on a button, as the mouse gives it. A box's or an option's click area is its mark
    // and its caption, so those are clicked near their left edge, not in the middle of a wide
    // control.
    static void clica(QAbstractButton *botao)
    {
        ASSERT_TRUE(botao->isVisible() && botao->isEnabled()) << botao->objectName().toStdString();
        if (qobject_cast<QCheckBox *>(botao) || qobject_cast<QRadioButton *>(botao))
            QTest::mouseClick(botao, Qt::LeftButton, {}, QPoint(8, botao->height() / 2));
        else
            QTest::mouseClick(botao, Qt::LeftButton);
    }
    // The answer to the next question a message box asks: Yes unless told.
    void confirma(Resposta resposta = Resposta::Sim) { msgs.answers.append(resposta); }
    // The focus to a field, its text deleted and the new one typed (no Enter).
    static void digita(QLineEdit *campo, const QString &texto) { test::digita(campo, texto); }

    // A click on the title of a grid's column (the window's main grid, grdconsulta, unless given).
    static void clicaTitulo(Grade &g, int coluna)
    {
        QPoint p;
        QWidget *w = g.localCelula(0, coluna, &p);
        ASSERT_NE(w, nullptr) << "column " << coluna;
        QTest::mouseClick(w, Qt::LeftButton, {}, p);
    }
    void clicaTitulo(int coluna) { clicaTitulo(gradePrincipal(), coluna); }
    // The cells of a grid's row, trimmed (the window's main grid unless given).
    static QStringList linha(const Grade &g, int n)
    {
        QStringList out;
        for (int c = 0; c < g.cols(); ++c)
            out << g.textMatrix(n, c).trimmed();
        return out;
    }
    QStringList linha(int n) { return linha(gradePrincipal(), n); }
    // A double click on a grid's cell, as the mouse gives it.
    static void duploClique(Grade &g, int linha, int coluna = 0)
    {
        QPoint p;
        QWidget *w = g.localCelula(linha, coluna, &p);
        ASSERT_NE(w, nullptr);
        QTest::mouseDClick(w, Qt::LeftButton, {}, p);
    }
    // The data row of the grid whose column holds the text (trimmed), or -1.
    static int linhaDe(const Grade &g, int coluna, const QString &texto)
    {
        for (int l = g.fixedRows(); l < g.rows(); ++l)
            if (g.textMatrix(l, coluna).trimmed() == texto)
                return l;
        return -1;
    }
    // One column of every data row, trimmed.
    static QStringList coluna(const Grade &g, int c)
    {
        QStringList out;
        for (int l = g.fixedRows(); l < g.rows(); ++l)
            out << g.textMatrix(l, c).trimmed();
        return out;
    }

    Grade &gradePrincipal()
    {
        if constexpr (requires(T *t) { t->ui.grdconsulta; })
            return *janela->ui.grdconsulta;
        else
            static_assert(sizeof(T) == 0, "the window has no grdconsulta: name the grid");
    }

    Mensagens msgs;
    std::unique_ptr<QMdiArea> area;
    T *janela = nullptr;

private:
    std::unique_ptr<dao::Database> m_outraEstacao;
};

}   // namespace zq::test
