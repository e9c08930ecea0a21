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

    // Every lone half left out, the caret kept among what stays; always acceptable.
    State validate(QString &texto, int &cursor) const override
    {
        texto = dao::loneHalvesDropped(texto, &cursor);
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
