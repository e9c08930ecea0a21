#pragma once
// "Copiar Autorizações": copies the grants of the user shown in the grant register (the source)
// to the active users whose codes lie in a range, adding what a target lacks or replacing all
// of its grants. Opened by the grant register, which stays disabled until this window closes.

#include "core/forms/Janela.h"

#include <memory>

namespace Ui {
class frmTabZQPerCop;
}

namespace zq {

class frmTabZQPerCop : public JanelaFilha
{
    Q_OBJECT

public:
    frmTabZQPerCop(const QString &origem, const QString &nome, QWidget *parent = nullptr);
    ~frmTabZQPerCop() override;

    Ui::frmTabZQPerCop &tela() const { return *ui; }

    // "&Incluir" (the copy) and "&Limpar".
    void copia();
    void limpa();

private:
    bool validaIntervalo();
    void abreListaUsuarios();

    std::unique_ptr<Ui::frmTabZQPerCop> ui;
};

}   // namespace zq
