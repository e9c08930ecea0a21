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

// What the window consults and shows: the SELECT of the snapshot's layout (one row per product or
// per order, "Detalhado por Produto") and grouping (by carrier or by depositor), for its server
// kind; the grid: its title row, then the records, already ordered by group key, as a bold group
// row at each change of the group key (tag familia::tag::Grupo1) followed by the detail rows (tags
// familia::tag::Ordem or Produto); the report (its suffix at column 37).
class ConsultaOrdensSemAtendimento : public familia::DefinicaoFamilia
{
public:
    QString principal(const InstantaneoConsulta &i) const override;
    int leiaute(const InstantaneoConsulta &i) const override;
    const familia::LeiauteFamilia &leiauteFamilia(const InstantaneoConsulta &i) const override;
    void preenche(SaidaConsulta &saida, dao::Recordset &rs, const InstantaneoConsulta &i, CacheConsulta &cache) const override;

    QString tituloRelatorio(const InstantaneoConsulta &) const override
    {
        return QStringLiteral("ORDENS DE EXPEDIÇÃO SEM ATENDIMENTO");
    }
    QString sufixoTitulo(const InstantaneoConsulta &i) const override;
    int colunaSufixoTitulo(const InstantaneoConsulta &) const override { return 37; }
    std::vector<LinhaImpressa> cabecalhoRelatorio(const InstantaneoConsulta &i) const override;
    int linhasCabecalho(const InstantaneoConsulta &) const override { return 12; }
    int margemPagina(const InstantaneoConsulta &) const override { return 3; }
    void iniciaRelatorio(const InstantaneoConsulta &i) override;
    // The rows taken in their order: a group row prints its line and empties the sub-group; a
    // detail row prints a sub-group line (unit, detail key and name) when its unit and detail key
    // differ from the last one printed, then its own line.
    std::vector<LinhaImpressa> linhasRelatorio(const LinhaGrade &linha, const InstantaneoConsulta &i) const override;

private:
    // The sub-group the print under way printed last: it follows the rows as they print.
    mutable QString m_subgrupo;
};

// The records of the snapshot's layout into the grid. Returns the count of records.
int PreencheSemAtendimento(SaidaConsulta &saida, FonteRegistros &registros, const InstantaneoConsulta &i, CacheConsulta &cache);

}   // namespace zq
