#pragma once
// The fixture of the stock windows' tests: the demo database with the login of SessaoTeste, the
// window opened from its factory in an MDI area of its own and typed into as a user does, and
// the stock invariants checked against the snapshot taken before the test.

#include "Digitacao.h"
#include "Estoque.h"
#include "ScriptedMessages.h"
#include "JanelaDemoTeste.h"

#include "core/db/Sessao.h"
#include "core/forms/Encerramento.h"
#include "core/grid/Grade.h"
#include "shell/FabricaJanelas.h"
#include "shell/mdiMain.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QTest>
#include <memory>

namespace zq::test {

template <class Janela, class Mensagens = ScriptedMessages>
class JanelaEstoqueTeste : public JanelaDemoTeste
{
protected:
    void SetUp() override
    {
        JanelaDemoTeste::SetUp();
        inicio = fotografaEstoque(banco());
    }
    void TearDown() override
    {
        if (!HasFatalFailure()) {
            EXPECT_EQ(verificaInvariantes(banco(), inicio), QStringList());
        }
        area.reset();
        principal.reset();
        outra.reset();
        JanelaDemoTeste::TearDown();
    }
    // The window in an MDI area of its own, the focus on its item.
    void abreJanela(const QString &nome, const QSize &tamanho = QSize(1000, 700))
    {
        area = std::make_unique<QMdiArea>();
        area->resize(tamanho);
        janela = qobject_cast<Janela *>(fabricaJanela(nome)());
        ASSERT_NE(janela, nullptr);
        janela->mostraEm(area.get());
        area->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(area.get()));
        foca(janela->ui.txtCodigoItem);
    }

    auto &ui() { return janela->ui; }
    Grade &grade() { return *janela->ui.grdconsulta; }
    void enter() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }
    void confirma(QLineEdit *campo, const QString &texto)
    {
        digita(campo, texto);
        enter();
    }
    QWidget *foco() { return QApplication::focusWidget(); }

    Mensagens msgs;
    std::unique_ptr<QMdiArea> area;
    std::unique_ptr<mdiMain> principal;
    std::unique_ptr<dao::Database> outra;   // another station, where a test needs one
    Janela *janela = nullptr;
    FotoEstoque inicio;
};

}   // namespace zq::test
