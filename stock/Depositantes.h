#pragma once
// The checks of the windows that choose a unit and a depositor by type and code (the location
// register, the stock query, the order import, the service and shipping windows): the unit's
// form and row, the partner type, the depositor code's form, its zero-padding and the
// depositor's row. Plain functions: the window shows the refusal, the name and the inactive
// warning itself.

#include <QString>

namespace zq {

inline const QString TextoUnidadeBranco = QStringLiteral("Unidade inválida. Não pode estar em branco");
inline const QString TextoUnidadeNaoCadastrada = QStringLiteral("Unidade não cadastrada. Verifique e corrija");
inline const QString TextoTipoDepositanteBranco = QStringLiteral("Tipo da Empresa inválido, não pode estar em branco");
inline const QString TextoTipoDepositanteInvalido = QStringLiteral("Tipo da Empresa inválido, deve ser D-Depositante ");
inline const QString TextoDepositanteInvalido = QStringLiteral("Código de Empresa inválido. Deve ser > 0 e < 99999");
inline const QString TextoDepositanteNaoCadastrado = QStringLiteral("Empresa não cadastrada. Verifique e corrija");
// A warning only: an inactive depositor is accepted.
inline const QString TextoDepositanteInativo = QStringLiteral("Atenção, Empresa Inativa.");

struct ConferenciaUnidade {
    // The code to write back into the field: apostrophes blanked, blank-padded and cut to 8; as
    // typed when the unit is blank.
    QString codigo;
    QString recusa;   // the refusal's text; empty when the unit exists
    bool aceito() const { return recusa.isEmpty(); }
};

// Checks a typed unit against the login company's units (VIEWEMPUNIDS, `ExisteUnidade`): blank
// is refused, otherwise the padded code is looked up. A failed read raises its error to the
// caller's guard: it is never taken for a unit not registered.
ConferenciaUnidade ConfereUnidade(const QString &unidade);

// Checks the partner type of a depositor field: the refusal's text, empty for "D" (blanks
// around it are ignored).
QString ConfereTipoDepositante(const QString &tipo);

struct ConferenciaDepositante {
    // The code to write back into the field: apostrophes blanked and zero-padded to 5 digits
    // ("12" gives "00012"); as typed when the code is refused for its form.
    QString codigo;
    // The refusal's text; empty when the depositor was found.
    QString recusa;
    QString razaoSocial;   // AEMPR_RAZAO_SOCIAL as stored
    bool inativo = false;  // its status means inactive (StatusInativo)
    bool aceito() const { return recusa.isEmpty(); }
};

// Checks a partner type and a typed code against SUPAEMPR: an empty or non-numeric code is
// refused (zero is looked up like any code); otherwise the padded code's row is read. Errors of
// the read are raised to the caller's guard.
ConferenciaDepositante ConfereDepositante(const QString &tipo, const QString &codigo);

// The read of a partner of a type and a 5-digit code.
QString LeituraEmpresa(const QString &tipo, const QString &codigo);

}   // namespace zq
