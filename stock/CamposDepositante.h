#pragma once
// The unit and depositor fields as the windows that take them check them (location register,
// stock by location, order import, services): the code written back as the check reads it, the
// depositor's name in its label, the inactive warning.

#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace zq {

class Formulario;

// The unit field: its code written back. The refusal's text, empty when accepted.
QString AplicaUnidade(QLineEdit &unidade);

// The depositor of the type and code fields: the label cleared, the code written back, the name
// (trailing blanks off) shown and the inactive warning given. The refusal's text, empty when
// accepted.
QString AplicaDepositante(const QLineEdit &tipo, QLineEdit &codigo, QLabel &nome);

// The checks of a band's hidden type field and depositor code, for a window that registers the
// fields itself (the query windows' bands): a refusal shows its text (the type's sends the focus
// to the code); a pass moves the focus on, to the code from the type and to 'apos' from the code.
bool ChecaTipoDepositante(Formulario &janela, const QLineEdit &tipo, QWidget *codigo);
bool ChecaDepositante(Formulario &janela, const QLineEdit &tipo, QLineEdit &codigo, QLabel &nome, QWidget *apos = nullptr);

// The unit and depositor fields of a window's band, as the shipping windows take them.
struct CamposDepositante {
    QLineEdit *unidade;
    QLabel *rotuloUnidade;
    QLineEdit *tipo;      // hidden: "D"
    QLineEdit *codigo;
    QLabel *rotuloCodigo;
    QLabel *nome;         // the depositor's name
};
// Registers the three fields with the window: the unit checked (AplicaUnidade), the default unit
// written into an empty unit on entering, F2 the company's units; the hidden type checked, the
// focus on the code either way; the depositor checked (AplicaDepositante) and, when it passes, the
// focus to 'apos'; F2 on the type or the code the depositor picker.
void RegistraCamposDepositante(Formulario &janela, const CamposDepositante &c, QWidget *apos);

}   // namespace zq
