/*
 * Keeps the cells in GradeModelo's rows and the per-column widths and alignments in the grid.
 * Every setter validates its input, changes the state and calls agenda, which queues at most one
 * publica on the event loop. publica hands the fixed counts to the model and shows or hides the
 * bands. It then turns twip widths into view column widths, writes the current cell and block into
 * the view's selection and repaints every part. User selection flows back through
 * leSelecaoDaVista. Events that read the view publish pending changes first.
 */
#include "core/grid/Grade.h"

#include "core/grid/CabecalhoGrade.h"
#include "core/grid/CantoGrade.h"
#include "core/grid/DelegadoGrade.h"
#include "core/grid/GradeModelo.h"
#include "platform/Erro.h"

#include <QMetaObject>
#include <QScrollBar>

#include <algorithm>

namespace zq {

using namespace grade;

namespace {

// One limit for every grid in the process, read and set through the static capacidade and
// defineCapacidade.
qint64 g_capacidade = Grade::CapacidadePadrao;

}   // namespace

Grade::Grade(QWidget *parent) : QTableView(parent)
{
    m_modelo = new GradeModelo(this);
    m_cabecalho = new CabecalhoGrade(Qt::Horizontal, this);
    m_lateral = new CabecalhoGrade(Qt::Vertical, this);
    setHorizontalHeader(m_cabecalho);
    setVerticalHeader(m_lateral);
    setModel(m_modelo);
    setItemDelegate(new DelegadoGrade(this));
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);
    m_canto = new CantoGrade(this);
    // At least 16 pixels, else the font's height plus 3: a font 15 pixels high gives rows of 18.
    m_alturaLinha = std::max(16, fontMetrics().height() + 3);
    m_lateral->setDefaultSectionSize(m_alturaLinha);

    // Columns come before rows, so the new rows are built with 2 cells. Fixed rows come after
    // rows, because setFixedRows clamps to rows(). The first publica runs at once instead of
    // waiting for the event loop.
    setCols(2);
    setRows(2);
    setFixedRows(1);
    publica();
}

Grade::~Grade() = default;

qint64 Grade::capacidade() { return g_capacidade; }
// A negative limit becomes 0. After that, any grid that would hold a cell fails to grow.
void Grade::defineCapacidade(qint64 celulas) { g_capacidade = std::max<qint64>(0, celulas); }

// --- Shape ---------------------------------------------------------------------------------

int Grade::rows() const { return int(m_modelo->linhas.size()); }
int Grade::cols() const { return m_modelo->colunas; }

void Grade::setRows(int linhas)
{
    if (linhas < 0)
        foraDaGrade();
    // The check runs before anything changes, so a throw leaves the grid intact. qint64 keeps the
    // product from overflowing: 100,000 rows × 60 columns is exactly 6,000,000 and passes under
    // the default limit, while one more row throws.
    if (qint64(linhas) * m_modelo->colunas > g_capacidade)
        semMemoria();
    auto &v = m_modelo->linhas;
    // Shrinking drops rows from the end. Growing appends empty rows with the current column count.
    if (linhas < int(v.size())) {
        v.resize(size_t(linhas));
    } else {
        while (int(v.size()) < linhas)
            v.emplace_back(size_t(m_modelo->colunas));
    }
    m_fixedRows = std::min(m_fixedRows, linhas);
    // The fixed count and the cursor are pulled inside the new size. The max with 0 keeps the
    // cursor at 0 on a grid with no rows.
    const int ultima = std::max(0, linhas - 1);
    m_row = std::min(m_row, ultima);
    m_rowSel = std::min(m_rowSel, ultima);
    agenda();
}

void Grade::setCols(int colunas)
{
    if (colunas < 0)
        foraDaGrade();
    if (qint64(colunas) * rows() > g_capacidade)
        semMemoria();
    // Existing rows are trimmed or padded. New columns get LarguraPadrao and alignment -1, and
    // existing widths stay.
    for (Linha &l : m_modelo->linhas)
        l.resize(size_t(colunas));
    m_modelo->colunas = colunas;
    m_larguras.resize(size_t(colunas), LarguraPadrao);
    m_alinhamentoColuna.resize(size_t(colunas), -1);
    m_fixedCols = std::min(m_fixedCols, colunas);
    const int ultima = std::max(0, colunas - 1);
    m_col = std::min(m_col, ultima);
    m_colSel = std::min(m_colSel, ultima);
    agenda();
}

void Grade::setFixedRows(int n)
{
    // setFixedRows(5) on a grid of 3 rows stores 3.
    m_fixedRows = std::clamp(n, 0, rows());
    agenda();
}

void Grade::setFixedCols(int n)
{
    m_fixedCols = std::clamp(n, 0, cols());
    agenda();
}

void Grade::addItem(const QString &textos, int indice)
{
    // -1 or rows() appends the row. 0..rows()-1 inserts it before that row.
    if (indice < -1 || indice > rows())
        foraDaGrade();
    if (qint64(rows() + 1) * m_modelo->colunas > g_capacidade)
        semMemoria();
    Linha nova(size_t(m_modelo->colunas));
    const QList<QStringView> partes = QStringView(textos).split(u'\t');
    // "a\tb\tc" in a 2-column grid fills "a" and "b". With fewer parts, the remaining cells stay
    // empty.
    for (int c = 0; c < partes.size() && c < m_modelo->colunas; ++c)
        nova[size_t(c)].texto = partes[c].toString();
    auto &v = m_modelo->linhas;
    if (indice == -1 || indice == int(v.size()))
        v.push_back(std::move(nova));
    else
        v.insert(v.begin() + indice, std::move(nova));
    // Marks that cell content changed, for the model's next publish.
    m_modelo->conteudoMudou = true;
    agenda();
}

void Grade::removeItem(int linha)
{
    if (linha < 0 || linha >= rows())
        foraDaGrade();
    m_modelo->linhas.erase(m_modelo->linhas.begin() + linha);
    // Removing a row inside the fixed band reduces the fixed count only when it exceeds the rows
    // left.
    m_fixedRows = std::min(m_fixedRows, rows());
    const int ultima = std::max(0, rows() - 1);
    m_row = std::min(m_row, ultima);
    m_rowSel = std::min(m_rowSel, ultima);
    m_modelo->conteudoMudou = true;
    agenda();
}

void Grade::clear()
{
    for (Linha &l : m_modelo->linhas)
        for (Celula &c : l)
            c = Celula{};
    m_modelo->conteudoMudou = true;
    agenda();
}

// "<Nome|>Valor" gives column 0 alignment 1 and column 1 alignment 7, writes "Nome" and "Valor"
// into row 0 and sizes both columns to those texts. setCols only grows the grid here, and columns
// past the parts are left as they were.
void Grade::setFormatString(const QString &formato)
{
    const QStringList partes = formato.split(u'|');
    if (partes.size() > cols())
        setCols(int(partes.size()));
    if (rows() < 1)
        setRows(1);
    for (int c = 0; c < partes.size(); ++c) {
        QString t = partes[c];
        if (t.startsWith(u'<')) {
            setColAlignment(c, 1);
            // The prefix is removed before the text is stored and measured, so the width fits what
            // is shown.
            t.remove(0, 1);
        } else if (t.startsWith(u'^')) {
            setColAlignment(c, 4);
            t.remove(0, 1);
        } else if (t.startsWith(u'>')) {
            setColAlignment(c, 7);
            t.remove(0, 1);
        }
        setTextMatrix(0, c, t);
        // The measured width replaces the old one, even when it is narrower.
        setColWidth(c, LarguraCelula(font(), t));
    }
}

// --- Cells ---------------------------------------------------------------------------------

void Grade::confere(int linha, int coluna) const
{
    // Every cell accessor goes through this check, so any address outside the grid throws
    // ErroIndiceInvalido.
    if (linha < 0 || coluna < 0 || linha >= rows() || coluna >= cols())
        foraDaGrade();
}

QString Grade::textMatrix(int linha, int coluna) const
{
    confere(linha, coluna);
    return m_modelo->linhas[size_t(linha)][size_t(coluna)].texto;
}

void Grade::setTextMatrix(int linha, int coluna, const QString &texto)
{
    confere(linha, coluna);
    m_modelo->linhas[size_t(linha)][size_t(coluna)].texto = texto;
    m_modelo->conteudoMudou = true;
    agenda();
}

// On a grid without rows or columns the cursor stays at (0, 0), so these calls throw.
QString Grade::text() const { return textMatrix(m_row, m_col); }
void Grade::setText(const QString &texto) { setTextMatrix(m_row, m_col, texto); }

int Grade::cellAlignment(int linha, int coluna) const
{
    confere(linha, coluna);
    const int a = m_modelo->linhas[size_t(linha)][size_t(coluna)].alinhamento;
    // A cell's -1 falls back to its column. An unset column falls back to 9.
    return a >= 0 ? a : colAlignment(coluna);
}

void Grade::setCellAlignment(int linha, int coluna, int alinhamento)
{
    confere(linha, coluna);
    confereAlinhamento(alinhamento);
    // confereAlinhamento has limited the value to 0..9, so it fits a signed char.
    m_modelo->linhas[size_t(linha)][size_t(coluna)].alinhamento = static_cast<signed char>(alinhamento);
    m_modelo->conteudoMudou = true;
    agenda();
}

int Grade::cellAlignment() const { return cellAlignment(m_row, m_col); }
void Grade::setCellAlignment(int alinhamento) { setCellAlignment(m_row, m_col, alinhamento); }

bool Grade::cellFontBold(int linha, int coluna) const
{
    confere(linha, coluna);
    return m_modelo->linhas[size_t(linha)][size_t(coluna)].negrito;
}

void Grade::setCellFontBold(int linha, int coluna, bool negrito)
{
    confere(linha, coluna);
    m_modelo->linhas[size_t(linha)][size_t(coluna)].negrito = negrito;
    m_modelo->conteudoMudou = true;
    agenda();
}

bool Grade::cellFontBold() const { return cellFontBold(m_row, m_col); }
void Grade::setCellFontBold(bool negrito) { setCellFontBold(m_row, m_col, negrito); }

bool Grade::cellFontUnderline(int linha, int coluna) const
{
    confere(linha, coluna);
    return m_modelo->linhas[size_t(linha)][size_t(coluna)].sublinhado;
}

void Grade::setCellFontUnderline(int linha, int coluna, bool sublinhado)
{
    confere(linha, coluna);
    m_modelo->linhas[size_t(linha)][size_t(coluna)].sublinhado = sublinhado;
    m_modelo->conteudoMudou = true;
    agenda();
}

bool Grade::cellFontUnderline() const { return cellFontUnderline(m_row, m_col); }
void Grade::setCellFontUnderline(bool sublinhado) { setCellFontUnderline(m_row, m_col, sublinhado); }

QColor Grade::cellForeColor(int linha, int coluna) const
{
    confere(linha, coluna);
    const Celula &c = m_modelo->linhas[size_t(linha)][size_t(coluna)];
    return c.temCor ? QColor::fromRgb(c.cor) : QColor();
}

void Grade::setCellForeColor(int linha, int coluna, const QColor &cor)
{
    confere(linha, coluna);
    Celula &c = m_modelo->linhas[size_t(linha)][size_t(coluna)];
    // An invalid colour clears the cell's own colour, and the cell goes back to the palette's text
    // colour.
    c.temCor = cor.isValid();
    c.cor = cor.isValid() ? cor.rgb() : 0;
    m_modelo->conteudoMudou = true;
    agenda();
}

void Grade::setCellForeColor(const QColor &cor) { setCellForeColor(m_row, m_col, cor); }

// --- Columns -------------------------------------------------------------------------------

int Grade::colWidth(int coluna) const
{
    if (coluna < 0 || coluna >= cols())
        foraDaGrade();
    return m_larguras[size_t(coluna)];
}

void Grade::setColWidth(int coluna, int twips)
{
    if (coluna < 0 || coluna >= cols())
        foraDaGrade();
    // A negative width is stored as 0, which hides the column.
    m_larguras[size_t(coluna)] = std::max(0, twips);
    agenda();
}

int Grade::colAlignment(int coluna) const
{
    if (coluna < 0 || coluna >= cols())
        foraDaGrade();
    const int a = m_alinhamentoColuna[size_t(coluna)];
    return a >= 0 ? a : 9;
}

void Grade::setColAlignment(int coluna, int alinhamento)
{
    if (coluna < 0 || coluna >= cols())
        foraDaGrade();
    confereAlinhamento(alinhamento);
    m_alinhamentoColuna[size_t(coluna)] = static_cast<signed char>(alinhamento);
    m_modelo->conteudoMudou = true;
    agenda();
}

int Grade::pixels(int twips) const
{
    if (twips <= 0)
        return 0;
    // Rounds to the nearest pixel, but keeps any positive width at 1 pixel or more: 960 twips
    // gives (960 + 7) / 15 = 64, 7 twips gives 1, and 0 gives 0, a hidden column.
    return std::max(1, (twips + TwipsPorPixel / 2) / TwipsPorPixel);
}

// --- Current cell and block ----------------------------------------------------------------

void Grade::setRow(int linha)
{
    if (linha < 0 || linha >= rows())
        foraDaGrade();
    // Moving the current cell collapses the block onto it.
    m_row = m_rowSel = linha;
    agenda();
}

void Grade::setCol(int coluna)
{
    if (coluna < 0 || coluna >= cols())
        foraDaGrade();
    m_col = m_colSel = coluna;
    agenda();
}

void Grade::setRowSel(int linha)
{
    if (linha < 0 || linha >= rows())
        foraDaGrade();
    m_rowSel = linha;
    agenda();
}

void Grade::setColSel(int coluna)
{
    if (coluna < 0 || coluna >= cols())
        foraDaGrade();
    m_colSel = coluna;
    agenda();
}

// --- View ----------------------------------------------------------------------------------

void Grade::agenda()
{
    // Many changes in a row queue a single call. The lambda checks the flag again because atualiza
    // or an event may have published in the meantime.
    if (m_agendado)
        return;
    m_agendado = true;
    QMetaObject::invokeMethod(this, [this] { if (m_agendado) publica(); }, Qt::QueuedConnection);
}

void Grade::atualiza() { publica(); }

void Grade::publica()
{
    // Cleared first, so a change made during or after this publish schedules a new one.
    m_agendado = false;
    m_modelo->publica(m_fixedRows, m_fixedCols);
    m_cabecalho->setVisible(m_modelo->pubFixasL > 0);
    // The side band shows only when there are fixed columns and it reports a positive width, so it
    // hides when every fixed column is hidden.
    m_lateral->setVisible(m_modelo->pubFixasC > 0 && m_lateral->larguraFixas() > 0);
    // View section = grid column minus the fixed columns. A column of 0 pixels is hidden. The view
    // is touched only where its state differs.
    for (int c = m_fixedCols; c < cols(); ++c) {
        const int secao = c - m_fixedCols;
        const int px = pixels(m_larguras[size_t(c)]);
        if (px == 0) {
            if (!m_cabecalho->isSectionHidden(secao))
                setColumnHidden(secao, true);
        } else {
            if (m_cabecalho->isSectionHidden(secao))
                setColumnHidden(secao, false);
            if (m_cabecalho->sectionSize(secao) != px)
                setColumnWidth(secao, px);
        }
    }
    // Band visibility may have just changed, so the corner is placed again.
    updateGeometries();
    aplicaSelecao();
    m_cabecalho->viewport()->update();
    m_lateral->viewport()->update();
    m_canto->update();
    viewport()->update();
}

void Grade::aplicaSelecao()
{
    QItemSelectionModel *sel = selectionModel();
    if (!sel)
        return;
    const int fl = m_modelo->pubFixasL, fc = m_modelo->pubFixasC;
    const int nl = m_modelo->pubLinhas, nc = m_modelo->pubColunas;
    // The selection calls below fire currentChanged and selectionChanged. This flag stops
    // leSelecaoDaVista from reading the block back while it is half applied.
    m_aplicandoSelecao = true;
    const int l = m_row - fl, c = m_col - fc;
    // The current index is set only when the cell lies in the scrolling area. NoUpdate leaves the
    // selection to the select below.
    if (l >= 0 && c >= 0 && l < nl && c < nc)
        sel->setCurrentIndex(m_modelo->index(l, c), QItemSelectionModel::NoUpdate);
    // The block is clipped to the scrolling area. With fl = 1, m_row = 0 and m_rowSel = 3, rows
    // 0..2 of the view are selected. A block wholly inside the fixed rows gives topo > base and
    // clears the selection.
    const int topo = std::max(std::min(m_row, m_rowSel) - fl, 0);
    const int base = std::min(std::max(m_row, m_rowSel) - fl, nl - 1);
    const int esq = std::max(std::min(m_col, m_colSel) - fc, 0);
    const int dir = std::min(std::max(m_col, m_colSel) - fc, nc - 1);
    if (topo <= base && esq <= dir)
        sel->select(QItemSelection(m_modelo->index(topo, esq), m_modelo->index(base, dir)),
                    QItemSelectionModel::ClearAndSelect);
    else
        sel->clearSelection();
    m_aplicandoSelecao = false;
}

void Grade::leSelecaoDaVista()
{
    if (m_aplicandoSelecao)
        return;
    QItemSelectionModel *sel = selectionModel();
    const QModelIndex atual = sel->currentIndex();
    if (!atual.isValid())
        return;
    const int fl = m_modelo->pubFixasL, fc = m_modelo->pubFixasC;
    const QItemSelection s = sel->selection();
    // The bounding box of the view's current index and all its selection ranges.
    int topo = atual.row(), base = atual.row(), esq = atual.column(), dir = atual.column();
    for (const QItemSelectionRange &r : s) {
        topo = std::min(topo, r.top());
        base = std::max(base, r.bottom());
        esq = std::min(esq, r.left());
        dir = std::max(dir, r.right());
    }
    // The cell where the block started is the current cell; the block ends where the view's
    // cursor is.
    m_rowSel = atual.row() + fl;
    m_colSel = atual.column() + fc;
    // With the view's current cell at (2, 1), a selection of rows 2..5 and columns 1..3, fl = 1
    // and fc = 0, the result is m_rowSel = 3, m_colSel = 1, m_row = 6 and m_col = 3.
    m_row = (atual.row() == topo ? base : topo) + fl;
    m_col = (atual.column() == esq ? dir : esq) + fc;
}

void Grade::currentChanged(const QModelIndex &atual, const QModelIndex &anterior)
{
    // The base handler runs first, so the view's state is final before it is read back.
    QTableView::currentChanged(atual, anterior);
    leSelecaoDaVista();
}

void Grade::selectionChanged(const QItemSelection &selecionados, const QItemSelection &desmarcados)
{
    QTableView::selectionChanged(selecionados, desmarcados);
    leSelecaoDaVista();
}

void Grade::updateGeometries()
{
    QTableView::updateGeometries();
    // QTableView can call this during construction, before the corner exists.
    if (!m_canto)
        return;
    // The corner shows only when both bands do. It is placed inside the frame at the top left, as
    // wide as the side band and as high as the title band, and raised over them.
    const bool visivel = m_cabecalho->isVisible() && m_lateral->isVisible();
    m_canto->setVisible(visivel);
    if (visivel) {
        const int f = frameWidth();
        m_canto->setGeometry(f, f, m_lateral->width(), m_cabecalho->height());
        m_canto->raise();
    }
}

// Events that read what the view shows: pending changes are published first.
static bool precisaDaVistaEmDia(QEvent::Type t)
{
    switch (t) {
    case QEvent::Show:
    case QEvent::KeyPress:
    case QEvent::FocusIn:
    case QEvent::Resize:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

bool Grade::event(QEvent *e)
{
    // Publishing synchronously before the base handles the event means a click or key acts on the
    // columns, widths and selection now in force.
    if (m_agendado && precisaDaVistaEmDia(e->type()))
        publica();
    return QTableView::event(e);
}

bool Grade::viewportEvent(QEvent *e)
{
    if (m_agendado && precisaDaVistaEmDia(e->type()))
        publica();
    return QTableView::viewportEvent(e);
}

void Grade::changeEvent(QEvent *e)
{
    QTableView::changeEvent(e);
    // A band disabled explicitly with setEnabled(false) carries WA_ForceDisabled and stays
    // disabled.
    if (e->type() == QEvent::EnabledChange && isEnabled()) {
        // The title row, the fixed columns and the corner are enabled with the grid: enabling
        // the grid again after a refill that disabled it did not always reach them (after a
        // register's write), and disabled titles take no click.
        for (QWidget *fixa : {static_cast<QWidget *>(m_cabecalho), static_cast<QWidget *>(m_lateral), static_cast<QWidget *>(m_canto)})
            if (fixa && !fixa->isEnabled() && !fixa->testAttribute(Qt::WA_ForceDisabled))
                fixa->setEnabled(true);
    }
    if (e->type() == QEvent::FontChange) {
        // The same height rule as the constructor, applied to the new font.
        m_alturaLinha = std::max(16, fontMetrics().height() + 3);
        m_lateral->setDefaultSectionSize(m_alturaLinha);
        agenda();
    }
}

QWidget *Grade::localCelula(int linha, int coluna, QPoint *centro)
{
    confere(linha, coluna);
    // Publishes first, so the bands, the model and the column widths match the grid before any
    // position is taken.
    publica();
    // A hidden column is on no widget, and *centro is left untouched.
    if (m_larguras[size_t(coluna)] <= 0)
        return nullptr;
    const int fl = m_fixedRows, fc = m_fixedCols;
    if (linha < fl && coluna < fc) {
        *centro = m_canto->centro(linha, coluna);
        return m_canto->isVisible() ? m_canto : nullptr;
    }
    if (linha < fl) {
        // A title cell scrolls the cell area so that its column is in view, because the title band
        // follows the cell area. This happens only when there is a data row to scroll to.
        if (m_modelo->pubLinhas > 0)
            scrollTo(m_modelo->index(0, coluna - fc));
        *centro = m_cabecalho->centro(linha, coluna);
        return m_cabecalho->viewport();
    }
    if (coluna < fc) {
        if (m_modelo->pubColunas > 0)
            scrollTo(m_modelo->index(linha - fl, 0));
        *centro = m_lateral->centro(linha, coluna);
        return m_lateral->isVisible() ? m_lateral->viewport() : nullptr;
    }
    // A data cell maps to the view by subtracting the fixed counts, and its centre comes from the
    // view's rectangle after scrolling.
    const QModelIndex i = m_modelo->index(linha - fl, coluna - fc);
    scrollTo(i);
    *centro = visualRect(i).center();
    return viewport();
}

}   // namespace zq
