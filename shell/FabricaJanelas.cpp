/*
 * Keeps a program-wide map from a window's form name to a function that creates that window, so
 * windows can be opened by name. The key is the lowercased name, so lookups ignore case, while
 * formulariosRegistrados returns names spelled as they were registered. RegistraJanelasPrograma
 * fills the map with the program's windows. fabricaJanela gives an empty factory for an unknown
 * name, and registering an empty factory removes the name.
 */
#include "shell/FabricaJanelas.h"

#include "masterdata/frmTabZQCep.h"
#include "masterdata/frmTabZQDtc.h"
#include "masterdata/frmTabZQItem.h"
#include "picking/frmMovZQImp.h"
#include "picking/frmMovZQSep.h"
#include "shipping/frmMovZQBxa.h"
#include "shipping/frmConZQOeRom.h"
#include "shipping/frmConZQOeVol.h"
#include "queries/frmConZQOeDet.h"
#include "queries/frmConZQOea.h"
#include "queries/frmConZQOeb.h"
#include "queries/frmConZQGer.h"
#include "queries/frmConZQOes.h"
#include "queries/frmConZQDpf.h"
#include "queries/frmConZQOex.h"
#include "queries/frmConZQOtp.h"
#include "shipping/frmMovZQOeVol.h"
#include "shipping/frmMovZQRom.h"
#include "shell/frmConTabCon.h"
#include "shell/frmGridConFun.h"
#include "shell/frmSobre.h"
#include "shell/frmTabAmb.h"
#include "shell/frmTabZQFun.h"
#include "shell/frmTabZQConPer.h"
#include "shell/frmTabZQImp.h"
#include "shell/frmTabZQPer.h"
#include "shell/frmTabZQPerEmp.h"
#include "stock/frmConZQEst.h"
#include "stock/frmMovZQLoc.h"
#include "stock/frmMovZQLoi.h"
#include "stock/frmMovZQTrn.h"
#include "stock/frmTabZQLoc.h"

#include <QHash>

namespace zq {

namespace {
// Keeps the name as given beside the factory, because the map key is lowercased.
struct RegistroFabrica {
    QString formulario;   // as registered
    FabricaJanela fabrica;
};
// The map is a function-local static built on the first call, so registration can happen from any
// point without depending on the order of static initialisation.
QHash<QString, RegistroFabrica> &fabricas()
{
    static QHash<QString, RegistroFabrica> f;
    return f;
}
// For example, "frmTabZQFun" and "FRMTABZQFUN" share the key "frmtabzqfun".
QString chaveFormulario(const QString &formulario) { return formulario.toLower(); }
}   // namespace

void registraJanela(const QString &formulario, FabricaJanela fabrica)
{
    // Registering a name again replaces the earlier factory and its stored spelling.
    if (fabrica)
        fabricas().insert(chaveFormulario(formulario), RegistroFabrica{formulario, std::move(fabrica)});
    else
        fabricas().remove(chaveFormulario(formulario));
}

// QHash::value returns a default RegistroFabrica for a missing key, so callers get an empty
// factory and must test it before calling it.
FabricaJanela fabricaJanela(const QString &formulario) { return fabricas().value(chaveFormulario(formulario)).fabrica; }

QStringList formulariosRegistrados()
{
    QStringList out;
    // std::as_const keeps the loop from detaching the hash. The order follows QHash iteration, not
    // the order of registration.
    for (const RegistroFabrica &r : std::as_const(fabricas()))
        out << r.formulario;
    return out;
}

// Each lambda returns a newly allocated window to whoever calls the factory. Calling this again
// re-inserts the same names with equivalent factories.
void RegistraJanelasPrograma()
{
    // One line per window, as the windows are built.
    registraJanela(QStringLiteral("frmSobre"), [] { return new frmSobre; });
    registraJanela(QStringLiteral("frmTabZQFun"), [] { return new frmTabZQFun; });
    registraJanela(QStringLiteral("frmTabZQPer"), [] { return new frmTabZQPer; });
    registraJanela(QStringLiteral("frmTabZQPerEmp"), [] { return new frmTabZQPerEmp; });
    registraJanela(QStringLiteral("frmTabZQImp"), [] { return new frmTabZQImp; });
    registraJanela(QStringLiteral("frmTabAmb"), [] { return new frmTabAmb; });
    // One line per window, as the windows are built:
    registraJanela(QStringLiteral("frmTabZQLoc"), [] { return new frmTabZQLoc; });
    registraJanela(QStringLiteral("frmTabZQItem"), [] { return new frmTabZQItem; });
    registraJanela(QStringLiteral("frmConTabCon"), [] { return new frmConTabCon; });
    registraJanela(QStringLiteral("frmTabZQCep"), [] { return new frmTabZQCep; });
    registraJanela(QStringLiteral("frmMovZQLoc"), [] { return new frmMovZQLoc; });
    registraJanela(QStringLiteral("frmMovZQLoi"), [] { return new frmMovZQLoi; });
    registraJanela(QStringLiteral("frmTabZQConPer"), [] { return new frmTabZQConPer; });
    registraJanela(QStringLiteral("frmGridConFun"), [] { return new frmGridConFun; });
    registraJanela(QStringLiteral("frmTabZQDtc"), [] { return new frmTabZQDtc; });
    registraJanela(QStringLiteral("frmMovZQTrn"), [] { return new frmMovZQTrn; });
    registraJanela(QStringLiteral("frmConZQEst"), [] { return new frmConZQEst; });
    registraJanela(QStringLiteral("frmMovZQSep"), [] { return new frmMovZQSep; });
    registraJanela(QStringLiteral("frmMovZQImp"), [] { return new frmMovZQImp; });
    registraJanela(QStringLiteral("frmMovZQOeVol"), [] { return new frmMovZQOeVol; });
    registraJanela(QStringLiteral("frmMovZQBxa"), [] { return new frmMovZQBxa; });
    registraJanela(QStringLiteral("frmConZQOeVol"), [] { return new frmConZQOeVol; });
    registraJanela(QStringLiteral("frmMovZQRom"), [] { return new frmMovZQRom; });
    registraJanela(QStringLiteral("frmConZQOex"), [] { return new frmConZQOex; });
    registraJanela(QStringLiteral("frmConZQOeDet"), [] { return new frmConZQOeDet; });
    registraJanela(QStringLiteral("frmConZQOea"), [] { return new frmConZQOea; });
    registraJanela(QStringLiteral("frmConZQOeb"), [] { return new frmConZQOeb; });
    registraJanela(QStringLiteral("frmConZQGer"), [] { return new frmConZQGer; });
    registraJanela(QStringLiteral("frmConZQOes"), [] { return new frmConZQOes; });
    registraJanela(QStringLiteral("frmConZQOtp"), [] { return new frmConZQOtp; });
    registraJanela(QStringLiteral("frmConZQDpf"), [] { return new frmConZQDpf; });
    registraJanela(QStringLiteral("frmConZQOeRom"), [] { return new frmConZQOeRom; });
}

}   // namespace zq
