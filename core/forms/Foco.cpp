/*
 * Gives fields their focus look. Entering paints the text in CorFoco, shows a hint in the window's
 * lblComentário label and selects the text; leaving paints the text back in CorNormal. The window
 * is the field's Formulario window when it has one, else its top-level window. Tab indexes come
 * from a TabIndex property or from the focus chain.
 */
#include "core/forms/Foco.h"

#include "core/forms/CampoMascara.h"
#include "core/forms/Formulario.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QVariant>

namespace zq {

namespace {

enum class Selecao { Inteira, Mascara, SoTexto };

void entra(QWidget *controle, const QString &dica, bool dicaSempre, Selecao selecao, bool apara)
{
    PintaTexto(controle, CorFoco);
    // EntraFoco always writes its hint, so an empty hint clears the line; the other two leave the
    // old hint in place when theirs is blank.
    if (dicaSempre || !dica.trimmed().isEmpty())
        MostraDica(controle, dica);
    if (auto *m = qobject_cast<CampoMascara *>(controle)) {
        if (selecao != Selecao::SoTexto)
            m->selecionaMascara();
    } else if (auto *t = qobject_cast<QLineEdit *>(controle)) {
        // Only EntraFoco trims trailing blanks, and never in the field at tab index 0, before the
        // whole text is selected.
        if (apara && IndiceTabulacao(t) > 0) {
            QString s = t->text();
            qsizetype n = s.size();
            while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
                --n;
            if (n < s.size())
                t->setText(s.left(n));
        }
        t->setSelection(0, int(t->text().size()));
    }
}

QWidget *janelaDe(QWidget *controle)
{
    if (Formulario *f = Formulario::de(controle))
        return f->janela();
    return controle->window();
}

}   // namespace

void EntraFoco(QWidget *controle, const QString &dica) { entra(controle, dica, true, Selecao::Inteira, true); }
void EntraFocoSimples(QWidget *controle, const QString &dica) { entra(controle, dica, false, Selecao::SoTexto, false); }
void EntraFocoMascara(QWidget *controle, const QString &dica) { entra(controle, dica, false, Selecao::Mascara, false); }
void SaiFoco(QWidget *controle) { PintaTexto(controle, CorNormal); }

bool EhControle(const QWidget *w)
{
    const QString n = w->objectName();
    // Named widgets count as controls, except Qt's internal children whose names start with "qt_".
    return !n.isEmpty() && !n.startsWith(QLatin1String("qt_"));
}

QLabel *LinhaDica(QWidget *controle)
{
    return janelaDe(controle)->findChild<QLabel *>(QStringLiteral("lblComentário"));
}

void MostraDica(QWidget *controle, const QString &texto)
{
    if (QLabel *l = LinhaDica(controle))
        l->setText(texto);
}

int IndiceTabulacao(QWidget *controle)
{
    // A TabIndex property wins. Otherwise the count is of named, tab-focusable window descendants
    // met in the focus chain before the control: window, a, b, control gives 2.
    const QVariant dado = controle->property("TabIndex");
    if (dado.isValid())
        return dado.toInt();
    QWidget *janela = janelaDe(controle);
    int i = 0;
    for (QWidget *x = janela->nextInFocusChain(); x && x != janela && x != controle; x = x->nextInFocusChain())
        if (janela->isAncestorOf(x) && EhControle(x) && (x->focusPolicy() & Qt::TabFocus))
            ++i;
    return i;
}

void PintaTexto(QWidget *controle, const QColor &cor)
{
    QPalette p = controle->palette();
    // Disabled colours are left as they are.
    for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Text, cor);
        p.setColor(g, QPalette::WindowText, cor);
        p.setColor(g, QPalette::ButtonText, cor);
    }
    controle->setPalette(p);
}

void PintaRotuloNormal(QLabel *rotulo)
{
    const QPalette app = QApplication::palette(rotulo);
    QPalette p = rotulo->palette();
    // The label's text takes the application's ButtonText colour for that label.
    for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
        p.setColor(g, QPalette::WindowText, app.color(g, QPalette::ButtonText));
    rotulo->setPalette(p);
}

}   // namespace zq
