#pragma once
// The password change, opened by the login window's "Alterar Senha": the current password is
// checked against the user's stored one, the new one against the password rules, and "&Confirma"
// stores it scrambled with today's renewal date. Closing hands the new password's box text back
// to the login window.

#include "core/forms/Janela.h"

#include <functional>
#include <memory>

namespace Ui {
class frmAltSen;
}

namespace zq {

class frmAltSen : public Dialogo
{
    Q_OBJECT

public:
    // 'matricula' is the login window's user code; 'senhaAtual' fills "Senha Atual". 'falhou' is
    // called for every current password that does not match and answers whether the run must
    // end (the login's count of failed attempts).
    frmAltSen(QWidget *parent, const QString &matricula, const QString &senhaAtual, std::function<bool()> falhou);
    ~frmAltSen() override;

    Ui::frmAltSen &tela() const { return *ui; }

    // "&Fim".
    void fecha() override;

signals:
    // The window closed: the text of "Nova Senha", and whether the run must end.
    void fechada(const QString &novaSenha, bool encerrar);

protected:
    // Every way of closing ends here: the login window gets its box back.
    void done(int resultado) override;

private:
    bool checaAtual(ModoValidacao modo);
    bool checaNova(ModoValidacao modo);
    void confirma();
    void encerra(bool encerrar);

    std::unique_ptr<Ui::frmAltSen> ui;
    QString m_matricula;
    std::function<bool()> m_falhou;
    bool m_fechada = false;
    bool m_encerrar = false;
};

}   // namespace zq
