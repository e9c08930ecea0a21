#pragma once
// What the stock rule reads of a service: its items with their need (the sum of their lines in
// the service's 'S' orders), the depositor's shipping stock S, the quantity C that confirmed,
// unclosed services of the same depositor still wait to ship, the package size P and the storage
// rows. Each kind is read once per service, grouped by item; the transfer to shipping reads one
// item at a time under its lock.
//
// The locations count by their classes (stock/ClassesLocais.h): S over the usable shipping
// locations, the rows over the usable storage locations, both of the service's depositor.

#include "core/db/Decimal.h"
#include "picking/PlanoVerificacao.h"
#include "picking/RegraEstoque.h"

#include <QString>
#include <map>
#include <vector>

namespace zq {

class PostoEstoque;

namespace separacao {

// An item of the service as the item query gives it.
struct ItemServico {
    QString codigo;   // as stored (16)
    QString descricao;
    QString unidMedida;
    Decimal necessidade;
};

// --- the statements (for the server kind given)

// The items of the service's 'S' orders that the item register knows, with their need; by item.
QString LeituraItensServico(const ChaveAtendimento &s, const QString &servidor);
// S per item: the stock in the depositor's usable shipping locations. 'item' empty: the items of
// the service; else that item alone.
QString LeituraEstoqueExpedicao(const ChaveAtendimento &s, const QString &item, const QString &servidor);
// C per item: the open 'S' order lines of the depositor's confirmed, unclosed services.
QString LeituraComprometido(const ChaveAtendimento &s, const QString &item, const QString &servidor);
// P per item: VNDAVITM.AVITM_EMBALAGEM of the company and unit.
QString LeituraEmbalagens(const ChaveAtendimento &s, const QString &item, const QString &servidor);
// The rows in the depositor's usable storage locations, per item oldest entry first (then by
// location and lot).
QString LeituraArmazenagem(const ChaveAtendimento &s, const QString &item, const QString &servidor);

// What was read for the rule.
class EstoqueServico
{
public:
    std::vector<ItemServico> itens;

    // The rule's input of an item (0 for what was not found).
    DadosNecessidade dados(const ItemServico &item) const;
    // The item's storage rows in their order.
    std::vector<LinhaArmazenagem> linhas(const QString &item) const;

    std::map<QString, Decimal> expedicao;      // S
    std::map<QString, Decimal> comprometido;   // C
    std::map<QString, Decimal> embalagem;      // P
    std::map<QString, std::vector<LinhaArmazenagem>> armazenagem;
};

// Reads the service's items and, for them, S, C (only when some S is above 0), P and the rows,
// through the station's connection. 'item' given: that item's figures alone (its need still
// comes from the item query).
EstoqueServico LeEstoqueServico(const PostoEstoque &posto, const ChaveAtendimento &s, const QString &item = {});

// The key the maps use: the code without trailing blanks.
QString ChaveItem(const QString &codigo);

}   // namespace separacao
}   // namespace zq
