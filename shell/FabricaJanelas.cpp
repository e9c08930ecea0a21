#include "shell/FabricaJanelas.h"

#include "masterdata/frmTabZQItem.h"
#include "stock/frmMovZQLoc.h"

#include <QHash>

namespace zq {

namespace {
QHash<QString, FabricaJanela> &fabricas()
{
    static QHash<QString, FabricaJanela> f;
    return f;
}
QString chave(const QString &formulario) { return formulario.toLower(); }
}   // namespace

void registraJanela(const QString &formulario, FabricaJanela fabrica)
{
    if (fabrica)
        fabricas().insert(chave(formulario), std::move(fabrica));
    else
        fabricas().remove(chave(formulario));
}

FabricaJanela fabricaJanela(const QString &formulario) { return fabricas().value(chave(formulario)); }

void RegistraJanelasPrograma()
{
    // One line per window, as the windows are built:
    //   registraJanela(QStringLiteral("frmTabZQFun"), [] { return new frmTabZQFun; });
    registraJanela(QStringLiteral("frmTabZQItem"), [] { return new frmTabZQItem; });
    registraJanela(QStringLiteral("frmMovZQLoc"), [] { return new frmMovZQLoc; });
}

}   // namespace zq
