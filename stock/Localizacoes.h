#pragma once
// The owner of a storage location as the location and stock windows select it: the owner text
// of GRLALOCA.ALOCA_DESC_STATUS and the join of a location to its depositor in SUPAEMPR.

#include <QString>

namespace zq {

// Codes of a location.
namespace local {
inline const QString UsoGenerico = QStringLiteral("S");
inline const QString UsoExpedicao = QStringLiteral("E");
inline const QString UsoProducao = QStringLiteral("P");
inline const QString Ativa = QStringLiteral("A");
inline const QString Inativa = QStringLiteral("D");
}   // namespace local

// The owner text of a depositor: "D" and the 5-digit code, blank-padded to 20
// (depositor 12 gives "D00012" and 14 blanks).
QString TextoDonoLocal(const QString &depositante);

// The join condition of GRLALOCA to the owner's SUPAEMPR row, for the server kind:
// "SUBSTR(ALOCA_DESC_STATUS,1,1) = AEMPR_TIPO AND SUBSTR(ALOCA_DESC_STATUS,2,5) = AEMPR_CODIGO"
// (SUBSTRING on SQLSERVER and SYBASESRV). 'prefixoLocal' and 'prefixoEmpresa' qualify the
// columns ("L." ...) when the statement needs it.
QString JuncaoDonoLocalSQL(const QString &servidor, const QString &prefixoLocal = {}, const QString &prefixoEmpresa = {});
QString JuncaoDonoLocalSQL();

}   // namespace zq
