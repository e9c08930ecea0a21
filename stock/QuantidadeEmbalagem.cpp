/*
 * Checks a typed quantity in two layers. ConfereQuantidade classifies the text with no dialog.
 * ChecaQuantidade turns each class into a refusal box or the package question on the form, and
 * rewrites the field as the whole number.
 */
#include "stock/QuantidadeEmbalagem.h"

#include "core/db/Conversoes.h"
#include "core/forms/Formulario.h"
#include "core/forms/Mensagens.h"

#include <QLineEdit>

namespace zq::estoque {

ConferenciaQuantidade ConfereQuantidade(const QString &texto, const std::optional<Decimal> &estoque,
                                        const Decimal &embalagem, const RegrasQuantidade &regras)
{
    ConferenciaQuantidade c;
    const std::optional<Decimal> lido = Decimal::leRegional(texto);
    if (!lido)
        return c;
    // Limits and remainders use this two-decimal value; the result stays Invalida until a test
    // below sets another situation.
    c.valor = lido->arredondado(2);
    if (c.valor <= Decimal(0) || c.valor > QuantidadeMaxima)
        return c;
    // Set before the stock test so the excess refusal can rewrite the field with it.
    c.inteiro = c.valor.arredondado(0);
    // Compared as typed, not rounded: stock 10 and 10.4 typed is refused, though it would round to
    // 10.
    if (estoque && c.valor > *estoque) {
        c.situacao = SituacaoQuantidade::ExcedeEstoque;
        return c;
    }
    QString aviso;
    // With package 12: 6 gets 'menor', 30 (remainder 6) gets 'naoMultipla', 24 is accepted.
    if (c.valor < embalagem)
        aviso = regras.menor;
    else if (!RestoDivisao(c.valor, embalagem).ehZero())
        aviso = regras.naoMultipla;
    if (aviso.isEmpty()) {
        c.situacao = SituacaoQuantidade::Aceita;
    } else {
        c.situacao = SituacaoQuantidade::ForaEmbalagem;
        c.pergunta = aviso + QStringLiteral("\n\rDeseja prosseguir?");
    }
    return c;
}

std::optional<Decimal> ChecaQuantidade(Formulario &formulario, QLineEdit *campo, const std::optional<Decimal> &estoque,
                                       const Decimal &embalagem, const RegrasQuantidade &regras)
{
    const ConferenciaQuantidade c = ConfereQuantidade(campo->text(), estoque, embalagem, regras);
    switch (c.situacao) {
    case SituacaoQuantidade::Invalida:
        formulario.falha(TextoQuantidadeInvalida, nullptr, TipoCaixa::Simples);
        return std::nullopt;
    case SituacaoQuantidade::ExcedeEstoque:
        formulario.falha(TextoQuantidadeExcede, nullptr, TipoCaixa::Simples);
        if (regras.reescreveAposExcesso)
            campo->setText(c.inteiro.formata(FormatoInteiro));
        return std::nullopt;
    case SituacaoQuantidade::ForaEmbalagem:
    case SituacaoQuantidade::Aceita:
        break;
    }
    // Only the package case reaches Pergunta.
    const bool segue = c.situacao == SituacaoQuantidade::Aceita || Pergunta(c.pergunta);
    // Rewritten even when the answer is No.
    campo->setText(c.inteiro.formata(FormatoInteiro));
    if (!segue)
        return std::nullopt;
    return c.inteiro;
}

}   // namespace zq::estoque
