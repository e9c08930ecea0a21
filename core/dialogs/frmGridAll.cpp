/*
 * Implements the two-column pick list. The caller stores the caption and SELECT in the shared
 * telas() state before the window is built. The constructor reads them, and the first focus on
 * "&Cancelar" queues PreencheGrade, which loads every row and finishes the grid through
 * concluiGrade. A double click reaches escolhe, which hands the code to the picking form and
 * accepts the window. m_preenchePendente keeps a successful load from running twice and lets a
 * failed one run again on the next focus.
 */
#include "core/dialogs/frmGridAll.h"

#include "core/dialogs/ConsultasBusca.h"
#include "core/forms/EstadoTelas.h"
#include "core/forms/Erros.h"
#include "core/grid/GradeCelulas.h"
#include "core/db/Comando.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "platform/Dao.h"

#include <QApplication>
#include <QScreen>

namespace zq {

namespace {

// Two narrow columns are widened together to this width (twips).
constexpr int LarguraMinimaColunas = 6500;

}   // namespace

frmGridAll::frmGridAll(QWidget *parent) : Dialogo(parent)
{
    ui.setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(size());
    // The caption must already be in telas(), which is why AbreListaEscolha fills it before
    // constructing the window.
    setWindowTitle(telas().TituloConsulta);

    // Centred on the screen.
    QScreen *tela = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (tela) {
        const QRect r = tela->geometry();
        // Centres on the parent's screen, or on the primary screen when there is no parent.
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }

    // A pick list shows its errors and never ends the program, in every handler it runs.
    TratamentoErro t;
    t.excedeCapacidade = TextoCapacidadeParcial;
    t.encerra = false;
    defineTratamento(t);

    Grade &g = *ui.grdconsulta;
    g.setDirecaoOrdenacao(&m_direcao);
    g.defineOrdenacaoColunas(0, 1, OrdemGenericaAsc, OrdemGenericaDesc);
    connect(&g, &Grade::duploCliqueLinha, this, [this](int linha, int) { escolhe(linha); });

    // "&Cancelar" is first in the tab order: its first focus, when the window shows, fills the list.
    campo(ui.cmdFim).aoEntrar([this] {
        // Queued so the load runs after the focus change has finished. Every later focus calls it
        // again, and m_preenchePendente makes those calls return at once after a successful load.
        QMetaObject::invokeMethod(this, &frmGridAll::PreencheGrade, Qt::QueuedConnection);
    });
    ui.cmdFim->setFocus();
    connect(ui.cmdFim, &QPushButton::clicked, this, [this] { fecha(); });

    fechaComEsc();
    // Enter presses the default button, "&Cancelar", whatever has the focus.
    tecla(Qt::Key_Return, [this] { ui.cmdFim->click(); });
    tecla(Qt::Key_Enter, [this] { ui.cmdFim->click(); });
}

void frmGridAll::PreencheGrade()
{
    Ampulheta ampulheta;
    if (!m_preenchePendente)
        return;
    Grade &g = *ui.grdconsulta;
    try {
        // The recordset is opened before the grid is touched, so a failing SELECT leaves the grid
        // as it was.
        dao::Recordset rs = sessao().banco().openRecordset(telas().SQLConsulta);
        g.hide();
        // Back to the header row alone; the header text is set only the first time.
        g.setRows(1);
        g.setRow(0);
        g.setCols(2);
        if (g.textMatrix(0, 0).isEmpty())
            g.setFormatString(QStringLiteral("<Código|<Descricão"));

        int linha = 1;
        for (; !rs.eof(); rs.moveNext()) {
            g.setRows(linha + 1);
            // A date shows as every date of the program does, whichever column holds it.
            const QString codigo = TextoValorBusca(rs.value(QStringLiteral("Codigo")));
            const QVariant valorNome = rs.value(QStringLiteral("Nome"));
            const bool semNome = valorNome.isNull();
            // A null Nome shows as one space, and its cell gets no AjustaCelulaForm.
            const QString nome = semNome ? QStringLiteral(" ") : TextoValorBusca(valorNome);
            AjustaCelulaForm(1, *this, linha, 0, Alinhamento::EsquerdaCentro, codigo);
            if (!semNome)
                AjustaCelulaForm(1, *this, linha, 1, Alinhamento::EsquerdaCentro, nome);
            g.setTextMatrix(linha, 0, codigo);
            g.setTextMatrix(linha, 1, nome);
            ++linha;
        }
        // An empty result still gets one blank data row, which escolhe ignores because its code is
        // empty.
        if (linha == 1) {
            g.setRows(2);
            g.setTextMatrix(1, 0, QString());
            g.setTextMatrix(1, 1, QString());
        }
        concluiGrade();
        m_preenchePendente = false;
    } catch (const std::exception &e) {
        const auto *erro = dynamic_cast<const ErroExecucao *>(&e);
        const int numero = erro ? erro->numero() : 0;
        TratamentoErro t;
        t.excedeCapacidade = TextoCapacidadeParcial;
        t.encerra = false;
        TrataErro(e, t);
        // Out of room: the rows loaded so far stay usable. Anything else leaves the window open
        // for the user to cancel.
        if (numero == ErroSemMemoria || numero == dao::ErrNoCurrentRecord) {
            // The rows loaded before the failure are kept. Any other error leaves the load
            // pending, so the next focus on "&Cancelar" runs the SELECT again.
            concluiGrade();
            m_preenchePendente = false;
        }
    }
}

void frmGridAll::concluiGrade()
{
    Grade &g = *ui.grdconsulta;
    // With only the header row, the grid stays hidden and disabled.
    if (g.rows() <= 1)
        return;
    g.setFixedRows(1);
    g.setRow(1);
    g.setCol(0);
    if (g.colWidth(0) + g.colWidth(1) < LarguraMinimaColunas)
        g.setColWidth(1, LarguraMinimaColunas - g.colWidth(0));
    g.setEnabled(true);
    g.show();
    g.setFocus();
}

void frmGridAll::escolhe(int linha)
{
    Grade &g = *ui.grdconsulta;
    // Row 0 is the header; a row number beyond the grid is ignored.
    if (linha <= 0 || linha >= g.rows())
        return;
    const QString codigo = g.textMatrix(linha, 0);
    if (codigo.isEmpty())
        return;
    m_escolheu = true;
    // The code goes to the picking form through Formulario, not through this window.
    Formulario::entregaEscolha(codigo);
    accept();
}

bool AbreListaEscolha(const QString &titulo, const QString &sql)
{
    // Written to the shared state before the window is built, because the constructor and
    // PreencheGrade read them from there.
    telas().TituloConsulta = titulo;
    telas().SQLConsulta = sql;
    QWidget *dono = nullptr;
    if (Formulario *f = Formulario::alvoEscolha())
        dono = f->janela()->window();
    else
        dono = QApplication::activeWindow();
    frmGridAll lista(dono);
    lista.exec();
    return lista.escolheu();
}

bool AbreEscolhaUnidade()
{
    // Distinct units of the logged company, in unit order, each with a single space as its name.
    return AbreListaEscolha(QStringLiteral("Selecione uma Unidade"),
                            Comando::selecao(QStringLiteral("DISTINCT UNIDADE AS CODIGO, ' ' AS NOME"),
                                             QStringLiteral("VIEWEMPUNIDS"))
                                .onde(QStringLiteral("EMPRESA"), Texto(sessao().EmpresaLogada, 2))
                                .resto(QStringLiteral("ORDER BY UNIDADE"))
                                .sql());
}

}   // namespace zq
