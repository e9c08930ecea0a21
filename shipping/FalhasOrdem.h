#pragma once
// A failed database call inside a run that works order by order, one transaction each (the
// closing, the volume generation, the manifest's adds): the order's transaction rolls back and
// the run goes on with the next order, unless the connection itself is gone, which stops the run
// at once with one message naming the orders done and those left.

#include "platform/Dao.h"

#include <QString>
#include <QStringList>

namespace zq {

// The connection to the server is gone (dao::DaoError::isConnectionGone): nothing more reaches
// the database until it opens again.
inline bool ConexaoPerdida(const dao::DaoError &e) { return e.isConnectionGone(); }

// A failed database call (3146) that leaves the connection usable: a statement refused by related
// rows or by the server (a full disk among them).
inline bool FalhaDeChamada(const dao::DaoError &e) { return e.isFailedCall(); }

inline const QString TextoConexaoPerdida = QStringLiteral("Conexão com o banco de dados perdida, ");

// A box names at most this many orders, then how many more there are.
inline constexpr qsizetype MaximoOrdensListadas = 20;
inline const QString TextoEMais = QStringLiteral(" … e mais ");

// The orders joined by ", ", the first twenty of them, followed by " … e mais 980" when more.
inline QString ListaOrdens(const QStringList &ordens)
{
    if (ordens.size() <= MaximoOrdensListadas)
        return ordens.join(QStringLiteral(", "));
    return ordens.mid(0, MaximoOrdensListadas).join(QStringLiteral(", ")) + TextoEMais
           + QString::number(ordens.size() - MaximoOrdensListadas);
}

// The one message of a run stopped by a lost connection: the opening, what was stopped, and the
// two lists ("nenhuma" when empty; twenty orders at most, see ListaOrdens), e.g. "Conexão com o
// banco de dados perdida, o encerramento foi interrompido.\nOrdens de Expedição encerradas:
// 0000000001.\nOrdens de Expedição não encerradas: 0000000002, 0000000003."
inline QString TextoExecucaoInterrompida(const QString &interrompido, const QString &feitas, const QStringList &listaFeitas,
                                         const QString &naoFeitas, const QStringList &listaNaoFeitas)
{
    const auto lista = [](const QStringList &l) {
        return l.isEmpty() ? QStringLiteral("nenhuma") : ListaOrdens(l);
    };
    return TextoConexaoPerdida + interrompido + QStringLiteral(".\n") + feitas + QStringLiteral(": ") + lista(listaFeitas)
           + QStringLiteral(".\n") + naoFeitas + QStringLiteral(": ") + lista(listaNaoFeitas) + QLatin1Char('.');
}

}   // namespace zq
