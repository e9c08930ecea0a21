#pragma once
// The quantity check of the movement windows: the typed quantity read as a number with two
// decimals, refused when it is no number, not above zero, above the program's limit or above
// the stock at hand; a quantity that is not a whole multiple of the item's package size, or is
// below one package, asks whether to go on; the field then shows the whole number that will
// move ("##,###,##0", a half rounded up).
//
// The field is read as the program shows it ("1.234" is one thousand two hundred and
// thirty-four), so the quiet replay reads back exactly what the check wrote. The window keeps
// the whole number the check returns and hands that value to the posting.

#include "core/db/Decimal.h"

#include <QString>
#include <optional>

class QLineEdit;

namespace zq {

class Formulario;

namespace estoque {

// The whole number the quantity field shows.
inline const QString FormatoInteiro = QStringLiteral("##,###,##0");
inline const QString TextoQuantidadeInvalida = QStringLiteral("Quantidade inválida, verifique e corrija");
inline const QString TextoQuantidadeExcede = QStringLiteral(
    "Quantidade informada excede a quantidade no estoque para os parâmetros informados, verifique e corrija");
// The largest quantity accepted.
inline const Decimal QuantidadeMaxima = Decimal(922337203685477LL);

// The window's texts of the package question and its rule for the field after a refusal.
struct RegrasQuantidade {
    QString naoMultipla;   // a quantity of one package or more, not a whole multiple
    QString menor;         // a quantity below one package
    // The field shows the whole number also after the stock refusal (the manual movement does).
    bool reescreveAposExcesso = false;
};

// The texts of the two transfer windows.
inline const RegrasQuantidade RegrasTransferencia{
    QStringLiteral("Quantidade informada para transferência não é multipla a da embalagem."),
    QStringLiteral("Quantidade informada para transferência é menor a da embalagem."),
    false};

enum class SituacaoQuantidade {
    Invalida,         // no number, not above zero, or above the limit
    ExcedeEstoque,    // above the stock at hand
    ForaEmbalagem,    // the package question must be asked
    Aceita,           // a whole multiple of the package size
};

struct ConferenciaQuantidade {
    SituacaoQuantidade situacao = SituacaoQuantidade::Invalida;
    Decimal valor;      // the text read with two decimals
    Decimal inteiro;    // valor as the whole number that moves
    QString pergunta;   // ForaEmbalagem: the question, ending in "Deseja prosseguir?"
};

// The check without boxes. 'estoque' is the stock at hand (nothing: no limit, as for an entry).
ConferenciaQuantidade ConfereQuantidade(const QString &texto, const std::optional<Decimal> &estoque,
                                        const Decimal &embalagem, const RegrasQuantidade &regras);

// The check of a window's quantity field, to be called from the field's check: the refusals in
// plain boxes (OK, no icon), the package question ("ATENÇÃO!", No as default, asked again by
// every replay), the text rewritten as the whole number. Returns that number when the quantity is
// accepted; nothing when it is refused or the answer is No (the field then keeps the focus).
std::optional<Decimal> ChecaQuantidade(Formulario &formulario, QLineEdit *campo, const std::optional<Decimal> &estoque,
                                       const Decimal &embalagem, const RegrasQuantidade &regras);

}   // namespace estoque
}   // namespace zq
