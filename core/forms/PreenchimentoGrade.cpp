/*
 * IniciaGrade resets a grid before a window writes its rows. PreencheGrade runs the writing
 * callback and passes any exception to TrataErro with the capacity text. It then applies the
 * FimGrade settings: an empty row when nothing was written, fixed rows and columns, the current
 * cell, and visibility.
 */
#include "core/forms/PreenchimentoGrade.h"

#include "core/forms/Erros.h"
#include "core/grid/Grade.h"
#include "core/grid/GradeCelulas.h"

namespace zq {

void IniciaGrade(Grade &grade, QWidget &janela, int numeroGrade, int colunas, int linhasTitulo)
{
    grade.setVisible(false);
    grade.clear();
    grade.setFixedCols(0);
    grade.setRows(linhasTitulo);
    grade.setCols(colunas);
    ZeraColunasForm(numeroGrade, janela, colunas);
}

bool PreencheGrade(Grade *&grade, const std::function<void()> &preenche, const FimGrade &fim)
{
    // Adds one row only when the grid holds no more than its title rows; for example, 1 title row
    // and 1 row become 2 rows.
    const auto linhaVazia = [&] {
        if (grade && grade->rows() <= fim.linhasTitulo)
            grade->setRows(fim.linhasTitulo + 1);
    };
    try {
        preenche();
        if (fim.linhaVazia == FimGrade::LinhaVazia::AposPreenchimento)
            linhaVazia();
    } catch (const std::exception &e) {
        TratamentoErro t;
        t.excedeCapacidade = fim.textoCapacidade;
        // A fatal reaction returns false at once and skips every end setting; any other reaction
        // keeps the rows already written.
        if (TrataErro(e, t) == Reacao::Fatal)
            return false;
    }
    if (fim.linhaVazia == FimGrade::LinhaVazia::Sempre)
        linhaVazia();
    // The grid is read again here because the callback may have set it.
    if (!grade || grade->rows() <= fim.linhasTitulo)
        return true;
    if (fim.fixa) {
        grade->setFixedRows(fim.linhasFixas >= 0 ? fim.linhasFixas : fim.linhasTitulo);
        grade->setFixedCols(fim.colunasFixas);
        grade->setRow(fim.linhaAtual >= 0 ? fim.linhaAtual : fim.linhasTitulo);
        grade->setCol(fim.colunaAtual);
    }
    if (fim.mostra) {
        grade->setEnabled(true);
        grade->setVisible(true);
    }
    return true;
}

}   // namespace zq
