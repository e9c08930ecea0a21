#pragma once
// "1.1.2-. Permissões a Funções": the function grants of the login company, user by user, on the
// register frame. The user field is checked first (an active user); the function code is the
// key looked up. The grid shows the grants of the user as the field holds it and is read again
// at every change of that text, except the change a user pick writes. From here the copy of
// grants is opened (frmTabZQPerCop).

#include "core/forms/JanelaCadastro.h"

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
    bool checaUsuario();
    void ligaTodas(bool ligadas);
    void abreListaUsuarios(const QString &titulo, const QString &sql);

    std::unique_ptr<Ui::frmTabZQPer> ui;
    bool m_semRecarga = false;   // the next change of the user text comes from a pick
    bool m_aposEscolha = false;  // a pick wrote the user text; its check reads the grid
    int m_recargas = 0;          // grid reloads so far
    bool m_copiaAberta = false;  // the copy of grants is open (or closing)
    bool m_existe = false;       // the last look-up found the grant
};

}   // namespace zq
