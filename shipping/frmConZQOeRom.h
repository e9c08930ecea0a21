#pragma once
// "Consulta Romaneio de Ordens de Expedição": the orders on load manifests of one unit, by
// depositor and carrier, on the query frame; printed as "ROMANEIO DE CARGA" (each depositor and
// carrier from a new page numbered 1, closed by the print folder's "ROMANEIT.TXT") and handed to
// the export window. "&Consultar" waits for the unit's check. It only reads
// (shipping/ConsultaRomaneio.h).

#include "core/forms/JanelaConsulta.h"
#include "shipping/ConsultaRomaneio.h"
#include "ui_frmConZQOeRom.h"

namespace zq {

class frmConZQOeRom : public JanelaConsulta
{
    Q_OBJECT

public:
    explicit frmConZQOeRom(QWidget *parent = nullptr);

    ::Ui::frmConZQOeRom ui;

    // The quiet check of the selection before a consult: padding, the unit, the manifest range,
    // the dates and the company ranges, each with its message. True when it may run.
    bool ConsisteCampos() { return ValidaSelecao(); }

protected:
    void preparaLeitura(InstantaneoConsulta &i) override;
    void montaGrade(SaidaConsulta &saida, const InstantaneoConsulta &i) override;
    void preenche(SaidaConsulta &saida, dao::Recordset &rs, const InstantaneoConsulta &i) override;

    QString tituloRelatorio(const InstantaneoConsulta &i) const override;
    std::vector<LinhaImpressa> cabecalhoRelatorio(const InstantaneoConsulta &i) const override;
    int linhasCabecalho(const InstantaneoConsulta &i) const override;
    bool checaImpressao(const InstantaneoConsulta &i) override;
    void iniciaRelatorio(const InstantaneoConsulta &i) override;
    bool imprimeLinha(Relatorio &rel, const LinhaGrade &linha, const InstantaneoConsulta &i) override;
    std::vector<LinhaImpressa> linhasFinais(const InstantaneoConsulta &i) const override;

private:
    bool checaUnidade();
    void unidadeMudou();
    static void imprimeLinhas(Relatorio &rel, const std::vector<LinhaImpressa> &linhas);

    // The report's group: the one whose pages are printing, and the depositor of the next.
    consultaRomaneio::GrupoRelatorio m_grupo;
    consultaRomaneio::GrupoRelatorio m_proximo;
    int m_grupos = 0;
};

}   // namespace zq
