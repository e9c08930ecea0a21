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
    void concluiGrade(SaidaConsulta &saida, const InstantaneoConsulta &i) override;
    void limpaResultados() override;

private:
    std::unique_ptr<::Ui::frmConTabCon> ui;
    const ConsultaConexoes *m_consulta = nullptr;   // the window's definition, with its counters
};

}   // namespace zq
