#pragma once
// The guard of every event handler: no exception leaves one.
//
// - `Protege` runs a handler and hands any exception to TrataErro with the window's treatment.
// - `conecta` joins a button's click or a menu entry's trigger to a handler run under that
//   guard; every window connects its actions that touch the database, a file or the printer
//   through it, never through a bare connect. A window of the form kit calls its own
//   `Formulario::conecta`, which passes the window's treatment.
// - `AplicacaoGuardada` is the program's application object and the last line of defence: an
//   exception that still escapes an event (one no guard caught) is reported through the
//   standard error box and ends the run through the one fatal path (EncerraPorErro: rollback,
//   the user's locks released, the main window closed and with it the station's connection
//   row). The program is never aborted. Before its QApplication is built it sets the time zone
//   the program runs in when the user set none (DefineFusoHorario, platform/Aplicacao.h) and a
//   UTF-8 locale where Qt reads the one of the dead keys' table (DefineAmbienteUtf8,
//   platform/Localidade.h).

#include "core/forms/Erros.h"

#include <QApplication>
#include <exception>
#include <functional>
#include <optional>

class QAbstractButton;
class QAction;

namespace zq {

// Runs 'f'; an exception goes to TrataErro(t). The reaction, or nullopt when 'f' ended normally.
std::optional<Reacao> Protege(const std::function<void()> &f, const TratamentoErro &t = {});

// The click of a button / the trigger of a menu entry runs 'f' under Protege(t). 'contexto'
// ends the connection when it is destroyed, as in QObject::connect.
void conecta(QAbstractButton *botao, const QObject *contexto, std::function<void()> f, const TratamentoErro &t = {});
void conecta(QAction *entrada, const QObject *contexto, std::function<void()> f, const TratamentoErro &t = {});

// What the application object does with an exception that escaped an event: MostraErro, then
// EncerraPorErro. A further escape while the fatal path runs only shows its box.
void TrataErroEscapado(const std::exception &erro);

class AplicacaoGuardada : public QApplication
{
public:
    AplicacaoGuardada(int &argc, char **argv);
    bool notify(QObject *receptor, QEvent *evento) override;
};

}   // namespace zq
