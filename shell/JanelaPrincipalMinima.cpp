#include "shell/JanelaPrincipalMinima.h"

#include "core/Mensagens.h"

#include <QMdiArea>

namespace zq {

JanelaPrincipalMinima::JanelaPrincipalMinima(QWidget *parent) : QMainWindow(parent), m_area(new QMdiArea(this))
{
    setObjectName(QStringLiteral("mdiMain"));
    setWindowTitle(tituloAplicacao());
    setCentralWidget(m_area);
    resize(1024, 700);
}

}   // namespace zq
