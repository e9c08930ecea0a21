#pragma once
// "1.1.2-. Permissões a Funções": the function grants of the login company, user by user, on the
// register frame. The user field is checked first (an active user); the function code is the
// key looked up. The grid shows the grants of the user as the field holds it and is read again
// at every change of that text, except the change a user pick writes. From here the copy of
// grants is opened (frmTabZQPerCop).

#include "core/forms/JanelaCadastro.h"
#include "shell/ChecagemUsuario.h"

#include <memory>

namespace Ui {
class frmTabZQPer;
}

namespace zq {

class frmTabZQPer : public JanelaCadastro
{
    Q_OBJECT

public:
    explicit frmTabZQPer(QWidget *parent = nullptr);
    ~frmTabZQPer() override;

    Ui::frmTabZQPer &tela() const { return *ui; }

    // "&Excluir Todas" and "&Copiar Autorizações".
    void excluiTodas();
    void copia();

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
    ResultadoGravacao grava(Operacao op) override;
    void conclui(Operacao op, const ResultadoGravacao &resultado) override;

private:
    void preencheGrade();
    void ligaTodas(bool ligadas);

    std::unique_ptr<Ui::frmTabZQPer> ui;
    std::unique_ptr<CampoUsuario> m_usuario;   // the user field and its grid reloads
    bool m_copiaAberta = false;  // the copy of grants is open (or closing)
    bool m_existe = false;       // the last look-up found the grant
};

}   // namespace zq
