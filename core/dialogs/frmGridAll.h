#pragma once
// The pick list: a modal window over the rows of a SELECT that the calling window gives (two
// columns aliased Codigo and Nome), under the caller's title; a date column reads DD/MM/YYYY. A
// double click on a row writes its code into the field from which F2 opened the list, which then
// checks itself through the Enter that follows once the list has closed. "&Cancelar", Esc and
// Enter close the list without a pick and without an Enter.
//
// A window's F2 handler opens it in one line:
//
//     campo(ui.txtUnidade).seletor([] {
//         AbreListaEscolha(QStringLiteral("Unidades"),
//                          QStringLiteral("SELECT CODIGO as Codigo, NOME as Nome FROM UNIDADE WHERE ...")); });
//
// The list reads the shared database through the login context's connection. Errors show the
// standard error box and leave the list open; it never ends the program and writes nothing.
//
// The SELECT runs as it is given: it must be SQL written by the calling code, every value inside
// it built by the literal builders (core/db/SqlLiterais.h, core/db/Conversoes.h) or the statement
// builder (core/db/Comando.h). A typed value is never concatenated into it as it stands.

#include "core/grid/Grade.h"
#include "core/forms/Janela.h"
#include "ui_frmGridAll.h"

namespace zq {

class frmGridAll : public Dialogo
{
    Q_OBJECT

public:
    // Reads its caption from TituloConsulta; the SELECT (SQLConsulta) runs when "&Cancelar" first
    // gets the focus, that is when the window is shown.
    explicit frmGridAll(QWidget *parent = nullptr);

    // Whether the first fill is still to be done (it failed, or the window has not been shown).
    bool preenchimentoPendente() const { return m_preenchePendente; }
    // Whether the last close was a pick.
    bool escolheu() const { return m_escolheu; }

    ::Ui::frmGridAll ui;

private:
    void PreencheGrade();
    void concluiGrade();
    void escolhe(int linha);

    DirecaoOrdenacao m_direcao;
    bool m_preenchePendente = true;
    bool m_escolheu = false;
};

// Sets TituloConsulta and SQLConsulta and shows the pick list modally over the window that is
// picking (or the active window). True when a row was picked. 'sql' only as said above: built by
// the calling code from the literal builders, never from a typed value as it stands.
bool AbreListaEscolha(const QString &titulo, const QString &sql);

// The pick list of the logged company's units, as every unit field offers it on F2.
bool AbreEscolhaUnidade();

}   // namespace zq
