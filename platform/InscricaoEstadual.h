#pragma once
// The state-registration ("Inscrição Estadual") check of the 27 UFs: lengths, prefixes and check
// digits as each state publishes them. Pure: no state, no widgets, no database.

#include <QString>

namespace zq {

enum ResultadoInscricao : int {
    InscricaoValida = 0,
    InscricaoInvalida = 1,
    InscricaoIndecidivel = 2,   // blank or unknown UF: nothing to check against
};

// Checks a registration as typed (separators ".", "-", "/" and blanks allowed) for a UF.
// Answers 0 valid, 1 invalid, 2 when it cannot decide (blank or unknown UF). The word
// "ISENTO" in any letter case is valid for every UF.
int ConsisteInscricaoEstadual(const QString &inscricao, const QString &uf);

}   // namespace zq
