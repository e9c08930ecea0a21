#pragma once
// The column table of a query or movement grid and of the report printed from it: it declares
// every column once, with what the grid shows and where the report prints it.
//
// A flat table (one kind of row) declares its columns: each column's title (one text per title
// row), its alignment, the value it shows (a column of the record, or a formatter), a hidden sort
// key with the rule a title click sorts by, its name in the report's sort text, and where the
// report prints it.
//
//     TabelaColunas t;
//     t.coluna({.titulos = {QStringLiteral("Código Item")}, .campo = QStringLiteral("COD_ITEM"),
//               .ordem = OrdemTextoExatoDesc, .ordemLigada = OrdemTextoExatoAsc,
//               .colunaRelatorio = 1, .tituloRelatorio = QStringLiteral("CÓDIGO DO ITEM")});
//
// Hidden key columns follow the visible ones, in the order of the columns that have one.
//
// A grid of several kinds of rows (group, detail, total and blank rows) declares its columns'
// count, its title cells, and each kind of row by its tag: the cells it writes (value, sizing
// text, bold) and the pieces of its report line, each reading a cell of the row, with the title
// it carries on the report's column-title line:
//
//     t.grade(10, 4);
//     t.titulo(2, 3, Alinhamento::EsquerdaCentro, QStringLiteral("Atendimento"));
//     t.tipoLinha({QStringLiteral("AT"),
//                  {{.coluna = 3, .valor = Campo(QStringLiteral("ATENDIMENTO")), .medida = ComBrancos(5)}},
//                  {{.coluna = 26, .celula = 3, .titulo = QStringLiteral("ATENDIMENTO")}}});
//
// The frame and the fills write the grid from it (monta, linha, escreve); the report's lines and
// column titles come from it alike (linhasRelatorio, titulosRelatorio). A movement window shapes
// its grid itself and writes the titles and rows from the table into it (escreveTitulos,
// escreveEm), with the sort rules the table declares (ordena, defineOrdenacao).

#include "core/forms/JanelaConsulta.h"
#include "core/forms/PreenchimentoAgrupado.h"
#include "core/grid/Grade.h"
#include "core/lookups/CacheConsulta.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace zq {


// A cell's text from the record, with the consult's look-ups at hand.
using ValorCelula = std::function<QString(const Registro &, CacheConsulta &)>;
// A cell's sizing text from its value: the column is widened to it, the cell shows the value.
using MedidaCelula = std::function<QString(const QString &)>;

// Cell values.
// The record's column as it comes; without its trailing blanks.
ValorCelula Campo(const QString &alias);
ValorCelula CampoAparado(const QString &alias);
// A fixed text.
ValorCelula Fixo(const QString &texto);
// Sizing texts: the value with n blanks in front; a fixed text.
MedidaCelula ComBrancos(int n);
MedidaCelula MedidaFixa(const QString &texto);

// The pieces of a line laid into one text from column 1, blank-padded to `largura`.
LinhaImpressa LinhaCorrida(const LinhaImpressa &l, int largura);
// A text right-aligned in a report column `largura` wide starting at `coluna` (blanks around it
// cut first; a longer text, a number wider than its field, whole).
TrechoImpresso TrechoADireita(int coluna, const QString &texto, int largura);

struct ColunaConsulta {
    QStringList titulos;   // one per title row
    Alinhamento alinhamento = Alinhamento::EsquerdaCentro;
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
    // (the value trimmed first; a value wider than the width prints whole, and the columns after
    // it on the line move past it: ColunasLinha); the title of the column-title line, at its own column or, by
    // default, where the value prints (right-aligned alike).
    int colunaRelatorio = 0;
    int larguraRelatorio = 0;
    QString tituloRelatorio;
    int colunaTituloRelatorio = 0;
    // The title rows' alignment when it differs from the values'.
    std::optional<Alinhamento> alinhamentoTitulo;
};

// A cell of a kind of row.
struct CelulaLinha {
    int coluna = 0;
    Alinhamento alinhamento = Alinhamento::EsquerdaCentro;
    ValorCelula valor;     // none: an empty cell
    MedidaCelula medida;   // none: the value itself
    bool negrito = false;
    // The value does not widen its column (a column sized beforehand).
    bool semAlargar = false;
    // The sizing text is the column's least width: a wider value (without its trailing blanks)
    // widens it to itself.
    bool medidaMinima = false;
};

// A piece of a report line: the text of a cell of the grid row (or one made of the row's texts)
// at a column, right-aligned in a width when given (a value wider than the width whole, the
// pieces after it moved past it); its title on the column-title line at its own column or, by
// default, at the piece's (right-aligned alike).
struct PecaRelatorio {
    int coluna = 1;
    int celula = -1;
    int largura = 0;
    std::function<QString(const QStringList &textos)> texto;
    QString titulo;
    int colunaTitulo = 0;
    // A blank text prints nothing.
    bool omiteVazia = false;
};
// "D-00012": the type and code cells of a row as the reports print them.
std::function<QString(const QStringList &)> TipoCodigoCelulas(int tipo, int codigo);
// "D-00012": a type and a code.
QString TipoCodigo(const QString &tipo, const QString &codigo);

// A kind of row: its tag, its cells (the other cells stay empty) and its report line (none: the
// row prints an empty line), the further lines it prints and the empty lines around them.
struct LinhaTabela {
    QString tag;
    std::vector<CelulaLinha> celulas;
    std::vector<PecaRelatorio> relatorio;
    std::vector<std::vector<PecaRelatorio>> seguintes;
    int brancasAntes = 0;
    int brancasDepois = 0;
    // The look-ups its cells make of the record (company names, delivery addresses): the consult
    // reads them for all its records beforehand (CacheConsulta::antecipa).
    std::vector<BuscaColunas> buscas;
};

class TabelaColunas
{
public:
    // --- a flat table
    TabelaColunas &coluna(ColunaConsulta c);

    // --- a table of several kinds of rows
    // The grid's visible columns and title rows (by default: the flat columns and their titles).
    TabelaColunas &grade(int colunas, int linhasTitulo);
    // A title cell (its column never narrower than the sizing text, when given).
    TabelaColunas &titulo(int linha, int coluna, Alinhamento alinhamento, const QString &texto,
                          const QString &medida = {});
    // A kind of row, by its tag (a later one of the same tag takes its place).
    TabelaColunas &tipoLinha(LinhaTabela l);
    // The sort rule of the columns `primeira` to `ultima` (a title click): `ordem` while the
    // window's direction flag is off, `ordemLigada` while it is on; on the hidden key column
    // `chave` when given (one column).
    TabelaColunas &ordena(int primeira, int ultima, OrdemGrade ordem, OrdemGrade ordemLigada, int chave = -1);
    // The sort rules of the flat columns and those declared by `ordena` into a grid (a window's
    // grid, once).
    void defineOrdenacao(Grade &g) const;
    const LinhaTabela *tipo(const QString &tag) const;

    int visiveis() const;
    // The grid's columns: the visible ones and the hidden keys.
    int colunas() const;
    int linhasTitulo() const;
    const ColunaConsulta &operator[](int i) const { return m_colunas.at(size_t(i)); }
    // The hidden key column of a column (-1 without one).
    int colunaChave(int coluna) const;

    // The grid anew with its title rows and sort rules.
    void monta(SaidaConsulta &saida) const;
    // The title rows into a grid shaped by its window (its columns and rows already there).
    void escreveTitulos(SaidaConsulta &saida) const;
    // A detail row of the record (values and keys), with its kind tag; returns its number.
    int linha(SaidaConsulta &saida, const Registro &r, const QString &tag = {}) const;
    // The records of a SELECT, a row each.
    void preenche(SaidaConsulta &saida, dao::Recordset &rs) const;
    // A row of the kind of that tag for the record; returns its number.
    int escreve(SaidaConsulta &saida, const QString &tag, const Registro &r, CacheConsulta &cache) const;
    // The cells of the kind of that tag for the record, into a row already written.
    void escreveEm(SaidaConsulta &saida, int linha, const QString &tag, const Registro &r, CacheConsulta &cache) const;

    // The report's column-title line: the flat columns', or that of a kind of row.
    LinhaImpressa titulosRelatorio() const;
    LinhaImpressa titulosRelatorio(const QString &tag) const;
    // The column-title lines of a kind of row that prints several: one per line it prints.
    std::vector<LinhaImpressa> titulosRelatorioLinhas(const QString &tag) const;
    // The line of a grid row: by the kind of its tag; a row of another tag by the flat columns
    // (none without them).
    std::vector<LinhaImpressa> linhasRelatorio(const LinhaGrade &linha) const;
    // The line of a grid row as the kind of that tag prints it (its first line).
    LinhaImpressa linhaRelatorio(const QString &tag, const LinhaGrade &linha) const;
    LinhaImpressa linhaRelatorio(const LinhaGrade &linha) const;
    // The sort text's name of a visible column (empty for another).
    QString nomeOrdenacao(int coluna) const;
    // The look-ups the kinds of rows declare, each once.
    std::vector<BuscaColunas> buscas() const;

private:
    struct Titulo {
        int linha, coluna;
        Alinhamento alinhamento;
        QString texto, medida;
    };
    std::vector<ColunaConsulta> m_colunas;
    int m_visiveis = -1;
    int m_linhasTitulo = -1;
    std::vector<Titulo> m_titulos;
    struct Ordenacao {
        int primeira, ultima;
        OrdemGrade ordem, ordemLigada;
        int chave;
    };
    std::vector<Ordenacao> m_ordenacoes;
    std::vector<LinhaTabela> m_tipos;
};

}   // namespace zq
