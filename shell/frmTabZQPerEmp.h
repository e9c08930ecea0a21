#pragma once
// "1.1.3-. Permissões a Empresas": the companies each user may log into (PERMISSAOZ), one pair
// of user and company at a time, on the register frame. The user field is checked first (an
// active user); the company code is the key looked up. The grid shows the user's companies and
// is read again at every change of the user text, except the change a user pick writes.

#include "core/forms/JanelaCadastro.h"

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
    bool checaUsuario();
    void abreListaUsuarios(const QString &titulo, const QString &sql);

    std::unique_ptr<Ui::frmTabZQPerEmp> ui;
    bool m_semRecarga = false;   // the next change of the user text comes from a pick
    bool m_aposEscolha = false;  // a pick wrote the user text; its check reads the grid
    int m_recargas = 0;          // grid reloads so far
    bool m_existe = false;       // the last look-up found the pair
};

}   // namespace zq
