/*
 * The window side of the served and shipped order queries. declaraLeiaute registers the "Detalhado
 * por Produto" box and the two grouping options. leiaute turns the box into the per-product or
 * per-order layout number. preparaLeitura adds the login company to the snapshot before the
 * SELECTs run. The grid, its fill, and the report's suffix, margin and row lines all come from the
 * ordensAtendidas functions for the snapshot.
 */
#include "queries/JanelaOrdensAtendidas.h"

#include "core/db/Sessao.h"
#include "queries/FamiliaAtendimento.h"
#include "queries/OrdensAtendidas.h"

#include <QAbstractButton>

namespace zq {

using namespace familia;

void JanelaOrdensAtendidas::declaraLeiaute(QAbstractButton *detalhado, QAbstractButton *resumo0, QAbstractButton *resumo1)
{
    m_detalhado = detalhado;
    caixaMarcacao(detalhado);
    grupoOpcoes(Resumo, {resumo0, resumo1});
}

int JanelaOrdensAtendidas::leiaute() const
{
    // If declaraLeiaute was never called, m_detalhado is null and the layout falls back to per
    // order.
    return m_detalhado && m_detalhado->isChecked() ? ordensAtendidas::PorProduto : ordensAtendidas::PorOrdem;
}

void JanelaOrdensAtendidas::preparaLeitura(InstantaneoConsulta &i)
{
    i.textos.insert(familia::Empresa, sessao().EmpresaLogada);
}

void JanelaOrdensAtendidas::montaGrade(SaidaConsulta &saida, const InstantaneoConsulta &i)
{
    MontaGradeFamilia(saida, LeiauteOrdensAtendidas(i));
}

void JanelaOrdensAtendidas::preenche(SaidaConsulta &saida, dao::Recordset &rs, const InstantaneoConsulta &i)
{
    RegistrosDoRecordset registros(rs);
    PreencheFamilia(saida, registros, LeiauteOrdensAtendidas(i), cache());
}

QString JanelaOrdensAtendidas::sufixoTitulo(const InstantaneoConsulta &i) const { return SufixoOrdensAtendidas(i); }

int JanelaOrdensAtendidas::margemPagina(const InstantaneoConsulta &) const { return MargemOrdensAtendidas; }

std::vector<LinhaImpressa> JanelaOrdensAtendidas::linhasRelatorio(const LinhaGrade &linha, const InstantaneoConsulta &) const
{
    return LinhasRelatorioOrdensAtendidas(linha);
}

}   // namespace zq
