#pragma once
// The user check of the access registers (grants and company access): the typed code becomes
// the stored form, the name label shows the user's name (also of an inactive user), and only an
// active user of GRLAMATR passes.

#include "core/forms/Formulario.h"

class QLabel;
class QLineEdit;

namespace zq {

// Inside a field check: a blank code is refused; else the field takes the code upper-cased and
// blank-filled to 15, 'nome' the user's name, and a user that is not active (or unknown) is
// refused in an OK box without icon. Throws dao::DaoError.
bool ChecaUsuario(Formulario &janela, QLineEdit *campo, QLabel *nome);

}   // namespace zq
