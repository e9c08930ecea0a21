#include "core/forms/CamposInteiros.h"

#include "platform/DaoSuplementares.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QValidator>

namespace zq {

namespace {

class SemMetades : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &texto, int &cursor) const override
    {
        if (!dao::holdsSurrogates(texto))
            return Acceptable;
        QString inteiro;
        inteiro.reserve(texto.size());
        int novoCursor = cursor;
        const qsizetype n = texto.size();
        for (qsizetype i = 0; i < n; ++i) {
            const QChar c = texto.at(i);
            if (c.isHighSurrogate() && i + 1 < n && texto.at(i + 1).isLowSurrogate()) {
                inteiro += c;
                inteiro += texto.at(++i);
            } else if (c.isSurrogate()) {
                if (i < cursor)
                    --novoCursor;
            } else {
                inteiro += c;
            }
        }
        texto = inteiro;
        cursor = novoCursor;
        return Acceptable;
    }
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
        QValidator *regra = ValidadorCaracteresInteiros(campo);
        campo->setValidator(regra);
        // A text the program wrote before the field was shown passes the rule too (setText of the
        // same text would not ask the validator).
        if (QString texto = campo->text(); dao::holdsSurrogates(texto)) {
            int cursor = campo->cursorPosition();
            regra->validate(texto, cursor);
            campo->setText(texto);
        }
        return false;
    }
};

}   // namespace

QValidator *ValidadorCaracteresInteiros(QLineEdit *campo) { return new SemMetades(campo); }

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
