#pragma once
// The item's stock card for the current year, as the manual entry and exit shows it in its grid
// `grdconsulta`: the balance carried from the earlier years ("Saldo Inicial") and every journal
// row of the year, by date and time, with the running balance.
//
// Nine columns: document, number, location, lot, date, time, user, quantity (negative for exits)
// and balance; quantities as "##,###,##0.000". The year is the server clock's. An item without
// rows in the year shows one empty row. A grid that runs out of room says so and keeps the rows
// loaded.

#include "core/db/Decimal.h"

#include <QString>

class QLabel;
class QWidget;

namespace zq::estoque {

namespace ficha {
enum : int {
    Documento = 0,
    Numero = 1,
    Localizacao = 2,
    Lote = 3,
    Data = 4,
    Hora = 5,
    Matricula = 6,
    Quantidade = 7,
    Saldo = 8,
};
}   // namespace ficha
inline constexpr int ColunasFicha = 9;

// The sum of the item's journal rows up to the end of the year before 'ano' (every location and
// lot), as SALDO.
QString LeituraSaldoInicialFicha(const QString &unidade, const QString &item, int ano);
// The item's journal rows from the first day of 'ano' on, by date and time.
QString LeituraFichaAno(const QString &unidade, const QString &item, int ano);

// Fills the grid `grdconsulta` of the window with the item's card and the label with the opening
// balance. False when an unexpected error ended the program (the standard error box was shown).
bool CarregaFichaEstoque(QWidget &janela, QLabel *saldoInicial, const QString &unidade, const QString &item);

}   // namespace zq::estoque
