#pragma once
// "Transferências para Expedição por Produto": what the confirmed, open services moved into the
// shipping area, per product, unit and transfer day, with the origin locations and batches; by
// product or by day. Printed as a landscape report from the grid and handed to the export
// window. It reads and never writes.

#include "core/forms/JanelaConsulta.h"
#include "ui_frmConZQOtp.h"

namespace zq {

class frmConZQOtp : public JanelaConsulta
{
    Q_OBJECT

public:
    explicit frmConZQOtp(QWidget *parent = nullptr);

    ::Ui::frmConZQOtp ui;

protected:
    void preparaLeitura(InstantaneoConsulta &i) override;
    void montaGrade(SaidaConsulta &saida, const InstantaneoConsulta &i) override;
    void preenche(SaidaConsulta &saida, dao::Recordset &rs, const InstantaneoConsulta &i) override;

    QString tituloRelatorio(const InstantaneoConsulta &i) const override;
    std::vector<LinhaImpressa> cabecalhoRelatorio(const InstantaneoConsulta &i) const override;
    int linhasCabecalho(const InstantaneoConsulta &i) const override;
    std::vector<LinhaImpressa> linhasRelatorio(const LinhaGrade &linha, const InstantaneoConsulta &i) const override;
};

}   // namespace zq
