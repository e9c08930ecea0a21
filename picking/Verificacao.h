#pragma once
// The stock verification of a service ("&Verificar Estoque"): the stock rule for every item of
// the service's 'S' orders, written as the service's plan (VERATENDIMENTO per item,
// VERATENDIMENTODET per origin location and lot, the shortage text on a short item). It moves no
// stock and takes no item lock; the plan is a forecast that the transfer to shipping computes
// again.
//
// The old plan is deleted and the new one written in one transaction, behind the service's hold
// (unconfirmed and open): a failure leaves the old plan whole, and a service another station
// confirmed meanwhile keeps the plan its confirmation wrote.

#include "picking/EstoqueAtendimento.h"
#include "picking/PlanoVerificacao.h"
#include "picking/RegraEstoque.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace zq {

class PostoEstoque;

namespace separacao {

inline const QString TextoVerificando = QStringLiteral("Verificando");
inline const QString PerguntaUltimaVerificacao = QStringLiteral("Deseja visualizar a ultima verificação?.\n\r");

// One item of the new plan.
struct ItemCalculado {
    QString codigo;
    QuantidadePlano quantidade;
    Alocacao alocacao;
};

// The rule over what was read, in item order; items left out get nothing.
std::vector<ItemCalculado> CalculaPlano(const EstoqueServico &estoque);

// The statements of the plan.
QString ExclusaoOrigensPlano(const ChaveAtendimento &s, const QString &servidor);
QString ExclusaoItensPlano(const ChaveAtendimento &s, const QString &servidor);
// The item's row with 80 blanks as its message; the volumes through QuantidadeSQL13x2 when they
// are counted in packages, QuantidadeSQL12x3 otherwise (a quantity too wide raises error 6).
QString InsercaoItemPlano(const ChaveAtendimento &s, const ItemCalculado &i, const QString &matricula,
                          const QDateTime &instante, const QString &servidor);
// One origin; LOCALEXP blank until a transfer to shipping names the destination.
QString InsercaoOrigemPlano(const ChaveAtendimento &s, const QString &item, const Retirada &r, const QString &servidor,
                            const QString &localExpedicao = {});
// The shortage text of a short item, by the full key.
QString AlteracaoMensagemPlano(const ChaveAtendimento &s, const QString &item, const QString &mensagem,
                               const QString &servidor);

// The messages of the stored plan, the shortage texts first (SELECT MENSAGEM ... ORDER BY 1 DESC).
QString LeituraMensagensPlano(const ChaveAtendimento &s, const QString &servidor);
// Nothing when the service has no plan; else whether that plan carries a shortage text.
std::optional<bool> PlanoGravadoTemFalta(const PostoEstoque &posto, const ChaveAtendimento &s);

struct ResultadoVerificacao {
    bool gravada = false;   // false: the hold failed (confirmed, closed or gone); nothing written
    bool falta = false;     // some item is short: the shortage mark
    std::vector<ItemCalculado> itens;
};

// Reads, computes and rewrites the plan. Database errors are raised (after the rollback).
ResultadoVerificacao VerificaEstoque(const PostoEstoque &posto, const ChaveAtendimento &s);

}   // namespace separacao
}   // namespace zq
