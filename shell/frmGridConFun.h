#pragma once
// "Consulta Funções": menu entries of the program found by a piece of their description in the
// function catalogue, indented by menu level (only the granted ones for a user restricted by
// grants); a double click on a menu group pops that group of the main window up at the mouse.
// Printed as a landscape report. It reads and never writes.

#include "core/forms/JanelaConsulta.h"
#include "shell/ConsultaFuncoes.h"

#include <memory>

namespace Ui {
class frmGridConFun;
}

namespace zq {

inline const QString TextoSelecioneOpcaoMenu = QStringLiteral("Selecione uma opção de menu (opção sublinhada)");
inline const QString TextoSemPermissaoOpcao = QStringLiteral("Não tem permissão para a opção selecionada");
inline const QString TextoOpcaoDeOutroModulo = QStringLiteral("Opção selecionada pertence ao módulo: ");

class frmGridConFun : public JanelaConsulta
{
    Q_OBJECT

public:
    explicit frmGridConFun(QWidget *parent = nullptr);
    ~frmGridConFun() override;

    // The double click on a data row: the pop-up of the row's menu group.
    void abreMenuDaLinha(int linha);

protected:
    void ativada() override;

private:
    std::unique_ptr<::Ui::frmGridConFun> ui;
    TabelasFuncoes m_tabelas;
};

}   // namespace zq
