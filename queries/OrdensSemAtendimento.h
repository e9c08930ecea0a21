#pragma once
// "Ordens de Expedição sem Atendimento": the open orders of the company that belong to no
// service, one row per order or, "Detalhado por Produto", one row per product, grouped by
// depositor or by carrier under one bold group row. Its SELECT, its grid on the grouped fill and
// its report lines. Plain functions, called by frmConZQOes, the tests and the benchmark without
// the window.

#include "core/forms/JanelaConsulta.h"
#include "core/forms/PreenchimentoAgrupado.h"
#include "queries/FamiliaAtendimento.h"

#include <QString>
#include <vector>

namespace zq {

class CacheConsulta;

// The SELECT of the snapshot's layout and grouping, for its server kind.
class ConsultaOrdensSemAtendimento : public ConsultaSql
{
public:
    QString principal(const InstantaneoConsulta &i) const override;
};

// The grid of a layout (one row per product or per order) and a grouping (by carrier or by
// depositor): its title row, then the records, already ordered by group key, as a bold group row
// at each change of the group key (tag familia::tag::Grupo1) followed by the detail rows (tags
// familia::tag::Ordem or Produto). Returns the count of records.
void MontaGradeSemAtendimento(SaidaConsulta &saida, bool porProduto, bool porTransportadora);
int PreencheSemAtendimento(SaidaConsulta &saida, FonteRegistros &registros, bool porProduto, bool porTransportadora,
                           CacheConsulta &cache);

// The report: title, its suffix at column 37, the header's lines between the title and the
// closing rule, the value the line counter continues from, the page-break margin.
inline const QString TituloSemAtendimento = QStringLiteral("ORDENS DE EXPEDIÇÃO SEM ATENDIMENTO");
inline constexpr int ColunaSufixoSemAtendimento = 37;
inline constexpr int LinhasCabecalhoSemAtendimento = 12;
inline constexpr int MargemSemAtendimento = 3;
QString SufixoSemAtendimento(const InstantaneoConsulta &i);
std::vector<LinhaImpressa> CabecalhoSemAtendimento(const InstantaneoConsulta &i);

// The lines of a grid row, the rows taken in their order: a group row prints its line and empties
// the sub-group; a detail row prints a sub-group line (unit, detail key and name) when its unit
// and detail key differ from `subgrupo`, the last one printed, then its own line. A print starts
// with `subgrupo` empty.
std::vector<LinhaImpressa> LinhasRelatorioSemAtendimento(const LinhaGrade &linha, const InstantaneoConsulta &i,
                                                         QString &subgrupo);

}   // namespace zq
