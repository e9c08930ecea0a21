#pragma once
// The column table of a query grid layout: each column's title (one text per title row), its
// alignment, the value it shows (a column of the record, or a formatter), a hidden sort key with
// the rule a title click sorts by, its name in the report's sort text, and where the report
// prints it. The query frame derives from it the title rows, the sort rules, the report's
// column-title line and the flat detail rows and lines; a window writes by hand only its breaks,
// group rows and total rows.
//
//     TabelaColunas t;
//     t.coluna({.titulos = {QStringLiteral("Código Item")}, .campo = QStringLiteral("COD_ITEM"),
//               .ordem = OrdemTextoExatoDesc, .ordemLigada = OrdemTextoExatoAsc,
//               .colunaRelatorio = 1, .tituloRelatorio = QStringLiteral("CÓDIGO DO ITEM")});
//
// Hidden key columns follow the visible ones, in the order of the columns that have one.

#include "core/forms/JanelaConsulta.h"
#include "core/forms/PreenchimentoAgrupado.h"
#include "core/grid/Grade.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace zq {

struct ColunaConsulta {
    QStringList titulos;   // one per title row
    int alinhamento = 1;   // the grid's alignment code (1 left, 4 centre, 7 right)
    // The value: the record's column as it comes, or the text a formatter makes of the record.
    QString campo;
    std::function<QString(const Registro &)> formata;
    // The hidden sort key (a column of its own after the visible ones), when the shown text
    // does not sort.
    std::function<QString(const Registro &)> chave;
    // A title click sorts in `ordem` while the window's direction flag is off, in `ordemLigada`
    // while it is on (on the key when there is one); OrdemNenhuma: the column does not sort.
    OrdemGrade ordem = OrdemNenhuma;
    OrdemGrade ordemLigada = OrdemNenhuma;
    // What the report's sort text calls the column ("CÓDIGO DO ITEM").
    QString nomeOrdenacao;
    // The report: where the value prints (0: not printed); with a width, right-aligned in it
    // (the value trimmed first); the title of the column-title line, at its own column or, by
    // default, where the value prints (right-aligned alike).
    int colunaRelatorio = 0;
    int larguraRelatorio = 0;
    QString tituloRelatorio;
    int colunaTituloRelatorio = 0;
    // The title rows' alignment when it differs from the values' (0: the same).
    int alinhamentoTitulo = 0;
};

class TabelaColunas
{
public:
    TabelaColunas &coluna(ColunaConsulta c);

    int visiveis() const { return int(m_colunas.size()); }
    // The grid's columns: the visible ones and the hidden keys.
    int colunas() const;
    int linhasTitulo() const;
    const ColunaConsulta &operator[](int i) const { return m_colunas.at(size_t(i)); }
    // The hidden key column of a column (-1 without one).
    int colunaChave(int coluna) const;

    // The grid anew with its title rows and sort rules.
    void monta(SaidaConsulta &saida) const;
    // A detail row of the record (values and keys), with its kind tag; returns its number.
    int linha(SaidaConsulta &saida, const Registro &r, const QString &tag = {}) const;
    // The records of a SELECT, a row each.
    void preenche(SaidaConsulta &saida, dao::Recordset &rs) const;

    // The report's column-title line and the line of a grid row.
    LinhaImpressa titulosRelatorio() const;
    LinhaImpressa linhaRelatorio(const LinhaGrade &linha) const;
    // The sort text's name of a visible column (empty for another).
    QString nomeOrdenacao(int coluna) const;

private:
    std::vector<ColunaConsulta> m_colunas;
};

}   // namespace zq
