#pragma once
// The frame of the pickers and the history viewers: a modal dialog over one result grid
// `grdconsulta`, filled from one SELECT through a column table. A window on it declares only what
// is its own: its filters and the SELECT they give (`consulta`), its columns, its sort rules,
// its width rule (`ajustaLarguras`) and, for a picker, where the pick goes (`devolve`).
//
//     class frmBuscaXYZ : public DialogoBusca {
//         frmBuscaXYZ(QWidget *pai) : DialogoBusca(pai) {
//             ui.setupUi(this);
//             MolduraBusca m;
//             m.formato = QStringLiteral("<Código|<Nome");
//             m.colunas = {ColunaBusca::campo("CODIGO"), ColunaBusca::campo("NOME", 1, AjusteColuna::Aparado)};
//             montaMoldura(m);
//             grade().defineOrdenacaoColunas(0, 1, OrdemGenericaAsc, OrdemGenericaDesc);
//         }
//         QString consulta() override { return SqlBuscaXYZ(...); }
//         void devolve(int linha) override { entrega(grade().textMatrix(linha, 0)); }
//     };
//
// The frame does the rest alike for every window on it:
// - the form's size is fixed; no control box; centred on the screen, or one eighth into the free
//   space for the viewers;
// - the fill runs on "&Processar" (`cmdConsultar`), or once when `cmdFim`, first in the tab order,
//   first gets the focus (the viewers); the grid is hidden while it fills; an empty result leaves
//   one empty row; with data the title row and the fixed columns are set, the current cell is
//   (1, 0), the width rule runs and the grid is shown and focused;
// - a failing fill shows the standard error box (the window stays open); a grid out of room
//   shows the window's capacity text and keeps the rows loaded; the pointer always comes back;
// - a double click on a data row whose key cells are not blank runs the return rule; the title
//   row and an empty row do nothing;
// - Esc and "&Cancelar" close without a pick; F2 on the grid copies the selected block and is
//   swallowed elsewhere (the form kit); the sort-direction flag is one per dialog.

#include "core/forms/Janela.h"
#include "core/grid/Grade.h"
#include "core/grid/GradeCelulas.h"

#include <functional>
#include <vector>

namespace zq {

namespace dao { class Recordset; }

// What a column's width is fitted to while it fills.
enum class AjusteColuna {
    Celula,    // the cell text
    Aparado,   // the cell text without trailing blanks (the cell keeps them)
    Amostra,   // a fixed sample text (ColunaBusca::amostra)
    Oculta,    // no fitting: a hidden sort key of width 0
};

// One column of the result grid: its cell text from the current row, the cell's alignment code
// (Grade's codes: 1 left-centre, 4 centre-centre ...) and what its width is fitted to.
struct ColunaBusca {
    std::function<QString(const dao::Recordset &)> texto;
    int alinhamento = 1;
    AjusteColuna ajuste = AjusteColuna::Celula;
    QString amostra;

    // A field of the result as read; a date or date-time field as the program writes dates.
    static ColunaBusca campo(const QString &nome, int alinhamento = 1, AjusteColuna ajuste = AjusteColuna::Celula);
    // A text computed from the row.
    static ColunaBusca calculada(std::function<QString(const dao::Recordset &)> texto, int alinhamento = 1,
                                 AjusteColuna ajuste = AjusteColuna::Celula);
    // A hidden sort key.
    static ColunaBusca oculta(std::function<QString(const dao::Recordset &)> texto);
    // The width fitted to a sample text instead of the cell.
    ColunaBusca &comAmostra(const QString &texto);
};

enum class PosicaoBusca { Centro, Oitavo };
enum class PreenchimentoBusca {
    AoProcessar,      // "&Processar" fills the grid, as often as pressed
    NaPrimeiraEntrada // once, when "&Cancelar" first gets the focus (the window is shown)
};

struct MolduraBusca {
    QString formato;                      // the grid's header format
    std::vector<ColunaBusca> colunas;     // the grid's columns, hidden keys included
    int colunasFixas = 0;                 // fixed columns once the grid holds data
    QString textoCapacidade = TextoCapacidadeParcial;
    PosicaoBusca posicao = PosicaoBusca::Centro;
    PreenchimentoBusca preenchimento = PreenchimentoBusca::AoProcessar;
    std::vector<int> chaves = {0};        // a row is picked only when these cells are not blank
    bool fechaComEnter = false;           // Enter closes the window (the viewers)
};

class DialogoBusca : public Dialogo
{
    Q_OBJECT

public:
    // Fills the grid from consulta() (what "&Processar" does).
    void Processa();

    Grade &grade() const { return *m_grade; }
    // The grid's width in twips.
    int larguraGrade() const;
    // Whether the first fill is still to be done (viewers).
    bool preenchimentoPendente() const { return m_pendente; }
    // Whether the last close was a pick.
    bool escolheu() const { return m_escolheu; }

protected:
    explicit DialogoBusca(QWidget *parent = nullptr);

    // Called by the window after ui.setupUi(this): wires the grid `grdconsulta`, the buttons
    // `cmdConsultar` (when there is one) and `cmdFim`, the keys and the position.
    void montaMoldura(const MolduraBusca &moldura);

    // The SELECT of the fill. An empty text stops quietly (the window has shown why); an
    // exception goes to the fill's error handling.
    virtual QString consulta() = 0;
    // The width rule, run once the grid holds data.
    virtual void ajustaLarguras() {}
    // The return rule of a data row with its key cells filled. It writes into the calling window
    // (Formulario::alvoEscolha()) and ends with entrega()/concluiEscolha(); doing neither keeps
    // the window open.
    virtual void devolve(int linha) { Q_UNUSED(linha); }

    // Writes a text into the calling window's control of that name (nothing when it has none).
    static void escreveNoChamador(const QString &nomeControle, const QString &texto);
    // The calling window's name and its focused control's name (empty when none).
    static QString nomeChamador();
    static QString nomeCampoChamador();
    // The pick is done: one Enter for the calling field, and the window closes.
    void concluiEscolha();
    // Writes the text into the calling field, then concluiEscolha().
    void entrega(const QString &texto);

private:
    void preenche();
    void conclui();
    void duploClique(int linha);

    Grade *m_grade = nullptr;
    MolduraBusca m_moldura;
    DirecaoOrdenacao m_direcao;
    bool m_pendente = true;
    bool m_escolheu = false;
};

// The window a picker opens over: the one F2 was pressed in, else the active window.
QWidget *DonoEscolha();

}   // namespace zq
