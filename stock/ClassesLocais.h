#pragma once
// The classes of locations the picking and the shipping count stock in: a depositor's locations,
// its usable shipping locations and its usable storage locations. One place for their
// conditions, so that the verification, the transfer to shipping and the closing see the same
// stock.
//
//   the depositor's locations  ALOCA_DESC_STATUS = "D" and the 5-digit code, padded to 20
//   usable shipping            the depositor's, not blocked ('N'), active ('A'), use 'E'
//   usable storage             the depositor's, not blocked ('N'), active ('A'), any use but 'E'
//
// Stock in a blocked or inactive location, or in another depositor's, is in none of the usable
// classes.

#include "core/db/Comando.h"

#include <QString>

namespace zq {

enum class ClasseLocal {
    Depositante,           // every location the depositor owns
    ExpedicaoUtilizavel,   // where the picked goods wait for shipping
    ArmazenagemUtilizavel, // where the goods are taken from (general and production alike)
};

// The conditions on GRLALOCA of a class, in the company and unit given (padded to 2 and 8) and
// for the depositor code (zero-padded to 5). 'prefixo' qualifies the columns ("L.") when the
// statement needs it.
Condicoes CondicoesClasseLocal(ClasseLocal classe, const QString &empresa, const QString &unidade,
                               const QString &depositante, const QString &prefixo = {});

// The join of GRLALOCA to the ADMAESTQ rows it holds: company, unit and location.
Condicoes JuncaoLocalEstoque(const QString &prefixoLocal = {}, const QString &prefixoEstoque = {});

}   // namespace zq
