#pragma once
// "Resumo de Operações": month by month, the shipping orders received and closed in a period, one
// row per depositor or carrier with its total and average; printed as a landscape report from the
// grid and handed to the export window. It reads and never writes.

#include "core/forms/JanelaConsulta.h"
#include "ui_frmConZQGer.h"

namespace zq {

class frmConZQGer : public JanelaConsulta
{
    Q_OBJECT

public:
    explicit frmConZQGer(QWidget *parent = nullptr);

    ::Ui::frmConZQGer ui;

protected:
    void preparaLeitura(InstantaneoConsulta &i) override;
    void montaGrade(SaidaConsulta &saida, const InstantaneoConsulta &i) override;
    void preenche(SaidaConsulta &saida, dao::Recordset &rs, const InstantaneoConsulta &i) override;
    void preencheSecao(SaidaConsulta &saida, dao::Recordset &rs, const InstantaneoConsulta &i, int secao) override;
    bool encontrou(const SaidaConsulta &saida, const InstantaneoConsulta &i) const override;

    QString tituloRelatorio(const InstantaneoConsulta &i) const override;
    std::vector<LinhaImpressa> cabecalhoRelatorio(const InstantaneoConsulta &i) const override;
    int linhasCabecalho(const InstantaneoConsulta &i) const override;
    bool imprimeLinha(Relatorio &rel, const LinhaGrade &linha, const InstantaneoConsulta &i) override;

private:
    // The window's check of the date pair: the calendar months it touches.
    bool checaPeriodo();

    bool m_encontrou = false;   // a section's total row was written by the running consult
};

}   // namespace zq
