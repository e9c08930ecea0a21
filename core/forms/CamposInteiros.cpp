#include "core/forms/CamposInteiros.h"

#include "platform/DaoSuplementares.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QValidator>

namespace zq {

namespace {

// What of a refused edit is kept: the field, given back as it was before the edit, gets the part
// of the edit that fits in whole characters ('alvo' is the field as the edit left it, its halves
// left out) as an edit of its own, so that Ctrl+Z undoes it alone. An edit of one character that
// did not fit keeps nothing: the field stays as it was. 'antesDaEdicao' is the text the field
// held before the edit: a field changed since (by the program, by a later edit) is left alone.
void repoeInteiro(QLineEdit &campo, const QString &antesDaEdicao, const QString &alvo)
{
    const QString atual = campo.text();
    // A field a transaction of Qt's (an input method's) left holding a half: what stays of it.
    if (const QString inteiro = dao::loneHalvesDropped(atual); inteiro.size() != atual.size()) {
        campo.setText(inteiro);
        return;
    }
    if (atual != antesDaEdicao || atual == alvo)
        return;
    // The edit replaced the selection, or went in at the caret.
    const int inicio = campo.hasSelectedText() ? campo.selectionStart() : campo.cursorPosition();
    const int fim = campo.hasSelectedText() ? campo.selectionEnd() : inicio;
    const QStringView antes = QStringView(atual).left(inicio);
    const QStringView depois = QStringView(atual).mid(fim);
    if (alvo.size() <= antes.size() + depois.size() || !alvo.startsWith(antes) || !alvo.endsWith(depois))
        return;   // nothing of it fits, or the field changed meanwhile
    campo.insert(alvo.mid(antes.size(), alvo.size() - antes.size() - depois.size()));
}

class SemMetades : public QValidator
{
public:
    explicit SemMetades(QLineEdit *campo) : QValidator(campo), m_campo(campo), m_aceito(campo->text()) {}

    State validate(QString &texto, int &cursor) const override
    {
        int c = cursor;
        const QString inteiro = dao::loneHalvesDropped(texto, &c);
        if (inteiro.size() == texto.size()) {
            m_aceito = texto;   // every change of the text passes here
            return Acceptable;
        }
        // A text the program sets (Qt dropped the field's undo history for it already): what stays
        // of it once its halves are left out, in place.
        if (!m_campo->isUndoAvailable()) {
            texto = inteiro;
            cursor = c;
            m_aceito = inteiro;
            return Acceptable;
        }
        // An edit (typed, pasted, dropped): refused, so that Qt gives the field back as it was, its
        // text, selection, caret and undo history; then what of it fits whole goes in on its own.
        QPointer<QLineEdit> campo = m_campo;
        QMetaObject::invokeMethod(
            m_campo, [campo, antes = m_aceito, inteiro] {
                if (campo)
                    repoeInteiro(*campo, antes, inteiro);
            },
            Qt::QueuedConnection);
        return Invalid;
    }

private:
    QLineEdit *m_campo;
    mutable QString m_aceito;   // the field's text as last accepted: what a refused edit gives back
};

class FiltroCampos : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // At its first show (a line edit polished as it was made, under a visible parent, is no
        // line edit yet then) and at every later one, which costs a look at its validator.
        if (e->type() != QEvent::Polish && e->type() != QEvent::Show)
            return false;
        auto *campo = qobject_cast<QLineEdit *>(o);
        if (!campo || campo->validator() || !campo->inputMask().isEmpty())
            return false;
        campo->setValidator(new SemMetades(campo));
        // A text the program wrote before the field was shown passes the rule too (setText of the
        // same text would not ask the validator).
        if (const QString inteiro = dao::loneHalvesDropped(campo->text()); inteiro.size() != campo->text().size())
            campo->setText(inteiro);
        return false;
    }
};

}   // namespace

void InstalaCamposInteiros()
{
    static QPointer<QObject> instalado;   // goes with its application object
    QCoreApplication *app = QCoreApplication::instance();
    if (app && !instalado) {
        instalado = new FiltroCampos(app);
        app->installEventFilter(instalado);
    }
}

}   // namespace zq
