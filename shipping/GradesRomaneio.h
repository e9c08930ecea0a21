#pragma once
// The two grids of the manifest window and the printed lines of the lower one, declared once.
//
// Upper grid (the candidates): the order and its issue date, then the columns both grids share
// (2 to 15: invoice, client type, code and name, UF, city, district, quantity, volumes, gross
// weight, cubage, depositor type, code and name); hidden sort keys from 16 (the issue date, the
// four totals).
// Lower grid (the manifest): the manifest number and the order, the shared columns, the printed,
// confirmed and closed dates at 16 to 18; hidden sort keys from 19 (the four totals, the three
// dates). Each of its rows prints as the manifest's three lines and an empty one.

#include "core/forms/ColunasConsulta.h"
#include "core/forms/PreenchimentoAgrupado.h"

namespace zq::romaneio {

struct OrdemRomaneio;

inline constexpr int ColunasCandidatas = 21;
inline constexpr int ColunasRomaneio = 26;
// The cells the window reads back: the manifest number (lower grid), the order (upper and lower
// grid) and its depositor.
inline constexpr int ColunaRomaneio = 0;
inline constexpr int ColunaOrdemCandidata = 0;
inline constexpr int ColunaOrdemNoRomaneio = 1;
inline constexpr int ColunaTipoDepositante = 13;
inline constexpr int ColunaDepositante = 14;

// The kinds of rows (the grids carry no tag column; the report names the kind of its rows).
inline const QString LinhaCandidata = QStringLiteral("CA");
inline const QString LinhaNoRomaneio = QStringLiteral("RO");

const TabelaColunas &TabelaCandidatas();
const TabelaColunas &TabelaOrdensRomaneio();

// An order as the grids' cells read it.
RegistrosEmMemoria::Linha RegistroOrdem(const OrdemRomaneio &o);

}   // namespace zq::romaneio
