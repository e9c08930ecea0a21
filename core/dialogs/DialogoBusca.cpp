/*
 * Carries the behaviour shared by the pickers and the viewers. montaMoldura stores the column
 * table and wires the grid, buttons and keys. Processa runs the window's consulta() and fills the
 * grid row by row through each ColunaBusca, and conclui finishes the grid; a double click on a
 * filled row hands it to the window's devolve. The static helpers reach the calling window through
 * Formulario::alvoEscolha and campoEscolha, and entrega or concluiEscolha end a pick. montaMoldura
 * finds its controls by name, so it must run after they exist.
 */
#include "core/dialogs/DialogoBusca.h"

#include "core/db/Conversoes.h"
#include "core/dialogs/ConsultasBusca.h"
#include "core/db/Sessao.h"
#include "core/forms/Erros.h"
#include "platform/Dao.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>

namespace zq {

ColunaBusca ColunaBusca::campo(const QString &nome, int alinhamento, AjusteColuna ajuste)
{
    // The lambda captures the field name by value and reads that field from whichever record is
    // current while the grid fills.
    return {[nome](const dao::Recordset &rs) { return TextoValorBusca(rs.value(nome)); }, alinhamento, ajuste, {}};
}

ColunaBusca ColunaBusca::calculada(std::function<QString(const dao::Recordset &)> texto, int alinhamento,
                                   AjusteColuna ajuste)
{
    return {std::move(texto), alinhamento, ajuste, {}};
}

ColunaBusca ColunaBusca::oculta(std::function<QString(const dao::Recordset &)> texto)
{
    // Processa gives such a column width 0 and skips its width fitting, yet still writes its text
    // into the cells, so sorting can use it.
    return {std::move(texto), 1, AjusteColuna::Oculta, {}};
}

ColunaBusca &ColunaBusca::comAmostra(const QString &texto)
{
    // Returns *this so it chains onto a factory, e.g.
    // ColunaBusca::campo("NOME").comAmostra("XXXXXXXX").
    ajuste = AjusteColuna::Amostra;
    amostra = texto;
    return *this;
}

DialogoBusca::DialogoBusca(QWidget *parent) : Dialogo(parent) {}

void DialogoBusca::montaMoldura(const MolduraBusca &moldura)
{
    m_moldura = moldura;
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    // Fixes the size the form has at this moment, which is why this runs after ui.setupUi(this).
    setFixedSize(size());

    QScreen *tela = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (tela) {
        const QRect r = tela->geometry();
        // Centro puts half the free space before the window, Oitavo one eighth; e.g. a 1920-wide
        // screen and an 800-wide window give x = (1920 - 800) / 8 = 140.
        const int divisor = moldura.posicao == PosicaoBusca::Centro ? 2 : 8;
        move(r.x() + (r.width() - width()) / divisor, r.y() + (r.height() - height()) / divisor);
    }

    m_grade = findChild<Grade *>(QStringLiteral("grdconsulta"));
    Q_ASSERT(m_grade);
    // The grid keeps a pointer to m_direcao, so the sort direction is held by the dialog and lives
    // as long as it does.
    m_grade->setDirecaoOrdenacao(&m_direcao);
    connect(m_grade, &Grade::duploCliqueLinha, this, [this](int linha, int) { duploClique(linha); });

    auto *cmdFim = findChild<QPushButton *>(QStringLiteral("cmdFim"));
    Q_ASSERT(cmdFim);
    connect(cmdFim, &QPushButton::clicked, this, [this] { fecha(); });
    if (auto *cmdConsultar = findChild<QPushButton *>(QStringLiteral("cmdConsultar")))
        connect(cmdConsultar, &QPushButton::clicked, this, [this] { Processa(); });

    // Enter in the pickers moves between the filters or presses the focused button; only the
    // viewers close with it.
    for (QPushButton *b : findChildren<QPushButton *>()) {
        // Clearing every default first keeps Enter from pressing any button; only fechaComEnter
        // gives it back, to cmdFim.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    if (moldura.fechaComEnter) {
        cmdFim->setDefault(true);
        tecla(Qt::Key_Return, [cmdFim] { cmdFim->click(); });
        tecla(Qt::Key_Enter, [cmdFim] { cmdFim->click(); });
    }
    fechaComEsc();

    if (moldura.preenchimento == PreenchimentoBusca::NaPrimeiraEntrada) {
        // The fill is queued so it runs after the focus change has finished rather than inside the
        // focus handler; m_pendente limits it to the first successful fill.
        campo(cmdFim).aoEntrar([this] {
            QMetaObject::invokeMethod(this, [this] {
                if (m_pendente)
                    Processa();
                else
                    Ampulheta();
            }, Qt::QueuedConnection);
        });
        cmdFim->setFocus();
    }
}

int DialogoBusca::larguraGrade() const { return m_grade->width() * TwipsPorPixel; }

void DialogoBusca::Processa()
{
    Ampulheta ampulheta;
    try {
        // An empty SELECT returns before any grid change, so the rows already shown stay.
        const QString sql = consulta();
        if (sql.isEmpty())
            return;
        dao::Recordset rs = sessao().banco().openRecordset(sql);
        Grade &g = *m_grade;
        const int colunas = int(m_moldura.colunas.size());
        // Hidden while it fills; only conclui shows it again.
        g.hide();
        g.setRows(1);
        g.setRow(0);
        g.setCols(colunas);
        g.setFormatString(m_moldura.formato);
        for (int c = 0; c < colunas; ++c)
            if (m_moldura.colunas[size_t(c)].ajuste == AjusteColuna::Oculta)
                g.setColWidth(c, 0);

        int linha = 1;
        for (; !rs.eof(); rs.moveNext()) {
            // Row 0 is the title; each record adds its row before its cells are written.
            g.setRows(linha + 1);
            for (int c = 0; c < colunas; ++c) {
                const ColunaBusca &col = m_moldura.colunas[size_t(c)];
                const QString texto = col.texto(rs);
                switch (col.ajuste) {
                case AjusteColuna::Celula:
                    AjustaCelulaForm(1, *this, linha, c, col.alinhamento, texto);
                    break;
                case AjusteColuna::Aparado:
                    AjustaCelulaForm(1, *this, linha, c, col.alinhamento, SemBrancosFinais(texto));
                    break;
                case AjusteColuna::Amostra:
                    AjustaCelulaForm(1, *this, linha, c, col.alinhamento, col.amostra);
                    break;
                case AjusteColuna::Oculta:
                    break;
                }
                // The cell always gets the full text; the trimmed text and the sample serve only
                // the width fitting.
                g.setTextMatrix(linha, c, texto);
            }
            ++linha;
        }
        // conclui still shows the grid in this case, since rows() is then 2.
        if (linha == 1)
            g.setRows(2);   // one empty row
        conclui();
        m_pendente = false;
    } catch (const std::exception &e) {
        // Only an ErroExecucao carries a number; any other exception counts as 0 and leaves
        // m_pendente set.
        const auto *erro = dynamic_cast<const ErroExecucao *>(&e);
        const int numero = erro ? erro->numero() : 0;
        TratamentoErro t;
        t.excedeCapacidade = m_moldura.textoCapacidade;
        t.encerra = false;
        TrataErro(e, t);
        // Out of room: the rows loaded so far stay usable. Anything else leaves the window open.
        if (numero == ErroSemMemoria || numero == dao::ErrNoCurrentRecord) {
            conclui();
            m_pendente = false;
        }
    }
}

void DialogoBusca::conclui()
{
    Grade &g = *m_grade;
    // A grid holding only its title row is left hidden.
    if (g.rows() <= 1)
        return;
    g.setFixedRows(1);
    g.setFixedCols(m_moldura.colunasFixas);
    g.setRow(1);
    g.setCol(0);
    ajustaLarguras();
    g.setEnabled(true);
    g.show();
    g.setFocus();
}

void DialogoBusca::duploClique(int linha)
{
    Grade &g = *m_grade;
    // Row 0 is the title; rows past the end are ignored.
    if (linha <= 0 || linha >= g.rows())
        return;
    // Every key column must be non-blank, so the empty row left by an empty result is never
    // picked.
    for (int c : m_moldura.chaves)
        if (g.textMatrix(linha, c).trimmed().isEmpty())
            return;
    g.setRow(linha);
    devolve(linha);
}

void DialogoBusca::escreveNoChamador(const QString &nomeControle, const QString &texto)
{
    if (Formulario *alvo = Formulario::alvoEscolha())
        if (QWidget *w = alvo->controle(nomeControle))
            EscreveTexto(w, texto);
}

QString DialogoBusca::nomeChamador()
{
    Formulario *alvo = Formulario::alvoEscolha();
    return alvo ? alvo->nome() : QString();
}

QString DialogoBusca::nomeCampoChamador()
{
    QWidget *campo = Formulario::campoEscolha();
    return campo ? campo->objectName() : QString();
}

// m_escolheu is set before accept() so escolheu() reads true once exec() returns.
void DialogoBusca::concluiEscolha()
{
    EnviaTecla();
    m_escolheu = true;
    accept();
}

void DialogoBusca::entrega(const QString &texto)
{
    if (QWidget *campo = Formulario::campoEscolha())
        EscreveTexto(campo, texto);
    concluiEscolha();
}

// Falls back to the active window when no calling form is set.
QWidget *DonoEscolha()
{
    if (Formulario *f = Formulario::alvoEscolha())
        return f->janela()->window();
    return QApplication::activeWindow();
}

}   // namespace zq
