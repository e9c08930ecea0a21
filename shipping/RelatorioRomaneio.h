#pragma once
// The printed load manifest ("ROMANEIO DE CARGA"): its page header and the four lines of each
// order, from the texts the manifest window shows (its fields, the lower grid's cells as the grid
// shows them and the total labels). Nothing is read from the database here.
//
// Page (155 columns, landscape):
//   selection   "UNIDADE: " at 1, "TRANSPORTADORA: " code and name at 21, "ROMANEIO: " at 100
//   titles      three lines of 155 characters (TitulosRomaneio)
//   order       invoice at 1, order at 12, client type "-" code at 23, client name at 31,
//               quantity and volumes right-aligned in 13 ending at 105 and 119, gross weight and
//               cubage right-aligned in 17 ending at 137 and 155; UF at 31, city at 34, district
//               at 65; depositor type "-" code at 23 and name at 31; an empty line
//   totals      an empty line, "TOTAL GERAL:" at 76, volumes in 13 at 107, weight in 17 at 121,
//               cubage in 17 at 139

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace zq {
class Relatorio;

namespace romaneio {

inline const QString TituloRomaneio = QStringLiteral("ROMANEIO DE CARGA");
inline const QString TextoTotalGeral = QStringLiteral("TOTAL GERAL:");
inline const QString TextoImprimindoRomaneio = QStringLiteral("Imprimindo...");
// The three column-title lines, each 155 characters.
QStringList TitulosRomaneio();

// What the report prints, as the window shows it.
struct ImpressaoRomaneio {
    QString legendaMenu;   // the caption of the menu entry (the header's prefix)
    QString unidade, transportadora, nomeTransportadora, numero;
    // The lower grid's rows from 1 on: every cell's text (columns as the window's grid).
    std::vector<QStringList> ordens;
    QString totalVolumes, totalPeso, totalCubagem;
};

// The page header at the current page: the frame's top, the selection line, the titles and the
// second rule. Returns 11, the value the page breaks count with.
int ImprimeCabecalho(Relatorio &r, const ImpressaoRomaneio &dados);
// The four lines of one order.
void ImprimeOrdem(Relatorio &r, const QStringList &celulas);
// The report on an open job: the header as the report's page header, a block per order (a page
// break before a block that would not fit, so none is split), then the totals. 'aposOrdem' runs
// after each block with its index (a test stops the job there).
void ImprimeRomaneio(Relatorio &r, const ImpressaoRomaneio &dados, const std::function<void(size_t)> &aposOrdem = {});

}   // namespace romaneio
}   // namespace zq
