#pragma once
// The grid procedures every window uses: emptying the column widths before a fill, sizing and
// aligning a cell before its text is written, and copying the selected block to the clipboard.
// They find a window's grids by their fixed names: grid number 1 is `grdconsulta`, any other
// number `grdconsultaT`. The "active window" is the one last activated (telas().TelaAtiva).

#include "core/grid/Grade.h"

#include <QFont>
#include <QString>

class QWidget;

namespace zq {

// What a window shows when its grid runs out of room while filling (ErroExecucao with
// ErroSemMemoria); the rows loaded so far stay in the grid. Most windows use the first; the
// location register, the two transfer windows and the pick lists use the second.
inline const QString TextoCapacidadeConsulta = QStringLiteral(
    "Informação selecionada excede a capacidade da consulta, delimite a seleção através dos parâmetros");
inline const QString TextoCapacidadeParcial = QStringLiteral(
    "Informação selecionada excede a capacidade da consulta, não será mostrada toda a informação");
// The row of a query that found nothing.
inline const QString TextoSemMovimento = QStringLiteral("Sem movimento");

// The window last activated; throws ErroExecucao(ErroControleInexistente) when there is none.
QWidget &JanelaAtiva();
// The grid `grdconsulta` (pGrade 1) or `grdconsultaT` (other numbers) of a window; throws
// ErroExecucao(ErroControleInexistente) when the window has no such grid.
Grade &GradeDaJanela(QWidget &pForm, int pGrade);

// Column widths 0 to pColunas - 1 become 0 (hidden until a cell widens them).
void ZeraColunas(int pColunas);                                // grdconsulta of the active window
void ZeraColunasT(int pColunas);                               // grdconsultaT of the active window
void ZeraColunasForm(int pGrade, QWidget &pForm, int pColunas);

// Before writing a cell: its column widens to the text (it never shrinks), the cell becomes the
// grid's current cell and takes the alignment code. The caller then writes the text (setText).
// The text is measured with the window's font (LarguraCelula).
void AjustaCelulaAtiva(int pGrade, int pLinha, int pColuna, int pAlinhamento, const QString &pTexto);
void AjustaCelula(int pLinha, int pColuna, int pAlinhamento, const QString &pTexto);   // grdconsulta
void AjustaCelulaForm(int pGrade, QWidget &pForm, int pLinha, int pColuna, int pAlinhamento,
                      const QString &pTexto);
inline void AjustaCelulaForm(int pGrade, QWidget &pForm, int pLinha, int pColuna, Alinhamento pAlinhamento,
                             const QString &pTexto)
{
    AjustaCelulaForm(pGrade, pForm, pLinha, pColuna, int(pAlinhamento), pTexto);
}

// The selected block as text: rows from the smaller to the larger of row() and rowSel(),
// columns likewise from col() and colSel() (from column 0 when the grid has fixed columns),
// hidden columns left out, a tab after every cell and a carriage return after every row.
QString TextoSelecaoGrade(const Grade &pGrade);

// Widens column 'coluna' so that the first 'colunas' columns fill 'largura' twips; a grid already
// that wide is left as it is.
void CompletaLargura(Grade &grade, int coluna, int colunas, int largura);
// Clears the clipboard and puts the selected block on it.
void CopiaGrade(const Grade &pGrade);

}   // namespace zq
