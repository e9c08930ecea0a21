#pragma once
// What "Ordens de Expedição Atendidas" and "Ordens de Expedição Expedidas" share on the query
// frame: the layout chosen by "Detalhado por Produto", the grid and its fill on the service
// family, the report's suffix, margin and row lines. Each window adds its band, its SELECT and its
// report header.

#include "core/forms/JanelaConsulta.h"

class QAbstractButton;

namespace zq {

class JanelaOrdensAtendidas : public JanelaConsulta
{
    Q_OBJECT

protected:
    explicit JanelaOrdensAtendidas(QWidget *parent = nullptr) : JanelaConsulta(parent) {}

    // Declares "Detalhado por Produto" and the grouping options after the window's band.
    void declaraLeiaute(QAbstractButton *detalhado, QAbstractButton *resumo0, QAbstractButton *resumo1);

    int leiaute() const override;
    void preparaLeitura(InstantaneoConsulta &i) override;
    void montaGrade(SaidaConsulta &saida, const InstantaneoConsulta &i) override;
    void preenche(SaidaConsulta &saida, dao::Recordset &rs, const InstantaneoConsulta &i) override;
    QString sufixoTitulo(const InstantaneoConsulta &i) const override;
    int margemPagina(const InstantaneoConsulta &i) const override;
    std::vector<LinhaImpressa> linhasRelatorio(const LinhaGrade &linha, const InstantaneoConsulta &i) const override;

private:
    QAbstractButton *m_detalhado = nullptr;
};

}   // namespace zq
