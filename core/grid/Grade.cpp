#include "core/grid/Grade.h"

#include "platform/Erro.h"

#include <QAbstractTableModel>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QPair>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <optional>

namespace zq {

namespace {

qint64 g_capacidade = Grade::CapacidadePadrao;

struct Celula {
    QString texto;
    QRgb cor = 0;
    signed char alinhamento = -1;   // -1: the column's
    bool negrito = false;
    bool sublinhado = false;
    bool temCor = false;
};

using Linha = std::vector<Celula>;

[[noreturn]] void foraDaGrade()
{
    throw ErroExecucao(ErroIndiceInvalido, QStringLiteral("Linha ou coluna fora da grade"));
}

[[noreturn]] void semMemoria()
{
    throw ErroExecucao(ErroSemMemoria, QStringLiteral("Memória insuficiente"));
}

void confereAlinhamento(int a)
{
    if (a < 0 || a > 9)
        throw ErroExecucao(ErroIndiceInvalido, QStringLiteral("Alinhamento de célula inválido"));
}

// The value of a number written by the program or typed by a user: "1234", "-12.5",
// "1.234,56" (decimal comma, thousands point), "1.234.567"; a single point without a comma is
// a decimal point ("9.5"). ok is false for any other text.
double valorNumerico(QStringView t, bool *ok)
{
    t = t.trimmed();
    if (t.isEmpty()) {
        *ok = false;
        return 0.0;
    }
    QString s;
    if (t.contains(u',')) {
        s = t.toString();
        s.remove(u'.');
        s.replace(u',', u'.');
    } else if (t.count(u'.') > 1) {
        s = t.toString();
        s.remove(u'.');
    } else {
        s = t.toString();
    }
    for (QChar ch : std::as_const(s)) {
        if (!(ch.isDigit() || ch == u'.' || ch == u'-' || ch == u'+')) {
            *ok = false;
            return 0.0;
        }
    }
    const double v = s.toDouble(ok);
    return *ok ? v : 0.0;
}

Qt::Alignment alinhamentoQt(int codigo, const QString &texto)
{
    Qt::Alignment h;
    Qt::Alignment v;
    if (codigo == 9 || codigo < 0 || codigo > 9) {
        bool ok = false;
        valorNumerico(texto, &ok);
        return (ok ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
    switch (codigo / 3) {
    case 0: h = Qt::AlignLeft; break;
    case 1: h = Qt::AlignHCenter; break;
    default: h = Qt::AlignRight; break;
    }
    switch (codigo % 3) {
    case 0: v = Qt::AlignTop; break;
    case 1: v = Qt::AlignVCenter; break;
    default: v = Qt::AlignBottom; break;
    }
    return h | v;
}

// The advances of the characters of the font last measured. A fill measures every cell, so the
// Latin-1 characters' advances are looked up in a table instead of shaping each text; kerning
// only narrows such texts, so the sum is never short of what the text takes on screen.
struct Medida {
    QFont fonte;
    std::optional<QFontMetricsF> metrica;
    std::array<qreal, 256> avanco{};
};

const QFontMetricsF &metricaDe(Medida &m, const QFont &fonte)
{
    if (!m.metrica || !(m.fonte == fonte)) {
        m.fonte = fonte;
        m.metrica.emplace(fonte);
        for (int c = 0; c < 256; ++c)
            m.avanco[size_t(c)] = m.metrica->horizontalAdvance(QChar(c));
    }
    return *m.metrica;
}

}   // namespace

int LarguraCelula(const QFont &fonte, const QString &texto)
{
    static Medida m;
    const QFontMetricsF &fm = metricaDe(m, fonte);
    qreal px = 2 * m.avanco[' '];
    for (QChar ch : texto) {
        if (ch.unicode() > 255) {
            px = fm.horizontalAdvance(u' ' + texto + u' ');
            break;
        }
        px += m.avanco[ch.unicode()];
    }
    return int(std::ceil(px - 1e-6)) * TwipsPorPixel;
}

// ------------------------------------------------------------------------------------------
// The cells. The view sees only the rows and columns below and right of the fixed ones, as
// they were when the grid last published its changes (publica); the fixed ones are painted
// by the two bands and the corner.
class GradeModelo : public QAbstractTableModel
{
public:
    explicit GradeModelo(QObject *parent) : QAbstractTableModel(parent) {}

    std::vector<Linha> linhas;
    int colunas = 0;

    // What the view was last told.
    int pubLinhas = 0, pubColunas = 0, pubFixasL = 0, pubFixasC = 0;
    bool conteudoMudou = false;

    int rowCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : pubLinhas; }
    int columnCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : pubColunas; }

    const Celula *celula(int linha, int coluna) const
    {
        if (linha < 0 || coluna < 0 || linha >= int(linhas.size()) || coluna >= colunas)
            return nullptr;
        return &linhas[size_t(linha)][size_t(coluna)];
    }
    // The grid cell behind a view index.
    const Celula *celula(const QModelIndex &i) const
    {
        return celula(i.row() + pubFixasL, i.column() + pubFixasC);
    }

    QVariant data(const QModelIndex &i, int role) const override
    {
        const Celula *c = celula(i);
        if (!c)
            return {};
        return role == Qt::DisplayRole ? QVariant(c->texto) : QVariant();
    }

    Qt::ItemFlags flags(const QModelIndex &i) const override
    {
        return i.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    // Tells the view what changed since the last call.
    void publica(int fixasL, int fixasC)
    {
        const int novasL = std::max(0, int(linhas.size()) - fixasL);
        const int novasC = std::max(0, colunas - fixasC);
        if (fixasL != pubFixasL || fixasC != pubFixasC || novasC != pubColunas) {
            beginResetModel();
            pubFixasL = fixasL;
            pubFixasC = fixasC;
            pubLinhas = novasL;
            pubColunas = novasC;
            endResetModel();
            conteudoMudou = false;
            return;
        }
        if (novasL > pubLinhas) {
            beginInsertRows({}, pubLinhas, novasL - 1);
            pubLinhas = novasL;
            endInsertRows();
        } else if (novasL < pubLinhas) {
            beginRemoveRows({}, novasL, pubLinhas - 1);
            pubLinhas = novasL;
            endRemoveRows();
        }
        if (conteudoMudou && pubLinhas > 0 && pubColunas > 0)
            emit dataChanged(index(0, 0), index(pubLinhas - 1, pubColunas - 1));
        conteudoMudou = false;
    }
};

// ------------------------------------------------------------------------------------------
// Painting of one cell, shared by the cell area, the bands and the corner.
static void pintaCelula(QPainter *p, const QRect &r, const Celula *c, int alinhamentoColuna,
                        const QPalette &pal, const QFont &fonte, bool fixa, bool selecionada)
{
    if (fixa)
        p->fillRect(r, pal.button());
    else if (selecionada)
        p->fillRect(r, pal.highlight());
    if (fixa) {
        p->setPen(pal.color(QPalette::Dark));
        p->drawLine(r.topRight(), r.bottomRight());
        p->drawLine(r.bottomLeft(), r.bottomRight());
    }
    if (!c || c->texto.isEmpty())
        return;
    QColor cor;
    if (c->temCor)
        cor = QColor::fromRgb(c->cor);
    else if (fixa)
        cor = pal.color(QPalette::ButtonText);
    else if (selecionada)
        cor = pal.color(QPalette::HighlightedText);
    else
        cor = pal.color(QPalette::Text);
    p->setPen(cor);
    if (c->negrito || c->sublinhado) {
        QFont f = fonte;
        f.setBold(c->negrito);
        f.setUnderline(c->sublinhado);
        p->setFont(f);
    } else {
        p->setFont(fonte);
    }
    const int codigo = c->alinhamento >= 0 ? c->alinhamento : alinhamentoColuna;
    p->drawText(r.adjusted(1, 0, -1, 0), int(alinhamentoQt(codigo, c->texto)) | Qt::TextSingleLine,
                c->texto);
}

class DelegadoGrade : public QStyledItemDelegate
{
public:
    DelegadoGrade(Grade *g) : QStyledItemDelegate(g), m_grade(g) {}

    void paint(QPainter *p, const QStyleOptionViewItem &opcao, const QModelIndex &i) const override
    {
        const GradeModelo *m = m_grade->m_modelo;
        const int coluna = i.column() + m->pubFixasC;
        const int alinCol = coluna < int(m_grade->m_alinhamentoColuna.size())
                                ? m_grade->m_alinhamentoColuna[size_t(coluna)] : -1;
        p->save();
        pintaCelula(p, opcao.rect, m->celula(i), alinCol < 0 ? 9 : alinCol, opcao.palette,
                    opcao.font, false, opcao.state & QStyle::State_Selected);
        if (opcao.state & QStyle::State_HasFocus) {
            p->setPen(QPen(opcao.palette.color(QPalette::Text), 1, Qt::DotLine));
            p->drawRect(opcao.rect.adjusted(0, 0, -1, -1));
        }
        p->restore();
    }

private:
    Grade *m_grade;
};

// ------------------------------------------------------------------------------------------
// The fixed rows (horizontal band, one section per scrolling column, each painted as a stack of
// the fixed rows' cells) and the fixed columns (vertical band, one section per data row, each
// painted as the fixed columns' cells side by side).
class CabecalhoGrade : public QHeaderView
{
public:
    CabecalhoGrade(Qt::Orientation o, Grade *g) : QHeaderView(o, g), m_grade(g)
    {
        setSectionsClickable(true);
        setHighlightSections(false);
        setSectionResizeMode(QHeaderView::Fixed);
        setMinimumSectionSize(0);
        setMinimumSize(0, 0);
    }

    QSize sizeHint() const override
    {
        const GradeModelo *m = m_grade->m_modelo;
        if (orientation() == Qt::Horizontal)
            return {0, m->pubFixasL * m_grade->m_alturaLinha};
        return {larguraFixas(), m_grade->m_alturaLinha};
    }

    int larguraFixas() const
    {
        int w = 0;
        for (int c = 0; c < m_grade->m_modelo->pubFixasC; ++c)
            w += m_grade->pixels(m_grade->m_larguras[size_t(c)]);
        return w;
    }

    // The grid cell under a point of the band (-1, -1 outside).
    QPair<int, int> celulaEm(const QPoint &pos) const
    {
        const GradeModelo *m = m_grade->m_modelo;
        const int h = m_grade->m_alturaLinha;
        if (orientation() == Qt::Horizontal) {
            const int secao = logicalIndexAt(pos.x());
            const int linha = pos.y() / h;
            if (secao < 0 || linha < 0 || linha >= m->pubFixasL)
                return {-1, -1};
            return {linha, secao + m->pubFixasC};
        }
        const int secao = logicalIndexAt(pos.y());
        if (secao < 0)
            return {-1, -1};
        int x = 0;
        for (int c = 0; c < m->pubFixasC; ++c) {
            const int w = m_grade->pixels(m_grade->m_larguras[size_t(c)]);
            if (pos.x() >= x && pos.x() < x + w)
                return {secao + m->pubFixasL, c};
            x += w;
        }
        return {-1, -1};
    }

    // The centre of a fixed cell in this band's viewport.
    QPoint centro(int linha, int coluna) const
    {
        const GradeModelo *m = m_grade->m_modelo;
        const int h = m_grade->m_alturaLinha;
        if (orientation() == Qt::Horizontal) {
            const int secao = coluna - m->pubFixasC;
            return {sectionViewportPosition(secao) + sectionSize(secao) / 2, linha * h + h / 2};
        }
        int x = 0;
        for (int c = 0; c < coluna; ++c)
            x += m_grade->pixels(m_grade->m_larguras[size_t(c)]);
        const int secao = linha - m->pubFixasL;
        return {x + m_grade->pixels(m_grade->m_larguras[size_t(coluna)]) / 2,
                sectionViewportPosition(secao) + sectionSize(secao) / 2};
    }

protected:
    void paintSection(QPainter *p, const QRect &r, int secao) const override
    {
        const GradeModelo *m = m_grade->m_modelo;
        const int h = m_grade->m_alturaLinha;
        p->save();
        if (orientation() == Qt::Horizontal) {
            const int coluna = secao + m->pubFixasC;
            const int alin = m_grade->colAlignment(coluna);
            for (int l = 0; l < m->pubFixasL; ++l) {
                const QRect rc(r.x(), r.y() + l * h, r.width(), h);
                pintaCelula(p, rc, m->celula(l, coluna), alin, palette(), font(), true, false);
            }
        } else {
            const int linha = secao + m->pubFixasL;
            int x = r.x();
            for (int c = 0; c < m->pubFixasC; ++c) {
                const int w = m_grade->pixels(m_grade->m_larguras[size_t(c)]);
                if (w > 0)
                    pintaCelula(p, QRect(x, r.y(), w, r.height()), m->celula(linha, c),
                                m_grade->colAlignment(c), palette(), font(), true, false);
                x += w;
            }
        }
        p->restore();
    }

    void mousePressEvent(QMouseEvent *e) override
    {
        m_grade->atualiza();
        const auto [l, c] = celulaEm(e->position().toPoint());
        m_grade->pressionaFixa(l, c);
        QHeaderView::mousePressEvent(e);
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        const auto [l, c] = celulaEm(e->position().toPoint());
        m_grade->m_mouseRow = l;
        m_grade->m_mouseCol = c;
        QHeaderView::mouseMoveEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        QHeaderView::mouseReleaseEvent(e);
        const auto [l, c] = celulaEm(e->position().toPoint());
        m_grade->soltaFixa(l, c);
    }
    void mouseDoubleClickEvent(QMouseEvent *e) override
    {
        QHeaderView::mouseDoubleClickEvent(e);
        const auto [l, c] = celulaEm(e->position().toPoint());
        m_grade->duploCliqueFixa(l, c);
    }

private:
    Grade *m_grade;
};

// The fixed rows' cells of the fixed columns.
class CantoGrade : public QWidget
{
public:
    explicit CantoGrade(Grade *g) : QWidget(g), m_grade(g) {}

    QPair<int, int> celulaEm(const QPoint &pos) const
    {
        const GradeModelo *m = m_grade->m_modelo;
        const int linha = pos.y() / m_grade->m_alturaLinha;
        if (linha < 0 || linha >= m->pubFixasL)
            return {-1, -1};
        int x = 0;
        for (int c = 0; c < m->pubFixasC; ++c) {
            const int w = m_grade->pixels(m_grade->m_larguras[size_t(c)]);
            if (pos.x() >= x && pos.x() < x + w)
                return {linha, c};
            x += w;
        }
        return {-1, -1};
    }

    QPoint centro(int linha, int coluna) const
    {
        int x = 0;
        for (int c = 0; c < coluna; ++c)
            x += m_grade->pixels(m_grade->m_larguras[size_t(c)]);
        const int h = m_grade->m_alturaLinha;
        return {x + m_grade->pixels(m_grade->m_larguras[size_t(coluna)]) / 2, linha * h + h / 2};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const GradeModelo *m = m_grade->m_modelo;
        QPainter p(this);
        p.fillRect(rect(), palette().button());
        const int h = m_grade->m_alturaLinha;
        for (int l = 0; l < m->pubFixasL; ++l) {
            int x = 0;
            for (int c = 0; c < m->pubFixasC; ++c) {
                const int w = m_grade->pixels(m_grade->m_larguras[size_t(c)]);
                if (w > 0)
                    pintaCelula(&p, QRect(x, l * h, w, h), m->celula(l, c),
                                m_grade->colAlignment(c), palette(), font(), true, false);
                x += w;
            }
        }
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        m_grade->atualiza();
        const auto [l, c] = celulaEm(e->position().toPoint());
        m_grade->pressionaFixa(l, c);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        const auto [l, c] = celulaEm(e->position().toPoint());
        m_grade->soltaFixa(l, c);
    }
    void mouseDoubleClickEvent(QMouseEvent *e) override
    {
        const auto [l, c] = celulaEm(e->position().toPoint());
        m_grade->duploCliqueFixa(l, c);
    }

private:
    Grade *m_grade;
};

// ------------------------------------------------------------------------------------------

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
    m_alturaLinha = std::max(16, fontMetrics().height() + 3);
    m_lateral->setDefaultSectionSize(m_alturaLinha);

    setCols(2);
    setRows(2);
    setFixedRows(1);
    publica();
}

Grade::~Grade() = default;

qint64 Grade::capacidade() { return g_capacidade; }
void Grade::defineCapacidade(qint64 celulas) { g_capacidade = std::max<qint64>(0, celulas); }

// --- Shape ---------------------------------------------------------------------------------

int Grade::rows() const { return int(m_modelo->linhas.size()); }
int Grade::cols() const { return m_modelo->colunas; }

void Grade::setRows(int linhas)
{
    if (linhas < 0)
        foraDaGrade();
    if (qint64(linhas) * m_modelo->colunas > g_capacidade)
        semMemoria();
    auto &v = m_modelo->linhas;
    if (linhas < int(v.size())) {
        v.resize(size_t(linhas));
    } else {
        while (int(v.size()) < linhas)
            v.emplace_back(size_t(m_modelo->colunas));
    }
    m_fixedRows = std::min(m_fixedRows, linhas);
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
    if (indice < -1 || indice > rows())
        foraDaGrade();
    if (qint64(rows() + 1) * m_modelo->colunas > g_capacidade)
        semMemoria();
    Linha nova(size_t(m_modelo->colunas));
    const QList<QStringView> partes = QStringView(textos).split(u'\t');
    for (int c = 0; c < partes.size() && c < m_modelo->colunas; ++c)
        nova[size_t(c)].texto = partes[c].toString();
    auto &v = m_modelo->linhas;
    if (indice == -1 || indice == int(v.size()))
        v.push_back(std::move(nova));
    else
        v.insert(v.begin() + indice, std::move(nova));
    m_modelo->conteudoMudou = true;
    agenda();
}

void Grade::removeItem(int linha)
{
    if (linha < 0 || linha >= rows())
        foraDaGrade();
    m_modelo->linhas.erase(m_modelo->linhas.begin() + linha);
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
            t.remove(0, 1);
        } else if (t.startsWith(u'^')) {
            setColAlignment(c, 4);
            t.remove(0, 1);
        } else if (t.startsWith(u'>')) {
            setColAlignment(c, 7);
            t.remove(0, 1);
        }
        setTextMatrix(0, c, t);
        setColWidth(c, LarguraCelula(font(), t));
    }
}

// --- Cells ---------------------------------------------------------------------------------

void Grade::confere(int linha, int coluna) const
{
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

QString Grade::text() const { return textMatrix(m_row, m_col); }
void Grade::setText(const QString &texto) { setTextMatrix(m_row, m_col, texto); }

int Grade::cellAlignment(int linha, int coluna) const
{
    confere(linha, coluna);
    const int a = m_modelo->linhas[size_t(linha)][size_t(coluna)].alinhamento;
    return a >= 0 ? a : colAlignment(coluna);
}

void Grade::setCellAlignment(int linha, int coluna, int alinhamento)
{
    confere(linha, coluna);
    confereAlinhamento(alinhamento);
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
    return std::max(1, (twips + TwipsPorPixel / 2) / TwipsPorPixel);
}

// --- Current cell and block ----------------------------------------------------------------

void Grade::setRow(int linha)
{
    if (linha < 0 || linha >= rows())
        foraDaGrade();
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

// --- Sorting -------------------------------------------------------------------------------

void Grade::ordena(int coluna, OrdemGrade ordem)
{
    if (coluna < 0 || coluna >= cols())
        foraDaGrade();
    if (ordem <= OrdemNenhuma || ordem > OrdemTextoExatoDesc)
        return;
    auto &v = m_modelo->linhas;
    const int inicio = m_fixedRows;
    const int n = int(v.size()) - inicio;
    if (n < 2)
        return;

    const bool desc = (ordem % 2) == 0;
    std::vector<int> ordemLinhas(static_cast<size_t>(n));
    std::iota(ordemLinhas.begin(), ordemLinhas.end(), 0);
    auto texto = [&](int i) -> const QString & { return v[size_t(inicio + i)][size_t(coluna)].texto; };

    if (ordem == OrdemNumericaAsc || ordem == OrdemNumericaDesc
        || ordem == OrdemGenericaAsc || ordem == OrdemGenericaDesc) {
        const bool generica = ordem <= OrdemGenericaDesc;
        std::vector<double> valor(static_cast<size_t>(n));
        std::vector<char> numero(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            bool ok = false;
            valor[size_t(i)] = valorNumerico(texto(i), &ok);
            numero[size_t(i)] = ok;
        }
        // Ascending comparison; the generic order puts numbers before other texts.
        auto menor = [&](int a, int b) {
            if (generica) {
                const bool na = numero[size_t(a)], nb = numero[size_t(b)];
                if (na != nb)
                    return na;
                if (!na)
                    return QString::compare(texto(a), texto(b), Qt::CaseInsensitive) < 0;
            }
            return valor[size_t(a)] < valor[size_t(b)];
        };
        if (desc)
            std::stable_sort(ordemLinhas.begin(), ordemLinhas.end(), [&](int a, int b) { return menor(b, a); });
        else
            std::stable_sort(ordemLinhas.begin(), ordemLinhas.end(), menor);
    } else {
        const Qt::CaseSensitivity cs = ordem >= OrdemTextoExatoAsc ? Qt::CaseSensitive : Qt::CaseInsensitive;
        auto cmp = [&](int a, int b) { return QString::compare(texto(a), texto(b), cs); };
        if (desc)
            std::stable_sort(ordemLinhas.begin(), ordemLinhas.end(), [&](int a, int b) { return cmp(a, b) > 0; });
        else
            std::stable_sort(ordemLinhas.begin(), ordemLinhas.end(), [&](int a, int b) { return cmp(a, b) < 0; });
    }

    std::vector<Linha> ordenadas;
    ordenadas.reserve(size_t(n));
    for (int i : ordemLinhas)
        ordenadas.push_back(std::move(v[size_t(inicio + i)]));
    std::move(ordenadas.begin(), ordenadas.end(), v.begin() + inicio);
    m_modelo->conteudoMudou = true;
    agenda();
}

void Grade::defineOrdenacao(int coluna, OrdemGrade comDirecaoDesligada, OrdemGrade comDirecaoLigada,
                            int colunaChave)
{
    if (coluna < 0)
        foraDaGrade();
    if (size_t(coluna) >= m_regras.size())
        m_regras.resize(size_t(coluna) + 1);
    m_regras[size_t(coluna)] = {comDirecaoDesligada, comDirecaoLigada, colunaChave};
}

void Grade::defineOrdenacaoColunas(int primeira, int ultima, OrdemGrade comDirecaoDesligada,
                                   OrdemGrade comDirecaoLigada)
{
    for (int c = primeira; c <= ultima; ++c)
        defineOrdenacao(c, comDirecaoDesligada, comDirecaoLigada);
}

void Grade::limpaOrdenacao() { m_regras.clear(); }

void Grade::setDirecaoOrdenacao(DirecaoOrdenacao *direcao) { m_direcao = direcao; }

DirecaoOrdenacao &Grade::direcaoOrdenacao() { return m_direcao ? *m_direcao : m_direcaoPropria; }

// --- Mouse ---------------------------------------------------------------------------------

void Grade::tituloClicado(int linha, int coluna)
{
    // A title click selects the whole column below the titles.
    if (rows() > m_fixedRows) {
        m_row = m_fixedRows;
        m_rowSel = rows() - 1;
    }
    m_col = m_colSel = coluna;
    if (size_t(coluna) < m_regras.size() && m_regras[size_t(coluna)].desligada != OrdemNenhuma) {
        const RegraOrdenacao &r = m_regras[size_t(coluna)];
        const int chave = r.chave >= 0 ? r.chave : coluna;
        if (chave < cols()) {
            DirecaoOrdenacao &d = direcaoOrdenacao();
            m_col = m_colSel = chave;
            ordena(chave, d.ligada() ? r.ligada : r.desligada);
            d.alterna();
        }
    }
    agenda();
    emit cliqueTitulo(linha, coluna);
}

void Grade::pressionaFixa(int linha, int coluna)
{
    m_mouseRow = m_pressRow = linha;
    m_mouseCol = m_pressCol = coluna;
}

void Grade::soltaFixa(int linha, int coluna)
{
    const bool mesma = linha >= 0 && linha == m_pressRow && coluna == m_pressCol;
    m_pressRow = m_pressCol = -1;
    if (!mesma)
        return;
    if (linha < m_fixedRows) {
        tituloClicado(linha, coluna);
    } else {
        // A fixed column of a data row: the row becomes current.
        m_row = m_rowSel = linha;
        agenda();
        emit cliqueLinha(linha, coluna);
    }
}

void Grade::duploCliqueFixa(int linha, int coluna)
{
    m_mouseRow = linha;
    m_mouseCol = coluna;
    if (linha >= m_fixedRows && linha < rows())
        emit duploCliqueLinha(linha, coluna);
}

void Grade::mousePressEvent(QMouseEvent *e)
{
    const QModelIndex i = indexAt(e->position().toPoint());
    m_mouseRow = m_pressRow = i.isValid() ? i.row() + m_modelo->pubFixasL : -1;
    m_mouseCol = m_pressCol = i.isValid() ? i.column() + m_modelo->pubFixasC : -1;
    QTableView::mousePressEvent(e);
}

void Grade::mouseMoveEvent(QMouseEvent *e)
{
    const QModelIndex i = indexAt(e->position().toPoint());
    m_mouseRow = i.isValid() ? i.row() + m_modelo->pubFixasL : -1;
    m_mouseCol = i.isValid() ? i.column() + m_modelo->pubFixasC : -1;
    QTableView::mouseMoveEvent(e);
}

void Grade::mouseReleaseEvent(QMouseEvent *e)
{
    QTableView::mouseReleaseEvent(e);
    const QModelIndex i = indexAt(e->position().toPoint());
    const int linha = i.isValid() ? i.row() + m_modelo->pubFixasL : -1;
    const int coluna = i.isValid() ? i.column() + m_modelo->pubFixasC : -1;
    const bool mesma = linha >= 0 && linha == m_pressRow && coluna == m_pressCol;
    m_pressRow = m_pressCol = -1;
    if (mesma && linha >= m_fixedRows && linha < rows())
        emit cliqueLinha(linha, coluna);
}

void Grade::mouseDoubleClickEvent(QMouseEvent *e)
{
    QTableView::mouseDoubleClickEvent(e);
    const QModelIndex i = indexAt(e->position().toPoint());
    if (!i.isValid())
        return;
    m_mouseRow = i.row() + m_modelo->pubFixasL;
    m_mouseCol = i.column() + m_modelo->pubFixasC;
    if (m_mouseRow >= m_fixedRows && m_mouseRow < rows())
        emit duploCliqueLinha(m_mouseRow, m_mouseCol);
}

// --- View ----------------------------------------------------------------------------------

void Grade::agenda()
{
    if (m_agendado)
        return;
    m_agendado = true;
    QMetaObject::invokeMethod(this, [this] { if (m_agendado) publica(); }, Qt::QueuedConnection);
}

void Grade::atualiza() { publica(); }

void Grade::publica()
{
    m_agendado = false;
    m_modelo->publica(m_fixedRows, m_fixedCols);
    m_cabecalho->setVisible(m_modelo->pubFixasL > 0);
    m_lateral->setVisible(m_modelo->pubFixasC > 0 && m_lateral->larguraFixas() > 0);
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
    m_aplicandoSelecao = true;
    const int l = m_row - fl, c = m_col - fc;
    if (l >= 0 && c >= 0 && l < nl && c < nc)
        sel->setCurrentIndex(m_modelo->index(l, c), QItemSelectionModel::NoUpdate);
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
    m_row = (atual.row() == topo ? base : topo) + fl;
    m_col = (atual.column() == esq ? dir : esq) + fc;
}

void Grade::currentChanged(const QModelIndex &atual, const QModelIndex &anterior)
{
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
    if (!m_canto)
        return;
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
    if (e->type() == QEvent::FontChange) {
        m_alturaLinha = std::max(16, fontMetrics().height() + 3);
        m_lateral->setDefaultSectionSize(m_alturaLinha);
        agenda();
    }
}

QWidget *Grade::localCelula(int linha, int coluna, QPoint *centro)
{
    confere(linha, coluna);
    publica();
    if (m_larguras[size_t(coluna)] <= 0)
        return nullptr;
    const int fl = m_fixedRows, fc = m_fixedCols;
    if (linha < fl && coluna < fc) {
        *centro = m_canto->centro(linha, coluna);
        return m_canto->isVisible() ? m_canto : nullptr;
    }
    if (linha < fl) {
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
    const QModelIndex i = m_modelo->index(linha - fl, coluna - fc);
    scrollTo(i);
    *centro = visualRect(i).center();
    return viewport();
}

}   // namespace zq
