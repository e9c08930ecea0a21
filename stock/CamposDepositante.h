#pragma once
// The unit and depositor fields as the windows that take them check them (location register,
// stock by location, order import, services): the code written back as the check reads it, the
// depositor's name in its label, the inactive warning.

#include "core/forms/Formulario.h"

#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QWidget;

namespace zq {

// The partner a type and code field pair takes, with the texts its checks show: the type letter,
// the refusal of another type (a blank type is refused with TextoTipoDepositanteBranco), of a
// code that is no number, of a code not registered, and the inactive warning. The depositor's
// are the texts of stock/Depositantes.h; a window that takes a carrier, or words the refusals
// its own way, passes its own.
struct PapelEmpresa {
    QString tipo;
    QString tipoInvalido;
    QString codigoInvalido;
    QString naoCadastrado;
    QString inativo;
    int busca = 1;   // the partner picker's type box (AbreBuscaCDT): 1 depositors, 3 carriers
};
const PapelEmpresa &PapelDepositante();

// The unit field: its code written back. The refusal's text, empty when accepted.
QString AplicaUnidade(QLineEdit &unidade);

// The partner of the type and code fields: the label cleared, the code written back, the name
// (trailing blanks off) shown and the inactive warning given. The refusal's text, empty when
// accepted.
QString AplicaDepositante(const QLineEdit &tipo, QLineEdit &codigo, QLabel &nome,
                          const PapelEmpresa &papel = PapelDepositante());

// The checks of a band's hidden type field and depositor code, for a window that registers the
// fields itself (the query windows' bands): a refusal shows its text (the type's sends the focus
// to the code); a pass moves the focus on, to the code from the type and to 'apos' from the code.
bool ChecaTipoDepositante(Formulario &janela, const QLineEdit &tipo, QWidget *codigo,
                          const PapelEmpresa &papel = PapelDepositante());
bool ChecaDepositante(Formulario &janela, const QLineEdit &tipo, QLineEdit &codigo, QLabel &nome, QWidget *apos = nullptr,
                      const PapelEmpresa &papel = PapelDepositante());

// The unit and partner fields of a window's band, as the picking and shipping windows take them.
struct CamposDepositante {
    QLineEdit *unidade;
    QLabel *rotuloUnidade;   // nullptr: no key label
    QLineEdit *tipo;         // hidden: the role's letter
    QLineEdit *codigo;
    QLabel *rotuloCodigo;    // nullptr: no key label
    QLabel *nome;            // the partner's name
    // The partner's role; nullptr: the depositor.
    const PapelEmpresa *papel = nullptr;
    // What the window does when the partner passes, before the focus moves on to 'apos'
    // (proposes the next number, enables its query ...).
    std::function<void(ModoValidacao)> aceito = {};
};
// Registers the unit field with the window: checked (AplicaUnidade), and when it passes the
// window's 'aceito'; the default unit written into it when it is empty on entering, F2 the
// company's units, Enter on to 'proximo' (nullptr: the next control, or the band's chain). A
// window whose unit is a field of its query band declares the band field first (checked on the
// form, FaixaSelecao::CampoFaixa::checaNoFormulario) and registers the unit after the band.
void RegistraCampoUnidade(Formulario &janela, QLineEdit *unidade, QLabel *rotulo, QWidget *proximo,
                          std::function<void(ModoValidacao)> aceito = {});
// Registers the three fields with the window: the unit as above, on to the code; the hidden type
// checked, the focus on the code either way; the partner checked (AplicaDepositante), and when it
// passes the window's 'aceito' and the focus to 'apos'; F2 on the type or the code the picker of
// the role's partners.
void RegistraCamposDepositante(Formulario &janela, const CamposDepositante &c, QWidget *apos);

}   // namespace zq
