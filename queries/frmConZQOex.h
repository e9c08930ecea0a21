#pragma once
// "Ordens de Expedição em Expedição": the services confirmed and not closed, with their open
// orders and products, by depositor and carrier, at the detail level chosen; printed as a
// landscape report from the grid and handed to the export window. It reads and never writes.

#include "core/forms/JanelaConsulta.h"
#include "ui_frmConZQOex.h"

namespace zq {

class frmConZQOex : public JanelaConsulta
{
    Q_OBJECT

public:
    explicit frmConZQOex(QWidget *parent = nullptr);

    ::Ui::frmConZQOex ui;

protected:
    int leiaute() const override;
    void preparaLeitura(InstantaneoConsulta &i) override;
    void montaGrade(SaidaConsulta &saida, const InstantaneoConsulta &i) override;
    void preenche(SaidaConsulta &saida, dao::Recordset &rs, const InstantaneoConsulta &i) override;

    QString tituloRelatorio(const InstantaneoConsulta &i) const override;
    QString sufixoTitulo(const InstantaneoConsulta &i) const override;
    int colunaSufixoTitulo(const InstantaneoConsulta &i) const override;
    std::vector<LinhaImpressa> cabecalhoRelatorio(const InstantaneoConsulta &i) const override;
    int linhasCabecalho(const InstantaneoConsulta &i) const override;
    int margemPagina(const InstantaneoConsulta &i) const override;
    std::vector<LinhaImpressa> linhasRelatorio(const LinhaGrade &linha, const InstantaneoConsulta &i) const override;
};

}   // namespace zq
