#pragma once
// A window opened as the user opens it: the main window shown and active, the menu entry
// triggered, the window of class T taken from the active MDI child (nullptr when another one, or
// none, is active). The main window is nullptr when it did not become active.

#include "shell/mdiMain.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <memory>

namespace zq::test {

inline std::unique_ptr<mdiMain> JanelaPrincipalAtiva()
{
    auto principal = std::make_unique<mdiMain>();
    principal->show();
    principal->activateWindow();
    if (!QTest::qWaitForWindowActive(principal.get()))
        return nullptr;
    return principal;
}

template <class T>
T *AbreDoMenu(mdiMain &principal, const QString &entrada)
{
    QAction *acao = principal.acao(entrada);
    if (!acao)
        return nullptr;
    acao->trigger();
    QMdiSubWindow *sub = principal.area()->activeSubWindow();
    return sub ? qobject_cast<T *>(sub->widget()) : nullptr;
}

}   // namespace zq::test
