/*
 * Keeps the free notes of one shipping order. Entering "&Limpar" runs `CarregaObservacao`, which
 * reads the stored note and turns on either "&Incluir" (no note) or "&Alterar", "&Excluir" and
 * "&Copiar" (a note). `inclui` and `altera` first pass the box through `textoLimpo`. All three
 * writes then go through `escreve`, which sorts the outcome into done, refused, duplicate or
 * fatal, and each non-fatal path reloads or re-enables the buttons. The box is sized and wrapped
 * so one screen line is one stored row, and Enter becomes blank padding through `enterNoTexto`.
 */
#include "shipping/frmMovZQOeb.h"

#include "core/db/Sessao.h"
#include "core/forms/Erros.h"
#include "core/forms/Mensagens.h"
#include "platform/Dao.h"
#include "shipping/frmMovZQObsCop.h"
#include "stock/PostoEstoque.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

namespace zq {

using namespace observacoes;

namespace {

// True only for an ErroExecucao carrying dao::ErrDuplicateKey; any other exception counts as a
// plain refusal.
bool chaveDuplicada(const std::exception &e)
{
    const auto *x = dynamic_cast<const ErroExecucao *>(&e);
    return x && x->numero() == dao::ErrDuplicateKey;
}

}   // namespace

frmMovZQOeb::frmMovZQOeb(QWidget *parent) : JanelaFilha(parent)
{
    ui.setupUi(this);
    defineLegenda(QStringLiteral("Observação da Ordem de Expedição"), EmpresaNaLegenda::Abreviada);
    // Only the locked-record text is replaced; the rest of the handling is the default.
    TratamentoErro t;
    t.registroBloqueado = TextoRegistroBloqueadoObservacao;
    defineTratamento(t);

    // The stored rows as screen lines: a fixed-pitch font, 55 columns, wrapping at any character,
    // blanks counted like any other character.
    QTextEdit *caixa = ui.txtObservações;
    QFont fonte;
    fonte.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")});
    fonte.setStyleHint(QFont::TypeWriter);
    fonte.setFixedPitch(true);
    fonte.setPointSizeF(8.25);
    caixa->setFont(fonte);
    caixa->document()->setDefaultFont(fonte);
    caixa->setLineWrapMode(QTextEdit::FixedColumnWidth);
    caixa->setLineWrapColumnOrWidth(LarguraLinha);
    caixa->setWordWrapMode(QTextOption::WrapAnywhere);
    QTextOption opcao = caixa->document()->defaultTextOption();
    opcao.setWrapMode(QTextOption::WrapAnywhere);
    opcao.setFlags(opcao.flags() | QTextOption::IncludeTrailingSpaces);
    caixa->document()->setDefaultTextOption(opcao);
    const QFontMetrics fm(fonte);
    // The width of one more 'W' than the wrap column, plus both document margins, both frame sides
    // and the scroll bar, so the wrap column fits without the box wrapping earlier.
    const int largura = fm.horizontalAdvance(QString(LarguraLinha + 1, QLatin1Char('W')))
                        + 2 * int(caixa->document()->documentMargin()) + 2 * caixa->frameWidth()
                        + caixa->verticalScrollBar()->sizeHint().width();
    caixa->setFixedWidth(largura);
    // Lets `eventFilter` see the box's key presses before the box does.
    caixa->installEventFilter(this);

    // Entering the button reloads the stored note, while clicking it only empties the box.
    campo(ui.cmdLimpar).aoEntrar([this] { CarregaObservacao(); });
    campo(caixa).aoEnter([this] { enterNoTexto(); });
    conecta(ui.cmdLimpar, [this] { ui.txtObservações->clear(); });
    conecta(ui.cmdIncluir, [this] { inclui(); });
    conecta(ui.cmdAlterar, [this] { altera(); });
    conecta(ui.cmdExcluir, [this] { exclui(); });
    conecta(ui.cmdCopiar, [this] { copia(); });
    conecta(ui.cmdFim, [this] { fecha(); });
    // No picker and no help document here.
    tecla(Qt::Key_F2, [] {});
    tecla(Qt::Key_F1, [] {});
    // All maintenance stays off until the first load decides which buttons apply.
    DesabilitaManutencaoObs();
}

frmMovZQOeb *frmMovZQOeb::abre(JanelaFilha &pai, const Ordem &ordem)
{
    auto *w = new frmMovZQOeb;
    w->ui.txtUnidade->setText(ordem.unidade);
    w->ui.txtTipoEmpresa->setText(ordem.tipoDepositante);
    w->ui.txtCódigoEmpresa->setText(ordem.depositante);
    w->ui.lblNomeEmpresa->setText(ordem.nomeDepositante);
    w->ui.txtAtendimento->setText(ordem.atendimento);
    w->ui.txtOrdemExp->setText(ordem.ordem);
    w->ui.cmdLimpar->setEnabled(true);
    pai.abreFilha(w, Devolucao::PChave);
    // The focus is set after the window is shown, so entering "&Limpar" triggers the first load.
    w->ui.cmdLimpar->setFocus(Qt::OtherFocusReason);
    return w;
}

ChaveOrdem frmMovZQOeb::chaveOrdem() const
{
    return ChaveOrdem(ChaveDepositante(sessao().EmpresaLogada, ui.txtUnidade->text(), ui.txtCódigoEmpresa->text()),
                      ui.txtOrdemExp->text());
}

QString frmMovZQOeb::textoCaixa() const { return TextoDaCaixa(ui.txtObservações->toPlainText()); }

void frmMovZQOeb::DesabilitaManutencaoObs()
{
    for (QPushButton *b : {ui.cmdIncluir, ui.cmdAlterar, ui.cmdExcluir, ui.cmdCopiar})
        b->setEnabled(false);
}

void frmMovZQOeb::habilitaNavegacao(bool sim)
{
    ui.cmdLimpar->setEnabled(sim);
    ui.cmdFim->setEnabled(sim);
}

void frmMovZQOeb::CarregaObservacao()
{
    Ampulheta ampulheta;
    DesabilitaManutencaoObs();
    ui.txtObservações->clear();
    // The box is emptied first, so an order without notes shows an empty box; the issue date goes
    // to its field as "ddMMyyyy".
    const Observacao o = LeObservacao(PostoEstoque::daSessao(), chaveOrdem());
    if (o.existe) {
        ui.txtEmissão->defineValor(o.emissao.toString(QStringLiteral("ddMMyyyy")));
        ui.lblMatricula->setText(o.matricula);
        ui.txtObservações->setPlainText(o.texto);
        for (QPushButton *b : {ui.cmdAlterar, ui.cmdExcluir, ui.cmdCopiar})
            b->setEnabled(true);
    } else {
        ui.cmdIncluir->setEnabled(true);
    }
}

bool frmMovZQOeb::eventFilter(QObject *o, QEvent *e)
{
    // A line feed (Ctrl+Enter) lays the text out as Enter does; the kit leaves it to the box.
    if (o == ui.txtObservações && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            // Returning true keeps the box from inserting its own line break for either Return or
            // keypad Enter.
            protege([this] { enterNoTexto(); });
            return true;
        }
    }
    return JanelaFilha::eventFilter(o, e);
}

void frmMovZQOeb::enterNoTexto()
{
    QTextEdit *caixa = ui.txtObservações;
    // LayoutDoEnter gives how many blanks to add and how far back from the end the cursor goes.
    // The blanks are always added at the end of the text, wherever the cursor stood.
    const LayoutEnter l = LayoutDoEnter(textoCaixa());
    QTextCursor c(caixa->document());
    c.movePosition(QTextCursor::End);
    c.insertText(QString(l.brancos, QLatin1Char(' ')));
    c.movePosition(QTextCursor::End);
    c.movePosition(QTextCursor::Left, QTextCursor::MoveAnchor, l.recuoCursor);
    caixa->setTextCursor(c);
}

std::optional<QString> frmMovZQOeb::textoLimpo()
{
    const QString limpo = Limpa(textoCaixa());
    // Written back only when cleaning changed the text, so an unchanged box keeps its cursor.
    if (limpo != ui.txtObservações->toPlainText())
        ui.txtObservações->setPlainText(limpo);
    // Asked whenever the rows cannot hold the whole text ("Sim" writes what they hold).
    if (!CabeInteira(limpo) && !Pergunta(TextoObservacaoExcedeLimite)) {
        ui.txtObservações->setFocus(Qt::OtherFocusReason);
        return std::nullopt;
    }
    return limpo;
}

frmMovZQOeb::Escrita frmMovZQOeb::escreve(const std::function<void()> &escrita, const QString &textoChaveDuplicada)
{
    Ampulheta ampulheta;
    try {
        // Counts as done only when the write returns without throwing.
        escrita();
        return Escrita::Feita;
    } catch (const std::exception &e) {
        TratamentoErro t = tratamento();
        // The duplicate-key text applies to this write only; `exclui` passes an empty one.
        t.chaveDuplicada = textoChaveDuplicada;
        if (TrataErro(e, t) == Reacao::Fatal)
            return Escrita::Fatal;
        // Reached only after a non-fatal reaction.
        return chaveDuplicada(e) ? Escrita::Duplicada : Escrita::Recusada;
    }
}

// A refused write wrote nothing. After a duplicate key (another station wrote the notes first)
// the stored notes are read; after a lock the text stays, to be written again.
void frmMovZQOeb::inclui()
{
    const std::optional<QString> texto = textoLimpo();
    if (!texto)
        return;
    // While the write runs, navigation and "&Incluir" are off; a fatal outcome leaves them that
    // way.
    habilitaNavegacao(false);
    ui.cmdIncluir->setEnabled(false);
    const Escrita r = escreve([&] { IncluiObservacao(PostoEstoque::daSessao(), chaveOrdem(), *texto); },
                              TextoObservacaoJaIncluida);
    if (r == Escrita::Fatal)
        return;
    habilitaNavegacao(true);
    // A refusal keeps the typed text and lets it be sent again; a write or a duplicate reloads
    // what is stored.
    if (r == Escrita::Recusada)
        ui.cmdIncluir->setEnabled(true);
    else
        CarregaObservacao();
}

void frmMovZQOeb::altera()
{
    const std::optional<QString> texto = textoLimpo();
    if (!texto)
        return;
    habilitaNavegacao(false);
    // All maintenance is off during the replacement, and the outcome decides what returns.
    DesabilitaManutencaoObs();
    const Escrita r = escreve([&] { AlteraObservacao(PostoEstoque::daSessao(), chaveOrdem(), *texto); },
                              TextoObservacaoAlteradaOutro);
    if (r == Escrita::Fatal)
        return;
    habilitaNavegacao(true);
    if (r == Escrita::Recusada) {
        // The rows read last still stand.
        for (QPushButton *b : {ui.cmdAlterar, ui.cmdExcluir, ui.cmdCopiar})
            b->setEnabled(true);
    } else {
        CarregaObservacao();
    }
}

void frmMovZQOeb::exclui()
{
    habilitaNavegacao(false);
    // No question is asked; any non-fatal outcome reloads, so a refused delete shows the stored
    // note again.
    if (escreve([&] { ExcluiObservacao(PostoEstoque::daSessao(), chaveOrdem()); }, QString()) == Escrita::Fatal)
        return;
    habilitaNavegacao(true);
    CarregaObservacao();
}

void frmMovZQOeb::copia()
{
    // The copy window's closing gives the focus back here, whichever way it was pressed.
    ui.cmdCopiar->setFocus(Qt::OtherFocusReason);
    Ampulheta ampulheta;
    frmMovZQObsCop::abre(*this);
}

}   // namespace zq
