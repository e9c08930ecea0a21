#pragma once
// The stock rule of a service's item: how much has to be brought into the depositor's shipping
// area, in whole packages, and from which storage locations and lots, oldest entry first.
// The verification writes its result as the plan; the transfer to shipping computes it again
// under the item locks and moves what it says. Pure functions over Decimal: no database.
//
// For one item with the need N (the sum of its lines in the service's 'S' orders):
//   1-3. the free shipping stock F is the depositor's shipping stock S less the quantity C that
//        confirmed, unclosed services still wait to ship; when F > 0 it covers the need first,
//        and an item it covers whole is left out (no plan row, nothing moved);
//   4-5. with a package size P the rest grows to whole packages, at least one; the planned
//        quantity Q makes Q / P volumes (Q itself without a package size);
//   6.   the storage rows are taken whole while they fit, the last one in part; when they run
//        out the item is short.
// An item whose need is not above 0 is left out as well; storage rows of 0 or less are passed
// over.

#include "core/db/Decimal.h"

#include <QString>
#include <optional>
#include <vector>

namespace zq::separacao {

// A storage row of the item in the depositor's usable storage locations.
struct LinhaArmazenagem {
    QString local;
    QString lote;
    Decimal quantidade;
    QString dataEntrada;   // "YYYYMMDD"
};

// Steps 1 to 5 in: the need and what the readers found.
struct DadosNecessidade {
    Decimal necessidade;        // N
    Decimal estoqueExpedicao;   // S
    Decimal comprometido;       // C (read only when S > 0)
    Decimal embalagem;          // P; 0 without a package row
};

// Steps 1 to 5 out.
struct QuantidadePlano {
    Decimal quantidade;   // Q
    Decimal volumes;      // Q / P to 2 decimals, or Q when P is 0
    bool porEmbalagem = false;   // P > 0: the volumes are counted in packages
};

// Q and its volumes; nothing when the item is left out.
std::optional<QuantidadePlano> CalculaQuantidade(const DadosNecessidade &dados);

// One origin of the allocation.
struct Retirada {
    QString local;
    QString lote;
    Decimal quantidade;
};

enum class Falta {
    Nenhuma,
    SemEstoque,     // not one storage row to take from: short by Q
    Insuficiente,   // the rows ran out: short by Q less what they gave
};

struct Alocacao {
    std::vector<Retirada> retiradas;   // in the order taken
    Falta falta = Falta::Nenhuma;
    Decimal faltante;                  // what is missing (0 when nothing is)
};

// Step 6 over the rows, which are taken oldest entry first; rows of the same entry date by
// location, then lot (whatever order they come in).
Alocacao Aloca(const Decimal &quantidade, std::vector<LinhaArmazenagem> linhas);

// The whole rule of one item.
struct PlanoItem {
    QuantidadePlano quantidade;
    Alocacao alocacao;
};
std::optional<PlanoItem> AplicaRegra(const DadosNecessidade &dados, const std::vector<LinhaArmazenagem> &linhas);

// The plan's message of a shortage, blank-padded to 80 (80 blanks when nothing is short):
// "PRODUTO SEM ESTOQUE. QUANTIDADE FALTANTE " or "ESTOQUE INSUFICIENTE. QUANTIDADE FALTANTE "
// followed by the missing quantity as "##,###,##0.000" ("2,000").
QString MensagemFalta(const Alocacao &alocacao);

inline constexpr int LarguraMensagem = 80;

}   // namespace zq::separacao
