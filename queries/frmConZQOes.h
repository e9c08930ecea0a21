#pragma once
// "Ordens de Expedição sem Atendimento": the open orders in no service, per order or per
// product, grouped by depositor or by carrier; printed as a landscape report from the grid and
// handed to the export window. It reads and never writes.

#include "core/forms/JanelaConsulta.h"
#include "ui_frmConZQOes.h"

namespace zq {

class frmConZQOes : public JanelaConsulta
{
    Q_OBJECT

public:
    explicit frmConZQOes(QWidget *parent = nullptr);

    ::Ui::frmConZQOes ui;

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
    void iniciaRelatorio(const InstantaneoConsulta &i) override;
    std::vector<LinhaImpressa> linhasRelatorio(const LinhaGrade &linha, const InstantaneoConsulta &i) const override;

private:
    // The sub-group the print under way printed last: it follows the rows as they print.
    mutable QString m_subgrupo;
};

}   // namespace zq
