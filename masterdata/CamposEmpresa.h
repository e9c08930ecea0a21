#pragma once
// What the partner window and its address window share: the all-zero documents a field check
// rejects, the message of an unknown postal code and the blank-padding of a text field.

#include "core/db/SqlLiterais.h"
#include "masterdata/CadastroCEP.h"
#include "masterdata/Empresas.h"

#include <QLineEdit>
#include <QString>

namespace zq {

inline const QString ZerosCNPJ(empresas::LarguraCNPJ, QLatin1Char('0'));
inline const QString ZerosCPF(empresas::LarguraCPF, QLatin1Char('0'));
inline const QString ZerosCEP(cep::LarguraCEP, QLatin1Char('0'));
inline const QString TextoCEPInvalido = QStringLiteral("CEP inválido, verifique");

// A text field through TiraAspas, blank-padded and cut to its width.
inline void Normaliza(QLineEdit *campo, int largura) { campo->setText(PreencheTexto(TiraAspas(campo->text()), largura)); }

}   // namespace zq
