#pragma once
// The windows that the menu entries open, by form name. Each window registers its factory here
// (in RegistraJanelasPrograma), so the main window opens it without knowing it; an entry whose
// form has no factory opens nothing.

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace zq {

// Creates a new window of the form: a JanelaFilha (core/forms/Janela.h) for the entries that open a
// child window, a QDialog (Dialogo) for those that open a modal dialog ("Sobre"). The main window
// takes ownership; a window of the wrong kind is discarded and the entry opens nothing.
using FabricaJanela = std::function<QWidget *()>;

// Registers (or replaces) the factory of a form; an empty factory removes it.
void registraJanela(const QString &formulario, FabricaJanela fabrica);
// The factory of a form; empty when the form has none.
FabricaJanela fabricaJanela(const QString &formulario);
// The forms that have a factory, named as they were registered.
QStringList formulariosRegistrados();

// Registers the factories of every window the program has.
void RegistraJanelasPrograma();

}   // namespace zq
