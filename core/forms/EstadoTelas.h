#pragma once
// The windows' hand-over state: which window was activated last (the error box names it, the
// grid procedures fill its grids by name) and the title and SELECT of the next pick list or
// history viewer. Kept apart from the login context (core/db/Sessao.h), which knows no widget.

#include <QPointer>
#include <QString>
#include <QWidget>

namespace zq {

struct EstadoTelas {
    QString NomeTelaAtiva;            // window last activated
    QString TituloTelaAtiva;
    QPointer<QWidget> TelaAtiva;      // the window last activated (its grids are filled by name)
    QString TituloConsulta;           // title of the next pick list or history viewer
    QString SQLConsulta;              // its SELECT (columns Codigo and Nome)
};

// The run's window hand-over state.
EstadoTelas &telas();

}   // namespace zq
