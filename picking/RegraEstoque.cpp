/*
 * Computes the stock rule of one item in two stages. CalculaQuantidade turns the need into a
 * planned quantity Q after subtracting free shipping stock and rounding to packages, and Aloca
 * spreads Q over the storage rows, oldest entry first. AplicaRegra chains the two and drops the
 * item when the first stage gives nothing. MensagemFalta turns a shortage into the plan's
 * fixed-width text.
 */
#include "picking/RegraEstoque.h"

#include "core/reports/Colunas.h"
#include "core/db/Conversoes.h"

#include <algorithm>

namespace zq::separacao {

std::optional<QuantidadePlano> CalculaQuantidade(const DadosNecessidade &dados)
{
    Decimal n = dados.necessidade;
    if (n.sinal() <= 0)
        return std::nullopt;

    // Free shipping stock: C counts only against stock that is there.
    const Decimal livre = dados.estoqueExpedicao.sinal() > 0 ? dados.estoqueExpedicao - dados.comprometido : Decimal();
    if (livre.sinal() > 0) {
        // Free stock covering the whole need leaves the item out: N 10, S 15, C 3 gives F 12 and
        // no plan.
        if ((n - livre).sinal() <= 0)
            return std::nullopt;
        n = n - livre;
    }

    const Decimal &p = dados.embalagem;
    QuantidadePlano q;
    if (p.sinal() > 0) {
        // A need above P rounds up to whole packages: N 25 with P 12 leaves a remainder of 1, so Q
        // becomes 36. A need at or below P takes exactly one package.
        if (n > p) {
            const Decimal resto = RestoDivisao(n, p);
            if (!resto.ehZero())
                n = n + (p - resto);
        } else {
            n = p;
        }
        q.quantidade = n;
        // The volumes keep 2 decimals, so 36 over 12 gives 3.00.
        q.volumes = n.dividido(p, 2);
        q.porEmbalagem = true;
    } else {
        q.quantidade = n;
        q.volumes = n;
    }
    return q;
}

Alocacao Aloca(const Decimal &quantidade, std::vector<LinhaArmazenagem> linhas)
{
    // The full key makes the order independent of the order the rows came in; dates compare as
    // YYYYMMDD text.
    std::stable_sort(linhas.begin(), linhas.end(), [](const LinhaArmazenagem &a, const LinhaArmazenagem &b) {
        if (a.dataEntrada != b.dataEntrada)
            return a.dataEntrada < b.dataEntrada;
        if (a.local != b.local)
            return a.local < b.local;
        return a.lote < b.lote;
    });

    Alocacao r;
    Decimal tomado;
    for (const LinhaArmazenagem &l : linhas) {
        if (tomado >= quantidade)
            break;
        if (l.quantidade.sinal() <= 0)
            continue;
        // The row that would overshoot gives only what is still missing, so Q 10 with rows of 4
        // and 8 takes 4 and 6.
        const Decimal parte = (tomado + l.quantidade > quantidade) ? quantidade - tomado : l.quantidade;
        r.retiradas.push_back({l.local, l.lote, parte});
        tomado += parte;
    }
    if (tomado < quantidade) {
        // When no row gave anything, including rows all at 0 or less, the item counts as without
        // stock.
        r.falta = r.retiradas.empty() ? Falta::SemEstoque : Falta::Insuficiente;
        r.faltante = quantidade - tomado;
    }
    return r;
}

std::optional<PlanoItem> AplicaRegra(const DadosNecessidade &dados, const std::vector<LinhaArmazenagem> &linhas)
{
    const std::optional<QuantidadePlano> q = CalculaQuantidade(dados);
    if (!q)
        return std::nullopt;
    return PlanoItem{*q, Aloca(q->quantidade, linhas)};
}

QString MensagemFalta(const Alocacao &alocacao)
{
    QString texto;
    switch (alocacao.falta) {
    case Falta::Nenhuma:
        break;
    case Falta::SemEstoque:
        texto = QStringLiteral("PRODUTO SEM ESTOQUE. QUANTIDADE FALTANTE ");
        break;
    case Falta::Insuficiente:
        texto = QStringLiteral("ESTOQUE INSUFICIENTE. QUANTIDADE FALTANTE ");
        break;
    }
    if (alocacao.falta != Falta::Nenhuma)
        texto += alocacao.faltante.formata(QStringLiteral("##,###,##0.000"));
    return AlinhaEsquerda(texto, LarguraMensagem);
}

}   // namespace zq::separacao
