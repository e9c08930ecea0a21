#pragma once
// The main window on the demo, as the demo user works it: the menu bar, the MDI area on the
// demo's screen of 1280 x 900, the windows opened through their menu entries, the keys typed
// where the focus is.

#include "Atendimentos.h"
#include "Digitacao.h"
#include "JanelaSobTeste.h"
#include "Ordens.h"
#include "ScriptedMessages.h"

#include "core/forms/Janela.h"
#include "platform/Estacao.h"
#include "shell/mdiMain.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QtEndian>
#include <memory>

namespace zq::test {

class JanelaPrincipalTeste : public ProgramaSobTeste
{
protected:
    void SetUp() override
    {
        ProgramaSobTeste::SetUp();
        sessao().MatriculaUsuario = QStringLiteral("DEMO").leftJustified(15);
        sessao().OrganizaTelas = QStringLiteral("N");
        defineEnderecosEstacao(QList<quint32>{qToBigEndian(quint32((127 << 24) | 1))});
    }
    void TearDown() override
    {
        if (principal) {
            principal->area()->closeAllSubWindows();
            QCoreApplication::processEvents();
        }
        principal.reset();
        defineEnderecosEstacao(std::nullopt);
        ProgramaSobTeste::TearDown();
    }

    // The main window shown, active, at the demo's screen size.
    mdiMain &mostra()
    {
        principal = std::make_unique<mdiMain>();
        voltas = std::make_unique<QSignalSpy>(principal.get(), &mdiMain::mostraLogin);
        principal->show();
        principal->setWindowState(Qt::WindowNoState);
        principal->setGeometry(0, 0, 1280, 900);
        principal->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(principal.get()));
        QCoreApplication::processEvents();
        return *principal;
    }

    // Opens a menu entry's window and waits until the focus is inside it.
    template <class J = QWidget>
    J *abre(const char *entrada)
    {
        QWidget *w = principal->abreJanela(QString::fromLatin1(entrada));
        EXPECT_NE(w, nullptr) << entrada;
        if (!w)
            return nullptr;
        esperaFocoEm(w);
        return qobject_cast<J *>(w);
    }

    // Waits until the focus is inside the window (false when it never gets there).
    static bool esperaFocoEm(QWidget *janela)
    {
        return QTest::qWaitFor([janela] {
            QWidget *f = QApplication::focusWidget();
            return f && (f == janela || janela->isAncestorOf(f));
        });
    }

    // Alt and a letter, typed where the focus is.
    static void alt(Qt::Key letra)
    {
        QWidget *alvo = QApplication::focusWidget();
        if (!alvo)
            alvo = QApplication::activeWindow();
        ASSERT_NE(alvo, nullptr);
        QTest::keyClick(alvo, letra, Qt::AltModifier);
        QCoreApplication::processEvents();
    }

    // The child window of that form open in the area, or nullptr.
    template <class J = QWidget>
    J *aberta(const char *formulario)
    {
        for (QMdiSubWindow *s : principal->area()->subWindowList())
            if (s->isVisible() && s->widget() && s->widget()->objectName() == QString::fromLatin1(formulario))
                return qobject_cast<J *>(s->widget());
        return nullptr;
    }

    // Service 1 of the demo depositor 00001 in unit 01, "A CONFIRMAR", holding one order of 12
    // units of AD-ARROZ5KG (which the demo stock covers).
    void servicoDemo()
    {
        // The queries' demo services and plans aside: the tests count what this service writes.
        RetiraConsultasDemo(banco(), tdb->serverKind());
        OrdemTeste o;
        o.depositante = QStringLiteral("00001");
        o.numeroOE = QStringLiteral("0000000901");
        o.notaFiscal = QStringLiteral("0000000901");
        o.cliente = QStringLiteral("00001");
        o.transportadora = QStringLiteral("00001");
        o.emissao = QDate(2024, 3, 1);
        o.linhas.push_back(LinhaTeste::de(QStringLiteral("01"), QStringLiteral("AD-ARROZ5KG"), QStringLiteral("12")));
        ConstrutorOrdens(banco(), tdb->serverKind()).grava(o);
        MontaAtendimento(banco(), tdb->serverKind(), QStringLiteral("1")).ordem(o.numeroOE);
    }
    // The service window shows a service (1 by default): unit, depositor and number typed, each
    // with Enter.
    static void mostraServico(QWidget *sep, const char *numero = "1")
    {
        for (const auto &[campo, texto] : {std::pair{"txtUnidade", "01"}, {"txtCódigoEmpresa", "1"}, {"txtAtendimento", numero}}) {
            auto *c = sep->findChild<QLineEdit *>(QString::fromUtf8(campo));
            ASSERT_NE(c, nullptr) << campo;
            digita(c, QString::fromLatin1(texto));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        auto *verificar = sep->findChild<QWidget *>(QStringLiteral("cmdVerificar"));
        ASSERT_TRUE(QTest::qWaitFor([verificar] { return verificar->isEnabled(); }));
    }

    // A menu of the menu bar is open.
    static bool menuAberto() { return qobject_cast<QMenu *>(QApplication::activePopupWidget()) != nullptr; }

    ScriptedMessages msgs;
    std::unique_ptr<mdiMain> principal;
    std::unique_ptr<QSignalSpy> voltas;   // "&Volta" to the login
};

}   // namespace zq::test
