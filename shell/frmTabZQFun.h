#pragma once
// "1.1.1-. Funções": the function catalogue kept by hand, on the register frame. The grid shows
// the whole catalogue in code order (the menu tree), the group entries underlined; it is read
// again whenever the focus enters the code.

#include "core/forms/JanelaCadastro.h"

#include <memory>

namespace Ui {
class frmTabZQFun;
}

namespace zq {

class frmTabZQFun : public JanelaCadastro
{
    Q_OBJECT

public:
    explicit frmTabZQFun(QWidget *parent = nullptr);
    ~frmTabZQFun() override;

    Ui::frmTabZQFun &tela() const { return *ui; }

protected:
    bool preparaChave(ModoValidacao modo) override;
    QString leituraChave() const override;
    void mostraRegistro(const dao::Recordset &registro) override;
    void chaveConferida(bool existe, ModoValidacao modo) override;
    void aoEntrarChave(QWidget *campo) override;
    void limpaCampos() override;
    QString chaveNavegacao() override;
    QString leituraVizinho(Sentido sentido, const QString &chave, bool inclusivo) const override;
    Limite limite(Sentido sentido) const override;
    bool consisteRegistro(Operacao op) override;
    QStringList comandos(Operacao op) override;
    QStringList guardasExclusao() const override;
    QString textoExclusaoRecusada() const override;
    QString textoExcluirAssociados() const override;

private:
    void preencheGrade();
    void abreListaFuncoes();

    std::unique_ptr<Ui::frmTabZQFun> ui;
    bool m_existe = false;   // the last key check found the code
};

}   // namespace zq
