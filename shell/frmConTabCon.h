#pragma once
// "Consulta Conexões Ativas": the rows of the connection register for a range of user codes and
// of application codes, with the number of connections and of distinct users; printed as a
// landscape report and handed to the export window. It reads and never writes.

#include "core/forms/JanelaConsulta.h"
#include "shell/ConsultaConexoes.h"

#include <memory>

namespace Ui {
class frmConTabCon;
}

namespace zq {

class frmConTabCon : public JanelaConsulta
{
    Q_OBJECT

public:
    explicit frmConTabCon(QWidget *parent = nullptr);
    ~frmConTabCon() override;

protected:
    void montaGrade(SaidaConsulta &saida, const InstantaneoConsulta &i) override;
    void preenche(SaidaConsulta &saida, dao::Recordset &rs, const InstantaneoConsulta &i) override;
    void concluiGrade(SaidaConsulta &saida, const InstantaneoConsulta &i) override;
    void limpaResultados() override;

    QString tituloRelatorio(const InstantaneoConsulta &i) const override;
    std::vector<LinhaImpressa> cabecalhoRelatorio(const InstantaneoConsulta &i) const override;
    int linhasCabecalho(const InstantaneoConsulta &i) const override;
    std::vector<LinhaImpressa> linhasRelatorio(const LinhaGrade &linha, const InstantaneoConsulta &i) const override;

private:
    std::unique_ptr<::Ui::frmConTabCon> ui;
    ContadoresConexao m_contadores;
};

}   // namespace zq
