#pragma once
// The user check of the access registers (grants and company access): the typed code becomes
// the stored form, the name label shows the user's name (also of an inactive user), and only an
// active user of GRLAMATR passes.

#include "core/forms/Formulario.h"

#include <functional>

class QLabel;
class QLineEdit;

namespace zq {

// Inside a field check: a blank code is refused; else the field takes the code upper-cased and
// blank-filled to 15, 'nome' the user's name, and a user that is not active (or unknown) is
// refused in an OK box without icon. Throws dao::DaoError.
bool ChecaUsuario(Formulario &janela, QLineEdit *campo, QLabel *nome);

// The user field of both access registers: every change of its text reloads the window's grid,
// except the change a user pick writes; the check that follows the pick reloads it once, also when
// the picked code needed no normalisation (and so caused no change of its own).
class CampoUsuario
{
public:
    CampoUsuario(Formulario &janela, QLineEdit *campo, QLabel *nome, std::function<void()> recarrega);
    // The field's check (ChecaUsuario and the reload after a pick).
    bool checa();
    // F2/F3 on the field: the pick list, whose pick does not reload the grid by itself.
    void abreLista(const QString &titulo, const QString &sql);

private:
    void recarrega();

    Formulario &m_janela;
    QLineEdit *m_campo;
    QLabel *m_nome;
    std::function<void()> m_recarrega;
    bool m_semRecarga = false;   // the next change of the user text comes from a pick
    bool m_aposEscolha = false;  // a pick wrote the user text; its check reads the grid
    int m_recargas = 0;          // reloads made by changes of the text
};

}   // namespace zq
