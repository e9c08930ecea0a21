#pragma once
// The picking list ("SEPARAÇÃO DE MATERIAIS") of a confirmed service: its page header and lines
// on a report page, the readers of the plan it prints (VERATENDIMENTO and VERATENDIMENTODET as
// the confirmation left them) and the printed stamp that makes the service "A ENCERRAR". Plain
// code: the service window's step (picking/ImpressaoServico.h) drives it.
//
// Page (155 columns, landscape):
//   item line     code at 1, description at 18, U/M at 74, quantity "##,###,##0.000" right-aligned
//                 in 15 at 80, volumes "##,###,##0" right-aligned in 11 at 97; the first origin
//                 ends it: location at 110, quantity right-aligned in 15 at 122, lot at 139
//   origin line   every further origin of the item, the same three columns alone
//   total         an empty line, "TOTAL DE VOLUMES:" at 74 and the sum of the unrounded volumes
//                 at 97
// Shortage texts of the plan are not printed.

#include "core/db/Decimal.h"
#include "core/reports/Relatorio.h"
#include "picking/Atendimentos.h"
#include "picking/PlanoVerificacao.h"

#include <QString>
#include <functional>
#include <vector>

namespace zq {
class PostoEstoque;
class Relatorio;

namespace separacao {

inline const QString TituloListaSeparacao = QStringLiteral("SEPARAÇÃO DE MATERIAIS");
// The column titles, one fixed text of 155 characters.
inline const QString TitulosListaSeparacao = QStringLiteral(
    "PRODUTO                                                                  U/M QTDE. TRANSFERIDA      VOLUMES  "
    "LOCALIZAÇÃO QTDE.LOCALIZAÇÃO LOTE             ");
inline const QString TextoTotalVolumes = QStringLiteral("TOTAL DE VOLUMES:");
// The last line of a job cut short by the window's closing (the report's own text).
using zq::TextoRelatorioInterrompido;
inline const QString TextoImprimindo = QStringLiteral("Imprimindo...");

// The origins of one item of the plan, read when the item is printed.
using LeitorOrigens = std::function<std::vector<OrigemPlano>(const QString &item)>;

// The lines of one picking list on an open report. The report's header is this list's header
// (installed by the constructor); the line counter starts where the report left it (9999 on a
// new job, so the first header comes without a page feed).
class ListaSeparacao
{
public:
    ListaSeparacao(Relatorio &relatorio, CabecalhoPlano cabecalho);

    // The page header; returns 9, the lines it used.
    int ImprimeCabecalho();
    // One item: its line with the first origin, then a line per further origin, each after the
    // page check. The origins are read by 'origens' once the item's own columns are on the line.
    void imprimeItem(const ItemPlano &item, const LeitorOrigens &origens);
    // The item with the origins it carries.
    void imprimeItem(const ItemPlano &item);
    // The empty line and the volume total, after the page check for both.
    void imprimeTotal();

    const Decimal &totalVolumes() const { return m_totalVolumes; }

private:
    void imprimeOrigem(const OrigemPlano &origem);

    Relatorio &m_relatorio;
    CabecalhoPlano m_cabecalho;
    Decimal m_totalVolumes;
};

// The printed stamp: MATR_IMPRESSAO the station's user, DATA_IMPRESSAO the server clock, in a
// transaction of its own, on the service's header only while it is confirmed and not closed. True
// when the header was stamped; false when the service is not in that state any more (closed
// meanwhile, or gone), nothing written. Database errors are raised after the rollback.
bool CarimbaImpressao(const PostoEstoque &posto, const ChaveAtendimento &s);

}   // namespace separacao
}   // namespace zq
