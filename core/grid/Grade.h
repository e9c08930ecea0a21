#pragma once
// The result grid of every window: cells addressed by row and column, with fixed title rows and
// fixed columns that stay in view while the rest scrolls, column widths in twips (0 hides the
// column), an alignment code and a bold and an underline mark per cell, the current cell and the
// selected block, and sorting by a column.
//
// Coordinates are those of the whole grid: row 0 is the first title row, the data rows start at
// fixedRows(), and column 0 is the first column whether it is fixed or not. The cells live in the
// grid's own table model; the view only shows them, so a grid of 100,000 rows costs no widget
// item per cell. Changes made while the event loop does not run are shown together when it runs
// again (or at once by atualiza()).
//
// Alignment codes: 0 left-top, 1 left-centre, 2 left-bottom, 3 centre-top, 4 centre-centre,
// 5 centre-bottom, 6 right-top, 7 right-centre, 8 right-bottom, 9 general (numbers right, other
// text left). A cell without an alignment of its own takes its column's (9 unless set).

#include <QColor>
#include <QFont>
#include <QString>
#include <QTableView>

#include <vector>

namespace zq {

// The alignment codes of a cell or a column, by name (the grid keeps them as their numbers).
enum class Alinhamento : int {
    EsquerdaTopo = 0,
    EsquerdaCentro = 1,
    EsquerdaBase = 2,
    CentroTopo = 3,
    CentroCentro = 4,
    CentroBase = 5,
    DireitaTopo = 6,
    DireitaCentro = 7,
    DireitaBase = 8,
    Geral = 9,
};

class GradeModelo;
class CabecalhoGrade;
class CantoGrade;

// Twips per screen pixel (the program's screens: 96 dots per inch).
constexpr int TwipsPorPixel = 15;

// The width in twips that a cell text needs in a font: the text with one blank before and one
// after, as the sum of its characters' advances rounded up to whole pixels.
int LarguraCelula(const QFont &fonte, const QString &texto);

// Sort orders, numbered as the windows name them.
enum OrdemGrade : int {
    OrdemNenhuma = 0,
    OrdemGenericaAsc = 1,     // numbers by value, other text alphabetically (case ignored)
    OrdemGenericaDesc = 2,
    OrdemNumericaAsc = 3,     // every text read as a number (a text that is none counts as 0)
    OrdemNumericaDesc = 4,
    OrdemTextoAsc = 5,        // text, case ignored
    OrdemTextoDesc = 6,
    OrdemTextoExatoAsc = 7,   // text by character code, case-sensitive
    OrdemTextoExatoDesc = 8,
};

// The sort-direction flag of a window: off when the window opens, flipped by every sort from a
// click on a title, whichever column and whichever of the window's grids. The window owns it and
// hands it to each of its grids (Grade::setDirecaoOrdenacao).
class DirecaoOrdenacao
{
public:
    bool ligada() const { return m_ligada; }
    void alterna() { m_ligada = !m_ligada; }
    void desliga() { m_ligada = false; }

private:
    bool m_ligada = false;
};

class Grade : public QTableView
{
    Q_OBJECT
    // Settable from a window's form file; a new grid has 2 rows, 2 columns and 1 fixed row.
    Q_PROPERTY(int rows READ rows WRITE setRows)
    Q_PROPERTY(int cols READ cols WRITE setCols)
    Q_PROPERTY(int fixedRows READ fixedRows WRITE setFixedRows)
    Q_PROPERTY(int fixedCols READ fixedCols WRITE setFixedCols)

public:
    explicit Grade(QWidget *parent = nullptr);
    ~Grade() override;

    // --- Capacity -------------------------------------------------------------------------
    // The most cells (rows x columns) a grid may hold. Growing past it throws
    // ErroExecucao(ErroSemMemoria) and leaves the grid as it was, so the rows already loaded stay.
    static qint64 capacidade();
    static void defineCapacidade(qint64 celulas);
    static constexpr qint64 CapacidadePadrao = 6'000'000;

    // --- Shape ----------------------------------------------------------------------------
    int rows() const;
    void setRows(int linhas);              // new rows are empty; throws ErroSemMemoria past capacity
    int cols() const;
    void setCols(int colunas);             // new columns get the default width
    int fixedRows() const { return m_fixedRows; }
    void setFixedRows(int n);              // kept within 0..rows()
    int fixedCols() const { return m_fixedCols; }
    void setFixedCols(int n);              // kept within 0..cols()

    // Appends a row (or inserts it before row `indice`) with the tab-separated texts in columns
    // 0, 1, ...; texts beyond the last column are dropped.
    void addItem(const QString &textos, int indice = -1);
    // Removes one row.
    void removeItem(int linha);
    // Empties every cell (text, alignment, bold, colour); rows, columns and widths stay.
    void clear();
    // Header layout: columns separated by "|", each text optionally led by "<" (left), "^"
    // (centre) or ">" (right), which sets the column's alignment. Grows the grid to as many
    // columns as given (and at least one row), writes the texts into row 0 and widens each column
    // to its text with a blank either side.
    void setFormatString(const QString &formato);

    // --- Cells ----------------------------------------------------------------------------
    // Every access outside the grid throws ErroExecucao(ErroIndiceInvalido).
    QString textMatrix(int linha, int coluna) const;
    void setTextMatrix(int linha, int coluna, const QString &texto);
    QString text() const;                  // the current cell
    void setText(const QString &texto);

    int cellAlignment(int linha, int coluna) const;
    void setCellAlignment(int linha, int coluna, int alinhamento);
    void setCellAlignment(int linha, int coluna, Alinhamento a) { setCellAlignment(linha, coluna, int(a)); }
    int cellAlignment() const;             // the current cell
    void setCellAlignment(int alinhamento);

    bool cellFontBold(int linha, int coluna) const;
    void setCellFontBold(int linha, int coluna, bool negrito);
    bool cellFontBold() const;             // the current cell
    void setCellFontBold(bool negrito);

    bool cellFontUnderline(int linha, int coluna) const;
    void setCellFontUnderline(int linha, int coluna, bool sublinhado);
    bool cellFontUnderline() const;        // the current cell
    void setCellFontUnderline(bool sublinhado);

    QColor cellForeColor(int linha, int coluna) const;   // invalid: the grid's text colour
    void setCellForeColor(int linha, int coluna, const QColor &cor);
    void setCellForeColor(const QColor &cor);             // the current cell

    // --- Columns --------------------------------------------------------------------------
    static constexpr int LarguraPadrao = 960;             // twips
    int colWidth(int coluna) const;                       // twips
    void setColWidth(int coluna, int twips);              // 0 hides the column
    int colAlignment(int coluna) const;
    void setColAlignment(int coluna, int alinhamento);
    void setColAlignment(int coluna, Alinhamento a) { setColAlignment(coluna, int(a)); }

    // --- Current cell and selected block --------------------------------------------------
    // Setting row() or col() also moves the block's end there (a one-cell block).
    int row() const { return m_row; }
    void setRow(int linha);
    int col() const { return m_col; }
    void setCol(int coluna);
    int rowSel() const { return m_rowSel; }
    void setRowSel(int linha);
    int colSel() const { return m_colSel; }
    void setColSel(int coluna);
    // The cell under the mouse at its last press or move (-1 outside the cells).
    int mouseRow() const { return m_mouseRow; }
    int mouseCol() const { return m_mouseCol; }

    // --- Sorting --------------------------------------------------------------------------
    // Sorts every row below the fixed ones by one column; equal keys keep their order.
    void ordena(int coluna, OrdemGrade ordem);
    // Sorts by the current column (row()/col() unchanged).
    void ordena(OrdemGrade ordem) { ordena(m_col, ordem); }

    // What a click on the title of `coluna` does: the current column becomes `colunaChave`
    // (the column itself when -1, else a hidden column holding the sort key), the rows are sorted
    // by it in `comDirecaoDesligada` order while the window's direction flag is off and in
    // `comDirecaoLigada` order while it is on, and the flag flips. Columns without a rule do
    // not sort.
    void defineOrdenacao(int coluna, OrdemGrade comDirecaoDesligada, OrdemGrade comDirecaoLigada,
                         int colunaChave = -1);
    // The same rule for the columns primeira..ultima, each sorting on itself.
    void defineOrdenacaoColunas(int primeira, int ultima, OrdemGrade comDirecaoDesligada,
                                OrdemGrade comDirecaoLigada);
    void limpaOrdenacao();
    // The window's flag, shared by its grids; not owned. Without one the grid keeps its own.
    void setDirecaoOrdenacao(DirecaoOrdenacao *direcao);
    DirecaoOrdenacao &direcaoOrdenacao();

    // --- Display --------------------------------------------------------------------------
    // Shows now what was changed since the event loop last ran.
    void atualiza();
    // The widget that shows a cell (the cell area, a fixed band or the corner) and the cell's
    // centre in it, or nullptr when the cell is not on screen; the cell area is scrolled to a
    // data cell first. For driving the grid with mouse events.
    QWidget *localCelula(int linha, int coluna, QPoint *centro);
    int alturaLinha() const { return m_alturaLinha; }

signals:
    // A click on a data cell (rows from fixedRows() on), in the scrolling area or a fixed column.
    void cliqueLinha(int linha, int coluna);
    // A double click on a data cell.
    void duploCliqueLinha(int linha, int coluna);
    // A double click on a title cell (a fixed row); the click before it sorted as any click does.
    void duploCliqueTitulo(int linha, int coluna);
    // A click on a title cell (a fixed row), after the sort that its column's rule makes.
    void cliqueTitulo(int linha, int coluna);

protected:
    bool event(QEvent *e) override;
    bool viewportEvent(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void changeEvent(QEvent *e) override;
    void updateGeometries() override;
    void currentChanged(const QModelIndex &atual, const QModelIndex &anterior) override;
    void selectionChanged(const QItemSelection &selecionados,
                          const QItemSelection &desmarcados) override;

private:
    friend class CabecalhoGrade;
    friend class CantoGrade;
    friend class DelegadoGrade;

    struct RegraOrdenacao {
        OrdemGrade desligada = OrdemNenhuma;
        OrdemGrade ligada = OrdemNenhuma;
        int chave = -1;
    };

    void confere(int linha, int coluna) const;
    void agenda();
    void publica();
    void aplicaSelecao();
    void leSelecaoDaVista();
    int pixels(int twips) const;
    // Mouse events from the fixed bands and the corner, in grid coordinates.
    void pressionaFixa(int linha, int coluna);
    void soltaFixa(int linha, int coluna);
    void duploCliqueFixa(int linha, int coluna);
    void tituloClicado(int linha, int coluna);

    GradeModelo *m_modelo = nullptr;         // child object
    CabecalhoGrade *m_cabecalho = nullptr;   // the fixed rows
    CabecalhoGrade *m_lateral = nullptr;     // the fixed columns
    CantoGrade *m_canto = nullptr;           // fixed rows x fixed columns

    int m_fixedRows = 0;
    int m_fixedCols = 0;
    std::vector<int> m_larguras;             // twips per column
    std::vector<signed char> m_alinhamentoColuna;
    int m_row = 0, m_col = 0, m_rowSel = 0, m_colSel = 0;
    int m_mouseRow = -1, m_mouseCol = -1;
    int m_pressRow = -1, m_pressCol = -1;
    int m_alturaLinha = 16;

    std::vector<RegraOrdenacao> m_regras;
    DirecaoOrdenacao m_direcaoPropria;
    DirecaoOrdenacao *m_direcao = nullptr;

    bool m_agendado = false;
    bool m_aplicandoSelecao = false;
};

}   // namespace zq
