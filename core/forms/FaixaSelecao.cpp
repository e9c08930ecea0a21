/*
 * Keeps a window's selection band as declarations in vectors and turns them into form behaviour
 * and checks. The campo, par, parDatas, grupoOpcoes and caixaMarcacao calls fill m_campos, m_pares
 * and m_grupos, while m_passos records fields and plain range pairs in the order they were
 * declared. registra reads the declarations as they stand when it is called and wires the Enter
 * chain, date checks, pickers and button handlers into the Formulario. After that, ajusta pads
 * fields in place and confere replays each Passo in order; padroes restores the defaults and
 * preenche copies the raw texts, chosen options and open ends into a snapshot.
 */
#include "core/forms/FaixaSelecao.h"

#include "core/db/Conversoes.h"
#include "core/db/SqlLiterais.h"
#include "core/dialogs/frmCalendar.h"
#include "core/dialogs/frmGridAll.h"
#include "core/forms/CampoMascara.h"

#include <QAbstractButton>
#include <QDate>
#include <QLineEdit>

namespace zq {

QString DataCabecalho(const QString &digitos)
{
    // Non-digits are dropped first, so a masked text with slashes or blanks gives the same result
    // as its bare digits.
    const QString d = SoDigitos(digitos);
    if (d.isEmpty())
        return {};
    // The number's digits fill the pattern from the right; places left of its first digit stay
    // empty, the slashes always print.
    QString numero = QString::number(d.toLongLong());
    // Converting through a number drops leading zeros: "01022024" becomes "1022024", which the
    // loop below lays out as "1/02/2024"; an all-zero text becomes empty and prints as just the
    // two slashes.
    if (numero == QLatin1String("0"))
        numero.clear();
    const QString padrao = QStringLiteral("##/##/####");
    QString saida;
    qsizetype k = numero.size();
    // Walks the pattern from right to left, taking digits from the end of numero; k counts the
    // digits not yet placed, so once it reaches 0 the remaining '#' places are skipped.
    for (qsizetype i = padrao.size() - 1; i >= 0; --i) {
        if (padrao.at(i) == QLatin1Char('#')) {
            if (k > 0)
                saida.prepend(numero.at(--k));
        } else {
            saida.prepend(padrao.at(i));
        }
    }
    // Digits beyond the eight places, from a number longer than eight digits, go in front of the
    // pattern instead of being lost.
    return numero.left(k) + saida;
}

QString TextoSelecaoDatas(const QString &prefixo, const QString &inicio, const QString &fim, const QString &todos)
{
    // A bound counts as given only when its text is not blank; each given bound is formatted
    // through DataCabecalho.
    const bool de = !inicio.trimmed().isEmpty();
    const bool ate = !fim.trimmed().isEmpty();
    if (de && ate)
        return prefixo + QStringLiteral(" DE: ") + DataCabecalho(inicio) + QStringLiteral(" ATÉ ") + DataCabecalho(fim);
    if (de)
        return prefixo + QStringLiteral(" A PARTIR DE: ") + DataCabecalho(inicio);
    if (ate)
        return prefixo + QStringLiteral(" ATÉ: ") + DataCabecalho(fim);
    return todos;
}

// ---- declaration -----------------------------------------------------------------------------

FaixaSelecao::CampoFaixa &FaixaSelecao::CampoFaixa::lista(const QString &titulo, const QString &sql)
{
    // Each builder reaches its declaration through the stored index and the owning band rather
    // than a pointer, so it stays valid after later campo calls grow m_campos; returning *this
    // lets the calls chain.
    m_f->m_campos[m_indice].tituloLista = titulo;
    m_f->m_campos[m_indice].sqlLista = sql;
    return *this;
}

FaixaSelecao::CampoFaixa &FaixaSelecao::CampoFaixa::seletor(std::function<void()> abre)
{
    m_f->m_campos[m_indice].seletor = std::move(abre);
    return *this;
}

FaixaSelecao::CampoFaixa &FaixaSelecao::CampoFaixa::mantemAspasAoSair()
{
    m_f->m_campos[m_indice].mantemAspas = true;
    return *this;
}

FaixaSelecao::CampoFaixa &FaixaSelecao::CampoFaixa::checa(Checagem c)
{
    // Replaces any earlier check; registra hands the same Checagem to the form, and confere
    // replays it.
    m_f->m_campos[m_indice].checagem = std::move(c);
    return *this;
}

FaixaSelecao::CampoFaixa &FaixaSelecao::CampoFaixa::checaNoFormulario()
{
    m_f->m_campos[m_indice].checaNoFormulario = true;
    return *this;
}

FaixaSelecao::CampoFaixa &FaixaSelecao::CampoFaixa::abertoNoPadrao()
{
    m_f->m_campos[m_indice].abertoNoPadrao = true;
    return *this;
}

FaixaSelecao::CampoFaixa &FaixaSelecao::CampoFaixa::obrigatorio()
{
    // Only checaData reads this flag. An empty value then fails, and as a start field it forces
    // the end's check to validate the start.
    m_f->m_campos[m_indice].obrigatorio = true;
    return *this;
}

FaixaSelecao::CampoFaixa FaixaSelecao::campo(QWidget *controle, TipoCampoFaixa tipo, int largura, const QString &padrao)
{
    // Every field also becomes a step of confere, so its check is replayed between the ranges
    // declared around it.
    DeclaracaoCampo d;
    d.controle = controle;
    d.tipo = tipo;
    d.largura = largura;
    d.padrao = padrao;
    m_campos.push_back(std::move(d));
    m_passos.push_back({false, m_campos.size() - 1});
    return CampoFaixa(m_campos.size() - 1, this);
}

FaixaSelecao::DeclaracaoCampo *FaixaSelecao::declaracao(const QWidget *controle)
{
    // A linear search that returns the first declaration of that control, or nullptr for a widget
    // that was never declared.
    for (DeclaracaoCampo &d : m_campos)
        if (d.controle == controle)
            return &d;
    return nullptr;
}

void FaixaSelecao::par(QWidget *inicio, QWidget *fim, const QString &mensagem, QWidget *foco, QWidget *tipoInicio,
                       QWidget *tipoFim)
{
    // When the end is a declared Data field, the pair goes to parDatas and mensagem, foco and the
    // type fields are ignored. The date order is then checked inside the end field's date check,
    // not as a Passo.
    if (DeclaracaoCampo *d = declaracao(fim); d && d->tipo == TipoCampoFaixa::Data) {
        parDatas(inicio, fim);
        return;
    }
    // On failure the focus falls back to the end field.
    m_pares.push_back({inicio, fim, foco ? foco : fim, tipoInicio, tipoFim, mensagem});
    m_passos.push_back({true, m_pares.size() - 1});
}

void FaixaSelecao::parDatas(QWidget *inicio, QWidget *fim, Checagem checagemPar)
{
    // Only an end declared with campo records the pair, so an undeclared end makes the call do
    // nothing. A later call overwrites the start and the pair check.
    if (DeclaracaoCampo *d = declaracao(fim)) {
        d->inicioData = inicio;
        d->checagemPar = std::move(checagemPar);
    }
}

void FaixaSelecao::grupoOpcoes(const QString &nome, const QList<QAbstractButton *> &opcoes)
{
    DeclaracaoGrupo g;
    g.nome = nome;
    // Buttons are held as QPointer, so registra, padroes and preenche skip a deleted one.
    for (QAbstractButton *b : opcoes)
        g.botoes.append(b);
    m_grupos.push_back(std::move(g));
}

void FaixaSelecao::caixaMarcacao(QAbstractButton *caixa, bool marcadaPorPadrao)
{
    DeclaracaoGrupo g;
    g.nome = caixa->objectName();
    g.botoes.append(caixa);
    g.caixa = true;
    g.marcada = marcadaPorPadrao;
    m_grupos.push_back(std::move(g));
}

QWidget *FaixaSelecao::primeiroCampo() const
{
    // Type fields are never first, which matches the Enter chain built in registra; nullptr when
    // no other field has a live control.
    for (const DeclaracaoCampo &d : m_campos)
        if (d.controle && d.tipo != TipoCampoFaixa::Tipo)
            return d.controle;
    return nullptr;
}

void FaixaSelecao::registra(const Registro &r)
{
    // The Enter chain, in the order of declaration.
    std::vector<size_t> cadeia;
    // Type fields and declarations whose control is gone stay out of the chain.
    for (size_t i = 0; i < m_campos.size(); ++i)
        if (m_campos[i].controle && m_campos[i].tipo != TipoCampoFaixa::Tipo)
            cadeia.push_back(i);
    const QWidget *ultimo = cadeia.empty() ? nullptr : m_campos[cadeia.back()].controle.data();
    for (size_t k = 0; k < cadeia.size(); ++k) {
        const size_t i = cadeia[k];
        QWidget *w = m_campos[i].controle;
        Formulario::Campo c = m_form.campo(w);
        // Enter on each field moves to the next field of the chain. The last field moves to
        // aposUltimo, which passes on at most its first two entries; an empty list gives a single
        // null target.
        if (k + 1 < cadeia.size()) {
            c.proximo({m_campos[cadeia[k + 1]].controle.data()});
        } else if (w == ultimo) {
            const QList<QWidget *> &a = r.aposUltimo;
            if (a.size() >= 2)
                c.proximo({a[0], a[1]});
            else
                c.proximo({a.value(0)});
        }
        if (r.aoEntrar)
            c.aoEntrar(r.aoEntrar);
        if (m_campos[i].tipo == TipoCampoFaixa::Data) {
            auto *mascara = qobject_cast<CampoMascara *>(w);
            // The lambda captures the index rather than a reference, so it reads m_campos[i] when
            // called; checaData also validates the start and runs the pair check.
            c.checa([this, i](ModoValidacao) { return checaData(m_campos[i]); });
            // Leaving a date completes its century; the null test covers a Data field that is not
            // a CampoMascara.
            c.aoSair([mascara] {
                if (mascara)
                    mascara->defineValor(AjustaSeculo(mascara->valor()));
            });
            c.seletor([mascara] { AbreCalendario(mascara); });
        } else {
            // Apostrophes are stripped on leaving only when the registration asks for it and the
            // field did not opt out through mantemAspasAoSair.
            if (r.tiraAspasAoSair && !m_campos[i].mantemAspas)
                c.aoSair([this, w] { escreve(w, TiraAspas(valor(w))); });
            if (m_campos[i].checagem)
                c.checa(m_campos[i].checagem);
            const DeclaracaoCampo &d = m_campos[i];
            // An explicit picker wins over a list; with neither, no picker is registered.
            if (d.seletor)
                c.seletor(d.seletor);
            else if (!d.tituloLista.isEmpty())
                c.seletor([titulo = d.tituloLista, sql = d.sqlLista] { AbreListaEscolha(titulo, sql); });
        }
    }
    // A type field stays out of the chain; its own check and picker still answer Enter and F2
    // (a pick writes into it).
    for (const DeclaracaoCampo &d : m_campos) {
        // Type fields get their check and picker but no link in the chain, no aoEntrar and no
        // stripping of apostrophes.
        if (!d.controle || d.tipo != TipoCampoFaixa::Tipo)
            continue;
        // A type field with nothing to register is not handed to the form at all.
        if (!d.checagem && !d.seletor && d.tituloLista.isEmpty())
            continue;
        Formulario::Campo c = m_form.campo(d.controle);
        if (d.checagem)
            c.checa(d.checagem);
        if (d.seletor)
            c.seletor(d.seletor);
        else if (!d.tituloLista.isEmpty())
            c.seletor([titulo = d.tituloLista, sql = d.sqlLista] { AbreListaEscolha(titulo, sql); });
    }

    // Every declared field that casts to QLineEdit is connected, type fields included; the window
    // is the context object, so the connections end with it.
    if (r.aoMudar)
        for (const DeclaracaoCampo &d : m_campos)
            if (auto *l = qobject_cast<QLineEdit *>(d.controle.data()))
                QObject::connect(l, &QLineEdit::textChanged, m_form.janela(), [f = r.aoMudar, l] { f(l); });

    // Option buttons and check boxes: Enter is their click (a check box keeps its mark).
    for (const DeclaracaoGrupo &g : m_grupos)
        for (const QPointer<QAbstractButton> &b : g.botoes) {
            if (!b)
                continue;
            QAbstractButton *botao = b.data();
            if (r.aoClicar)
                QObject::connect(botao, &QAbstractButton::clicked, m_form.janela(), [f = r.aoClicar] { f(); });
            Formulario::Campo c = m_form.campo(botao);
            // Enter on a check box calls aoClicar without toggling the box. Enter on an option
            // clicks it, which checks it and emits clicked, so aoClicar runs through the
            // connection above.
            if (g.caixa)
                c.aoEnter([f = r.aoClicar] {
                    if (f)
                        f();
                });
            else
                c.aoEnter([botao] { botao->click(); });
            if (r.aoEntrar)
                c.aoEntrar(r.aoEntrar);
        }
}

// ---- fields ----------------------------------------------------------------------------------

QString FaixaSelecao::valor(const QWidget *controle) const
{
    // A masked field answers through its own valor(), tried before the QLineEdit cast; any other
    // widget, or a null one, yields an empty string.
    if (auto *m = qobject_cast<const CampoMascara *>(controle))
        return m->valor();
    if (auto *l = qobject_cast<const QLineEdit *>(controle))
        return l->text();
    return {};
}

void FaixaSelecao::escreve(QWidget *controle, const QString &texto) const
{
    // Widgets of any other kind, and null controls, are left untouched.
    if (auto *m = qobject_cast<CampoMascara *>(controle))
        m->defineValor(texto);
    else if (auto *l = qobject_cast<QLineEdit *>(controle))
        l->setText(texto);
}

QString FaixaSelecao::valorAjustado(const QWidget *controle) const
{
    const QString v = valor(controle);
    // Only the first declaration of the control is used; an undeclared control returns its raw
    // text.
    for (const DeclaracaoCampo &d : m_campos) {
        if (d.controle != controle)
            continue;
        switch (d.tipo) {
        case TipoCampoFaixa::Texto: return PreencheTexto(TiraAspas(v), d.largura);
        // A type field with no width keeps its text as it is, apostrophes included.
        case TipoCampoFaixa::Tipo: return d.largura > 0 ? PreencheTexto(TiraAspas(v), d.largura) : v;
        case TipoCampoFaixa::Livre: return TiraAspas(v);
        case TipoCampoFaixa::Numero: return PreencheNumero(v.trimmed(), d.largura);
        // A date is only trimmed and given its century here; checaData decides whether it is
        // valid.
        case TipoCampoFaixa::Data: return AjustaSeculo(v.trimmed());
        }
    }
    return v;
}

bool FaixaSelecao::abertoNoPadrao(const QWidget *controle) const
{
    for (const DeclaracaoCampo &d : m_campos) {
        if (d.controle != controle)
            continue;
        // A field that is not marked open never counts as open, whatever it holds.
        if (!d.abertoNoPadrao)
            return false;
        QString padrao = d.padrao;
        // The default is padded the way ajusta pads the field, so a padded value still matches it;
        // Tipo and Livre defaults are compared as written.
        if (d.tipo == TipoCampoFaixa::Texto)
            padrao = PreencheTexto(padrao, d.largura);
        else if (d.tipo == TipoCampoFaixa::Numero)
            padrao = PreencheNumero(padrao, d.largura);
        return valor(controle) == padrao;
    }
    return false;
}

bool FaixaSelecao::checaData(DeclaracaoCampo &d)
{
    QWidget *w = d.controle;
    // An empty date passes unless the field is obligatory; a non-empty one must parse as a real
    // ddMMyyyy date.
    QString texto = valor(w).trimmed();
    QDate data;
    if (!texto.isEmpty()) {
        AjustaSeculo(texto);
        escreve(w, texto);
        // Only an eight-character text is parsed; any other length leaves data invalid, so the
        // check fails.
        if (texto.size() == 8)
            data = QDate::fromString(texto, QStringLiteral("ddMMyyyy"));
        if (!data.isValid())
            return m_form.falha(TextoDataInvalida);
        // A valid date is written back in ddMMyyyy form.
        escreve(w, data.toString(QStringLiteral("ddMMyyyy")));
    } else if (d.obrigatorio) {
        return m_form.falha(TextoDataInvalida);
    }
    QWidget *inicio = d.inicioData;
    const DeclaracaoCampo *declInicio = inicio ? declaracao(inicio) : nullptr;
    // The start is checked only when it holds text or is obligatory, so an empty optional start
    // leaves the end with no lower bound.
    if (inicio && (!valor(inicio).trimmed().isEmpty() || (declInicio && declInicio->obrigatorio))) {
        // The start field's check, replayed quietly (also an empty start that may not stay
        // empty); a failure already showed its message and holds the focus there.
        if (!m_form.valida(inicio, ModoValidacao::Silencioso))
            return false;
        const QDate de = QDate::fromString(valor(inicio), QStringLiteral("ddMMyyyy"));
        // An empty end leaves data invalid, so no order check is made; an end equal to the start
        // passes, because only a start strictly later fails.
        if (data.isValid() && de > data)
            return m_form.falha(TextoDataFinalMenor);
    }
    // The window's pair check runs last, under the form's current mode, and its result becomes the
    // field's result.
    if (d.checagemPar)
        return d.checagemPar(m_form.modo());
    return true;
}

void FaixaSelecao::ajusta()
{
    for (DeclaracaoCampo &d : m_campos) {
        // Writes in place: Texto fields and sized Tipo fields lose their apostrophes and are
        // blank-padded, Livre fields only lose their apostrophes, and Numero fields are trimmed
        // and zero-padded. Data fields and Tipo fields with no width are left alone.
        if (d.tipo == TipoCampoFaixa::Texto || (d.tipo == TipoCampoFaixa::Tipo && d.largura > 0))
            escreve(d.controle, PreencheTexto(TiraAspas(valor(d.controle)), d.largura));
        else if (d.tipo == TipoCampoFaixa::Livre)
            escreve(d.controle, TiraAspas(valor(d.controle)));
        else if (d.tipo == TipoCampoFaixa::Numero)
            escreve(d.controle, PreencheNumero(valor(d.controle).trimmed(), d.largura));
    }
}

bool FaixaSelecao::confere()
{
    // The fields' own checks, the date checks and the ranges, in the order of declaration.
    for (const Passo &p : m_passos) {
        if (!p.par) {
            DeclaracaoCampo &d = m_campos[p.indice];
            // A field step replays the form's check only for dates, for fields with their own
            // Checagem and for checaNoFormulario fields; the first failure stops the whole check.
            if ((d.tipo == TipoCampoFaixa::Data || d.checagem || d.checaNoFormulario) && d.controle
                && !m_form.valida(d.controle, ModoValidacao::Silencioso))
                return false;
            continue;
        }
        const DeclaracaoPar &r = m_pares[p.indice];
        // An end still at its open default bounds nothing.
        if (abertoNoPadrao(r.fim))
            continue;
        // The comparison is plain text with the type letter in front, so it follows numeric order
        // only after ajusta has padded the fields: "00120" against "00099" fails, but unpadded
        // "120" against "99" would pass, because '1' sorts before '9'.
        const QString de = (r.tipoInicio ? valor(r.tipoInicio) : QString()) + valor(r.inicio);
        const QString ate = (r.tipoFim ? valor(r.tipoFim) : QString()) + valor(r.fim);
        if (de > ate) {
            // The focus goes to the window before falha reports mensagem and sends the focus on to
            // foco.
            m_form.janela()->setFocus(Qt::OtherFocusReason);
            return m_form.falha(r.mensagem, r.foco);
        }
    }
    return true;
}

void FaixaSelecao::padroes()
{
    // Every field gets its raw default, unpadded; escreve skips a null control.
    for (DeclaracaoCampo &d : m_campos)
        escreve(d.controle, d.padrao);
    // Buttons are set in silent mode. setChecked emits no clicked, so aoClicar does not run. An
    // option array gets its option 0 checked, and a check box gets its declared default.
    m_form.emModo(ModoValidacao::Silencioso, [this] {
        for (const DeclaracaoGrupo &g : m_grupos) {
            if (g.caixa) {
                if (g.botoes.value(0))
                    g.botoes[0]->setChecked(g.marcada);
            } else if (g.botoes.value(0)) {
                g.botoes[0]->setChecked(true);
            }
        }
    });
}

void FaixaSelecao::preenche(InstantaneoConsulta &i) const
{
    // The texts are the raw field values keyed by object name; they are padded only if ajusta or
    // valida ran before.
    for (const DeclaracaoCampo &d : m_campos)
        if (d.controle)
            i.textos.insert(d.controle->objectName(), valor(d.controle));
    for (const DeclaracaoGrupo &g : m_grupos) {
        // An array records the index of its last checked button and a check box records 1 when
        // checked; nothing checked, or only option 0, gives 0.
        int escolha = 0;
        for (int k = 0; k < g.botoes.size(); ++k)
            if (g.botoes[k] && g.botoes[k]->isChecked())
                escolha = g.caixa ? 1 : k;
        i.opcoes.insert(g.nome, escolha);
    }
    for (const DeclaracaoCampo &d : m_campos)
        if (d.controle && abertoNoPadrao(d.controle))
            i.abertos.insert(d.controle->objectName());
}

}   // namespace zq
