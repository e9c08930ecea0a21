#pragma once
// The fill of a grid outside the frames (registers, cards, the service window): the grid starts
// alike everywhere (IniciaGrade), the window's own loop writes the rows; PreencheGrade runs it
// under the kit's error handling and ends the grid alike everywhere.
//
//     IniciaGrade(*g, *this, 1, Colunas);
//     ...titles...
//     FimGrade fim;
//     fim.textoCapacidade = TextoCapacidadeParcial;
//     fim.linhaVazia = FimGrade::LinhaVazia::AposPreenchimento;
//     fim.fixa = fim.mostra = true;
//     if (!PreencheGrade(*g, [&] { ...rows... }, fim))
//         return;   // the program is ending

#include <QString>

#include <functional>

class QWidget;

namespace zq {

class Grade;

// The start of a fill: the grid hidden and emptied, no fixed column, only its title rows, its
// columns, and the widths the window's cells asked for forgotten (grid 'numeroGrade' of the
// window, as AjustaCelulaForm numbers it). The fixed rows stay as they were, within the rows.
void IniciaGrade(Grade &grade, QWidget &janela, int numeroGrade, int colunas, int linhasTitulo = 1);

struct FimGrade {
    // The box of a grid that ran out of room (error 7): the rows written so far stay and the fill
    // ends as a complete one.
    QString textoCapacidade;
    // The grid's title rows.
    int linhasTitulo = 1;
    // A fill that wrote no row leaves one empty row after the titles: when it ended well, or
    // also after an error it went on from.
    enum class LinhaVazia { Nenhuma, AposPreenchimento, Sempre };
    LinhaVazia linhaVazia = LinhaVazia::Nenhuma;
    // With rows past the titles: the titles fixed with `colunasFixas` columns and the current cell
    // on the first data row at `colunaAtual` (fixa); the grid enabled and shown (mostra).
    bool fixa = false;
    bool mostra = false;
    int colunasFixas = 0;
    int colunaAtual = 0;
    // The fixed rows and the current row when they are not the title rows and the first data row
    // (-1: those).
    int linhasFixas = -1;
    int linhaAtual = -1;
    // The query frame: the grid is fixed and shown only with more rows than this (-1: than its
    // title rows); shown, it takes the focus (foco); the row of an empty result says this text.
    int linhasParaMostrar = -1;
    bool foco = false;
    QString textoVazia;
};

// Runs the fill; another error than the capacity goes to the error box. False when the program is
// ending (the caller returns at once). The grid may be found by the fill itself (its look-up then
// runs under the same handling): the end acts on the grid `grade` points to afterwards, if any.
bool PreencheGrade(Grade *&grade, const std::function<void()> &preenche, const FimGrade &fim);
inline bool PreencheGrade(Grade &grade, const std::function<void()> &preenche, const FimGrade &fim)
{
    Grade *g = &grade;
    return PreencheGrade(g, preenche, fim);
}

}   // namespace zq
