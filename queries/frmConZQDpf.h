#pragma once
// "Produtos Faturados por Depositante": the ordered quantities per depositor, month of emission
// and product, or per order with a total per product; printed with every depositor on a page of
// its own and handed to the export window. It reads and never writes.

#include "core/forms/JanelaConsulta.h"
#include "ui_frmConZQDpf.h"

namespace zq {

class frmConZQDpf : public JanelaConsulta
{
    Q_OBJECT

public:
    explicit frmConZQDpf(QWidget *parent = nullptr);

    ::Ui::frmConZQDpf ui;

protected:
    int leiaute() const override;
    void preparaLeitura(InstantaneoConsulta &i) override;
    void montaGrade(SaidaConsulta &saida, const InstantaneoConsulta &i) override;
    void preenche(SaidaConsulta &saida, dao::Recordset &rs, const InstantaneoConsulta &i) override;

    QString tituloRelatorio(const InstantaneoConsulta &i) const override;
    std::vector<LinhaImpressa> cabecalhoRelatorio(const InstantaneoConsulta &i) const override;
    int linhasCabecalho(const InstantaneoConsulta &i) const override;
    int margemPagina(const InstantaneoConsulta &i) const override;
    int novaPaginaAntes(const LinhaGrade &linha, const InstantaneoConsulta &i) override;
    std::vector<LinhaImpressa> linhasRelatorio(const LinhaGrade &linha, const InstantaneoConsulta &i) const override;
};

}   // namespace zq
