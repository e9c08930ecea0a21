#pragma once
// The order of a run whose COMMIT got no answer (dao::DaoError::commitUnanswered): the connection
// went while the order's COMMIT was on its way, so the server may have written the order or not.
// A run that works order by order (the volume generation, the manifest's adds) stops at the lost
// connection as it does at any other; that one order is then read back once the connection
// returns (the read's statement opens it again) and counted as done or not done as it stands,
// or, when it cannot be read (the connection does not come back), named apart as of unknown
// state, with where the user looks it up once the server answers.

#include "platform/Dao.h"
#include "shipping/FalhasOrdem.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace zq {

// How an order whose commit got no answer stands.
enum class SituacaoReleitura {
    Feita,          // the order's work is on the server
    NaoFeita,       // it is not: the order is as it was before the run
    Desconhecida,   // the read failed: nothing is known of it
};

// Reads the order back with 'leitura' (true when the order's work is on the server) on the run's
// connection. A failed read, the connection not opened again among its causes, leaves the order
// unknown; it is never taken for an order not done.
inline SituacaoReleitura ReleOrdem(const std::function<bool()> &leitura)
{
    try {
        return leitura() ? SituacaoReleitura::Feita : SituacaoReleitura::NaoFeita;
    } catch (const dao::DaoError &) {
        return SituacaoReleitura::Desconhecida;
    }
}

// The order in flight when the connection went, read back (ReleOrdem) and put with the orders done
// or with those of unknown state. False when it is not done: it stays with the orders left.
inline bool ContaOrdemRelida(const std::function<bool()> &leitura, const QString &ordem, QStringList &feitas,
                             QStringList &desconhecidas)
{
    switch (ReleOrdem(leitura)) {
    case SituacaoReleitura::Feita:
        feitas << ordem;
        return true;
    case SituacaoReleitura::Desconhecida:
        desconhecidas << ordem;
        return true;
    case SituacaoReleitura::NaoFeita:
        break;
    }
    return false;
}

// The one message of a run stopped by a lost connection (TextoExecucaoInterrompida) followed, when
// orders are of unknown state, by a line of their own: 'desconhecidas' (the run's words, which
// say where to look the orders up), ": " and the orders, e.g. "...\nOrdens de Expedição de
// situação desconhecida (verifique pelo número em ...): 0000000002."
inline QString TextoExecucaoInterrompida(const QString &interrompido, const QString &feitas, const QStringList &listaFeitas,
                                         const QString &naoFeitas, const QStringList &listaNaoFeitas,
                                         const QString &desconhecidas, const QStringList &listaDesconhecidas)
{
    QString texto = TextoExecucaoInterrompida(interrompido, feitas, listaFeitas, naoFeitas, listaNaoFeitas);
    if (!listaDesconhecidas.isEmpty())
        texto += QLatin1Char('\n') + desconhecidas + QStringLiteral(": ") + ListaOrdens(listaDesconhecidas) + QLatin1Char('.');
    return texto;
}

}   // namespace zq
