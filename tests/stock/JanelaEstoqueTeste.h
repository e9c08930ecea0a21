#pragma once
// The fixture of the stock windows' tests: the window fixture over the demo database, the window
// opened with the focus on its item, and the stock invariants checked against the snapshot
// taken before the test.

#include "Digitacao.h"
#include "Estoque.h"
#include "JanelaSobTeste.h"
#include "ScriptedMessages.h"

#include "core/grid/Grade.h"
#include "shell/mdiMain.h"

#include <QLineEdit>
#include <memory>

namespace zq::test {

template <class Janela, class Mensagens = ScriptedMessages>
class JanelaEstoqueTeste : public JanelaSobTeste<Janela, Mensagens>
{
    using Base = JanelaSobTeste<Janela, Mensagens>;

protected:
    void SetUp() override
    {
        Base::SetUp();
        inicio = fotografaEstoque(this->banco());
    }
    void TearDown() override
    {
        if (!::testing::Test::HasFatalFailure()) {
            EXPECT_EQ(verificaInvariantes(this->banco(), inicio), QStringList());
        }
        this->area.reset();
        this->janela = nullptr;
        principal.reset();
        outra.reset();
        Base::TearDown();
    }
    // The window in an MDI area of its own, the focus on its item.
    void abreJanela(const QSize &tamanho = QSize(1000, 700))
    {
        Base::abre(tamanho);
        if (!::testing::Test::HasFatalFailure())
            foca(this->janela->ui.txtCodigoItem);
    }

    Grade &grade() { return *this->janela->ui.grdconsulta; }
    using Base::confirma;
    // The field typed over, then Enter.
    void confirma(QLineEdit *campo, const QString &texto)
    {
        digita(campo, texto);
        Base::enter();
    }

    std::unique_ptr<mdiMain> principal;
    std::unique_ptr<dao::Database> outra;   // another station, where a test needs one
    FotoEstoque inicio;
};

}   // namespace zq::test

// The demo items the stock windows' tests move.
inline const QString Arroz = QStringLiteral("AD-ARROZ5KG");
inline const QString Feijao = QStringLiteral("AD-FEIJAO1KG");
