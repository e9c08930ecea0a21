#pragma once
// "1.1.3-. Permissões a Empresas": the companies each user may log into (PERMISSAOZ), one pair
// of user and company at a time, on the register frame. The user field is checked first (an
// active user); the company code is the key looked up. The grid shows the user's companies and
// is read again at every change of the user text, except the change a user pick writes.

#include "core/forms/JanelaCadastro.h"
#include "shell/ChecagemUsuario.h"

#include <memory>

namespace Ui {
class frmTabZQPerEmp;
}

namespace zq {

class frmTabZQPerEmp : public JanelaCadastro
{
    Q_OBJECT

public:
    explicit frmTabZQPerEmp(QWidget *parent = nullptr);
    ~frmTabZQPerEmp() override;

    Ui::frmTabZQPerEmp &tela() const { return *ui; }

signals:
    // The grid was read again (once per reload).
    void gradePreenchida();

protected:
    bool preparaChave(ModoValidacao modo) override;
    QString leituraChave() const override;
    void mostraRegistro(const dao::Recordset &registro) override;
    void chaveConferida(bool existe, ModoValidacao modo) override;
    void aoEntrarChave(QWidget *campo) override;
    void limpaCampos() override;
    bool consisteRegistro(Operacao op) override;
    QStringList comandos(Operacao op) override;
    QString textoExcluirAssociados() const override;
    void conclui(Operacao op, const ResultadoGravacao &resultado) override;

private:
    void preencheGrade();

    std::unique_ptr<Ui::frmTabZQPerEmp> ui;
    std::unique_ptr<CampoUsuario> m_usuario;   // the user field and its grid reloads
    bool m_existe = false;       // the last look-up found the pair
};

}   // namespace zq
