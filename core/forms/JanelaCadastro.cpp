/*
 * Shared behaviour of the register windows. Set-up calls record the key fields and extra
 * maintenance buttons, and wire the named buttons, grid double clicks and combo picks to actions
 * run under protege. Entering a key field turns maintenance off; the key check reads the key's row
 * and turns the right buttons back on. Browsing reads the row beyond the key and wraps once to the
 * window's bound. Writes pass through gravaRegistro, which turns navigation off, checks or guards,
 * runs grava and turns navigation back on before conclui.
 */
#include "core/forms/JanelaCadastro.h"

#include "core/db/Decimal.h"
#include "core/db/Sessao.h"
#include "core/forms/Botoes.h"
#include "core/forms/Mensagens.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>

namespace zq {

JanelaCadastro::JanelaCadastro(QWidget *parent) : JanelaFilha(parent) {}

Formulario::Campo JanelaCadastro::chave(QWidget *campo, QLabel *rotulo)
{
    // Each call replaces the check's field, so the last field given to chave is the one the key
    // check, browsing and conclui use.
    m_chave = campo;
    // Kept in registration order, so limpa gives the focus to the first key part registered.
    m_partesChave.append(campo);
    Campo c = this->campo(campo);
    c.checa([this](ModoValidacao m) { return checaChave(m); }).aoEntrar([this, campo] { entraChave(campo); });
    if (rotulo)
        c.rotulo(rotulo);
    return c;
}

Formulario::Campo JanelaCadastro::parteChave(QWidget *campo, QLabel *rotulo)
{
    m_partesChave.append(campo);
    Campo c = this->campo(campo);
    // No check is attached here: a key part only turns maintenance off on entry, and any check of
    // its own is set by the window on the returned Campo.
    c.aoEntrar([this, campo] { entraChave(campo); });
    if (rotulo)
        c.rotulo(rotulo);
    return c;
}

void JanelaCadastro::botaoManutencao(QWidget *botao) { m_outrosManutencao.append(botao); }

void JanelaCadastro::ligaBotoes(bool gravacoes)
{
    // A button missing under that name is skipped silently. The name goes through fromUtf8 because
    // "cmdPróximo" is not ASCII.
    const auto liga = [this](const char *nome, std::function<void()> f) {
        if (auto *b = findChild<QAbstractButton *>(QString::fromUtf8(nome)))
            connect(b, &QAbstractButton::clicked, this, [this, f] { protege(f); });
    };
    if (gravacoes) {
        liga("cmdIncluir", [this] { inclui(); });
        liga("cmdAlterar", [this] { altera(); });
        liga("cmdExcluir", [this] { exclui(); });
    }
    liga("cmdLimpar", [this] { limpa(); });
    liga("cmdAnterior", [this] { navega(Sentido::Anterior); });
    liga("cmdPróximo", [this] { navega(Sentido::Proximo); });
    liga("cmdFim", [this] { fecha(); });
}

void JanelaCadastro::ligaGrade(Grade *grade, std::function<void(int)> entrega, ModoValidacao modo)
{
    grade->setDirecaoOrdenacao(&m_direcao);
    connect(grade, &Grade::duploCliqueLinha, this, [this, grade, entrega, modo](int linha, int) {
        protege([&] {
            // Title rows and rows whose first cell is blank (filler rows) are ignored. With one
            // fixed row, a double click on row 0 does nothing.
            if (linha < grade->fixedRows() || grade->textMatrix(linha, 0).trimmed().isEmpty())
                return;
            entrega(linha);
            // A disabled key field is not checked; the row's cells still reach the fields through
            // entrega.
            if (m_chave && m_chave->isEnabled())
                valida(m_chave, modo);
        });
    });
}

// The combo box also reports a typed value that matches an item when the focus leaves it: that
// is no pick.
void JanelaCadastro::ligaEscolha(QComboBox *lista)
{
    connect(lista, &QComboBox::activated, this, [this, lista](int) {
        const QWidget *f = QApplication::focusWidget();
        // The pick passes when no widget has the focus, when the focus is the combo or one of its
        // children (its line edit), or when it sits in the popup's window; focus anywhere else
        // means the value was reported on leaving the field.
        if (f && f != lista && !lista->isAncestorOf(f) && f->window() != lista->view()->window())
            return;
        protege([&] { valida(lista, ModoValidacao::Interativo); });
    });
}

// --- key cycle ------------------------------------------------------------------------------

void JanelaCadastro::desabilitaManutencao()
{
    // The helper handles the standard buttons; the loop below adds the ones from botaoManutencao
    // and skips any already destroyed.
    DesabilitaManutencao(this);
    for (const QPointer<QWidget> &b : std::as_const(m_outrosManutencao))
        if (b)
            b->setEnabled(false);
}

void JanelaCadastro::ligaManutencao(bool existe)
{
    // A new key allows only an insert; a known key allows change, delete and the extra buttons.
    ControleObrigatorio(this, QStringLiteral("cmdIncluir"))->setEnabled(!existe);
    ControleObrigatorio(this, QStringLiteral("cmdAlterar"))->setEnabled(existe);
    ControleObrigatorio(this, QStringLiteral("cmdExcluir"))->setEnabled(existe);
    for (const QPointer<QWidget> &b : std::as_const(m_outrosManutencao))
        if (b)
            b->setEnabled(existe);
}

void JanelaCadastro::entraChave(QWidget *campo)
{
    // Maintenance goes off first, so aoEntrarChave always runs with the buttons already off.
    desabilitaManutencao();
    aoEntrarChave(campo);
}

bool JanelaCadastro::checaChave(ModoValidacao modo)
{
    // A refused or blank key ends the check before any read, so the buttons stay off as entraChave
    // left them.
    if (!preparaChave(modo))
        return false;
    bool existe = false;
    try {
        const dao::Recordset rs = sessao().banco().openRecordset(leituraChave());
        existe = !rs.isEmpty();
        // A refused row returns before the buttons are touched and before chaveConferida, in quiet
        // modes too.
        if (existe && !aceitaRegistro(rs))
            return false;
        // Quiet replays skip only the display; the buttons and chaveConferida below still run.
        if (!emSilencio(modo)) {
            Ampulheta ampulheta;
            if (existe)
                mostraRegistro(rs);
            else
                naoEncontrado();
        }
    } catch (const std::exception &e) {
        // A read that failed tells nothing of the key: the check fails, and no insert is
        // offered for a key that may well exist.
        if (TrataErro(e) != Reacao::Ignorado)
            return false;
    }
    // With permiteManutencao false the check still passes and chaveConferida still runs, but every
    // maintenance button stays off.
    if (permiteManutencao())
        ligaManutencao(existe);
    chaveConferida(existe, modo);
    return true;
}

// --- "&Limpar" --------------------------------------------------------------------------------

void JanelaCadastro::limpa()
{
    {
        // The inner block ends the hourglass before the focus moves.
        Ampulheta ampulheta;
        desabilitaManutencao();
        restauraRotulos();
        limpaCampos();
        for (const QPointer<QWidget> &c : std::as_const(m_partesChave))
            if (c)
                EscreveTexto(c, chaveInicial(c));
    }
    if (!m_partesChave.isEmpty() && m_partesChave.first())
        m_partesChave.first()->setFocus(Qt::OtherFocusReason);
}

// --- browsing -----------------------------------------------------------------------------------

QString JanelaCadastro::chaveNavegacao()
{
    // Reads the "text" property, so any widget exposing it can be the key; without a key field
    // browsing compares an empty string.
    return m_chave ? m_chave->property("text").toString() : QString();
}

// An empty SELECT makes navega return at once, so a window that does not override this never
// browses.
QString JanelaCadastro::leituraVizinho(Sentido, const QString &, bool) const { return {}; }

JanelaCadastro::Limite JanelaCadastro::limite(Sentido) const { return {}; }

void JanelaCadastro::navega(Sentido sentido)
{
    {
        Ampulheta ampulheta;
        try {
            const QString atual = chaveNavegacao();
            // An empty SELECT returns here, so the focus is not moved and maintenance is not
            // turned off.
            const QString primeira = leituraVizinho(sentido, atual, false);
            if (primeira.isEmpty())
                return;
            dao::Recordset rs = sessao().banco().openRecordset(primeira);
            // Nothing lies beyond the key: the second read starts from the window's bound instead
            // and counts the row equal to it when inclusivo is set.
            if (rs.isEmpty()) {
                const Limite l = limite(sentido);
                // The bound is written before the second read, so the field shows it even when
                // that read also finds nothing.
                if (l.escreveNoCampo && m_chave)
                    EscreveTexto(m_chave, l.valor);
                rs = sessao().banco().openRecordset(leituraVizinho(sentido, l.valor, l.inclusivo));
            }
            if (!rs.isEmpty()) {
                mostraVizinho(rs);
                if (permiteManutencao())
                    ligaManutencao(true);
            } else {
                semVizinho(sentido);
            }
        } catch (const std::exception &e) {
            // Only a fatal reaction stops here; a warned error still moves the focus and turns
            // maintenance off.
            if (TrataErro(e) == Reacao::Fatal)
                return;
        }
    }
    if (QWidget *foco = focoNavegacao())
        foco->setFocus(Qt::OtherFocusReason);
    desabilitaManutencao();
}

// --- writes -----------------------------------------------------------------------------------

bool JanelaCadastro::consisteRegistro(Operacao) { return consisteCampos(); }

TratamentoErro JanelaCadastro::tratamento(Operacao op) const
{
    TratamentoErro t;
    // Only a delete gets the related-rows text; every operation gets the duplicate-key text.
    if (op == Operacao::Exclusao)
        t.excluirAssociados = textoExcluirAssociados();
    t.chaveDuplicada = textoRegistroDuplicado();
    return t;
}

JanelaCadastro::ResultadoGravacao JanelaCadastro::executa(const QStringList &sqls, Operacao op)
{
    ResultadoGravacao r;
    // An empty list opens no transaction and reports Gravado with 0 rows, so grava still goes on
    // to the log.
    if (sqls.isEmpty())
        return r;
    try {
        dao::Database &db = sessao().banco();
        dao::Transaction t(db);
        // Rows add up across statements: an UPDATE touching 1 row and an INSERT of 1 give 2.
        for (const QString &sql : sqls)
            r.linhas += db.execute(sql);
        t.commit();
    } catch (const std::exception &e) {
        // The transaction was rolled back when its scope ended, before any box shows.
        r.linhas = 0;
        // Any reaction short of fatal, warned or ignored, counts as a refusal with 0 rows.
        r.status = TrataErro(e, tratamento(op)) == Reacao::Fatal ? StatusGravacao::Fatal : StatusGravacao::Recusado;
    }
    return r;
}

JanelaCadastro::ResultadoGravacao JanelaCadastro::registraLog(Operacao op)
{
    return executa(comandosLog(op), op);
}

JanelaCadastro::ResultadoGravacao JanelaCadastro::grava(Operacao op)
{
    ResultadoGravacao r = executa(comandos(op), op);
    // The log runs only after a committed write. A refused log leaves the write Gravado; only a
    // fatal log changes the status, and the row count stays the write's own.
    if (r.gravado() && registraLog(op).status == StatusGravacao::Fatal)
        r.status = StatusGravacao::Fatal;
    return r;
}

long long JanelaCadastro::somaGuardas(bool *fatal)
{
    *fatal = false;
    Decimal total;
    try {
        for (const QString &sql : guardasExclusao()) {
            const dao::Recordset rs = sessao().banco().openRecordset(sql);
            // An empty result or a NULL count adds nothing to the total.
            if (rs.isEmpty() || rs.isNull(QStringLiteral("TITULOS")))
                continue;
            total += Decimal::deValor(rs.value(QStringLiteral("TITULOS")));
        }
    } catch (const std::exception &e) {
        *fatal = TrataErro(e, tratamento(Operacao::Exclusao)) == Reacao::Fatal;
        // The caller sees -1 as a nonzero total: the delete is refused without
        // textoExclusaoRecusada, since TrataErro has already shown its box.
        return -1;
    }
    // Any nonzero sum collapses to 1. Guards giving 0 and 3 return 1.
    return total.ehZero() ? 0 : 1;
}

void JanelaCadastro::conclui(Operacao, const ResultadoGravacao &)
{
    if (m_chave)
        m_chave->setFocus(Qt::OtherFocusReason);
}

QString JanelaCadastro::setas() const
{
    // A register without browsing (grants, company access) has no arrows to switch.
    return findChild<QWidget *>(QStringLiteral("cmdAnterior")) ? QStringLiteral("S") : QStringLiteral("N");
}

void JanelaCadastro::gravaRegistro(Operacao op)
{
    DesabilitaNavegacao(this, setas());
    // A delete skips consisteRegistro; inserts and changes must pass it first.
    if (op == Operacao::Exclusao)
        desabilitaManutencao();
    else if (!consisteRegistro(op)) {
        // On a refusal maintenance is left as it was, so the user can correct the fields and press
        // the button again.
        HabilitaNavegacao(this, setas());
        return;
    }
    desabilitaManutencao();

    ResultadoGravacao r;
    {
        Ampulheta ampulheta;
        if (op == Operacao::Exclusao) {
            bool fatal = false;
            const long long total = somaGuardas(&fatal);
            // A fatal guard read leaves navigation off and skips conclui.
            if (fatal)
                return;
            if (total != 0) {
                r.status = StatusGravacao::Recusado;
                if (total > 0)
                    Aviso(textoExclusaoRecusada());
            }
        }
        // Still Gravado unless the guard refused the delete.
        if (r.gravado())
            r = grava(op);
        // A fatal write returns with navigation off and without conclui.
        if (r.status == StatusGravacao::Fatal)
            return;
    }
    // Refused writes reach here too, so conclui sees either Gravado or Recusado.
    HabilitaNavegacao(this, setas());
    conclui(op, r);
}

}   // namespace zq
