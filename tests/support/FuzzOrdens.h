#pragma once
// The robustness run of the order import, shared by the test and bench/import_fuzz: valid order
// files mutated at random (bytes, commas, line ends, signs, truncation) are imported one by one
// into a database holding the master data of `PreparaCadastrosFuzz`. After each file:
//
// - ".OKK": one more ORDEMEXPNF row per "P2" record of the file, no order left with 'I', no
//   header without lines;
// - ".ERR": both tables as before, the last text before "Opções processadas" the file's
//   "Erro no arquivo: ... Formato Invalido - Renomeado para .ERR";
// - nothing escapes the import, the program is never ended.
//
// Returns the breaches (empty when every file held).

#include "TestDb.h"

#include <QString>
#include <QStringList>

namespace zq::test {

// Depositor 00012, clients C-00100 and C-00101, carrier 00200, items ITEM1..ITEM4 (ITEM4
// without VNDADFIT row). Rows already there stay.
void PreparaCadastrosFuzz(const TestDatabase &tdb, dao::Database &db);

struct ResultadoFuzz {
    int arquivos = 0;
    int aceitos = 0;
    int rejeitados = 0;
    QStringList quebras;
};

// 'pasta' must exist and be empty. 'db' is the connection the import runs on.
ResultadoFuzz ExecutaFuzz(const TestDatabase &tdb, dao::Database &db, const QString &pasta, int arquivos, unsigned semente);

}   // namespace zq::test
