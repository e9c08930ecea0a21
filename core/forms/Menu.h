#pragma once
// The main window's menu tree as data, in menu order: every entry with its name, caption,
// function code (the entry's help-context number), level and the form it opens. The main window
// builds its menu from it; the windows read their entry's code (F1 help) and caption (report
// prefix) from it; the about box and the function query walk it in menu order.
//
// The code of an entry is the code of its group followed by one more digit, so the codes sorted
// as text follow the tree. Only the entries of the three groups "1-. &Tabelas", "2-. &Movimento"
// and "3-. &Consultas" carry a code, and only those are gated by the user's grants.

#include <QString>
#include <QVector>

namespace zq {

enum class TipoEntradaMenu {
    Grupo,        // opens a submenu
    Janela,       // opens its form as a child of the main window
    Dialogo,      // opens its form as a modal dialog
    Comando,      // does something of the main window's own (calculator, cascade, help, back, exit)
    Separador,
};

struct EntradaMenu {
    QString nome;          // mnuTabZQFun
    QString legenda;       // "1.1.1-. Funções", with its "&" marks
    int codigo = 0;        // function code; 0 for entries without one
    QString formulario;    // the form it opens; empty for groups, commands and separators
    int nivel = 0;         // 0 for the menu bar, 1 for the entries of a top menu, ...
    TipoEntradaMenu tipo = TipoEntradaMenu::Comando;
    QString pai;           // name of the group that holds it; empty on the menu bar

    bool temCodigo() const { return codigo != 0; }
    bool separador() const { return tipo == TipoEntradaMenu::Separador; }
};

// The whole tree, in menu order (a group before its entries).
const QVector<EntradaMenu> &EntradasMenu();

// Look-ups; nullptr when no entry matches.
const EntradaMenu *EntradaMenuPorNome(const QString &nome);
const EntradaMenu *EntradaMenuPorFormulario(const QString &formulario);
const EntradaMenu *EntradaMenuPorCodigo(int codigo);

// The entries directly below a group, in menu order.
QVector<const EntradaMenu *> EntradasDoGrupo(const QString &nomeGrupo);

// The function code as stored in the grant and catalogue tables: decimal text, left-aligned,
// blank-padded to 8 ("1" followed by seven blanks).
QString CodigoFuncao(int codigo);

// True for the entries that the user's grants may hide: those with a code, all inside the three
// groups. Every other entry (separators included) is never gated.
bool EntradaControlada(const EntradaMenu &e);

}   // namespace zq
