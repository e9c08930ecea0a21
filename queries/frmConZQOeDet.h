#pragma once
// "Consulta Ordens de Expedição detalhadas": one depositor's shipping orders line by line, by
// unit and carrier, with the weights and the quantities already packed into volumes, optionally
// restricted to the states ticked; printed as a landscape report from the grid and handed to the
// export window. It reads and never writes.

#include "core/forms/JanelaConsulta.h"
#include "ui_frmConZQOeDet.h"

namespace zq {

class frmConZQOeDet : public JanelaConsulta
{
    Q_OBJECT

public:
    explicit frmConZQOeDet(QWidget *parent = nullptr);

    ::Ui::frmConZQOeDet ui;

protected:
    void preparaLeitura(InstantaneoConsulta &i) override;
    void montaGrade(SaidaConsulta &saida, const InstantaneoConsulta &i) override;
    void preenche(SaidaConsulta &saida, dao::Recordset &rs, const InstantaneoConsulta &i) override;
    void limpaSelecao() override;

    QString tituloRelatorio(const InstantaneoConsulta &i) const override;
    QString sufixoTitulo(const InstantaneoConsulta &i) const override;
    int colunaSufixoTitulo(const InstantaneoConsulta &i) const override;
    std::vector<LinhaImpressa> cabecalhoRelatorio(const InstantaneoConsulta &i) const override;
    int linhasCabecalho(const InstantaneoConsulta &i) const override;
    int margemPagina(const InstantaneoConsulta &i) const override;
    std::vector<LinhaImpressa> linhasRelatorio(const LinhaGrade &linha, const InstantaneoConsulta &i) const override;

private:
    bool checaTipo();
    bool checaDepositante();
    void depositanteMudou();
};

}   // namespace zq
