#pragma once
// The stock plan of a service as the verification plan window shows and prints it: the plan's
// items (VERATENDIMENTO with the item's description and unit of measure) and their origins
// (VERATENDIMENTODET), the grid rows they make and the report's lines. Plain functions: the
// window only writes the rows into its grid and the lines onto the page.

#include "core/db/Decimal.h"
#include "core/forms/ColunasConsulta.h"
#include "core/grid/Grade.h"
#include "picking/Atendimentos.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace zq {
namespace dao {
class Database;
}
class Relatorio;

namespace separacao {

using atendimento::ChaveAtendimento;

// The number formats of the plan's quantities and volumes, in the grid and on paper.
inline const QString MascaraQuantidade = QStringLiteral("##,###,##0.000");
inline const QString MascaraVolumes = QStringLiteral("##,###,##0");

struct OrigemPlano {
    QString local;
    QString lote;
    Decimal quantidade;
};

struct ItemPlano {
    QString codigo;
    QString descricao;
    QString unidMedida;
    Decimal quantidade;
    Decimal volumes;
    QString matricula;
    QDateTime data;
    QString mensagem;   // as stored: 80 blanks or a shortage text
    std::vector<OrigemPlano> origens;

    bool temFalta() const { return !mensagem.trimmed().isEmpty(); }
};

// The item query: VERATENDIMENTO of the service joined to ENGAITCD, by item.
QString LeituraItensPlano(const ChaveAtendimento &s, const QString &servidor);
// The origins of one item, by location and lot.
QString LeituraOrigensPlano(const ChaveAtendimento &s, const QString &item, const QString &servidor);
// The plan's items by item code, without their origins.
std::vector<ItemPlano> LeItensPlano(dao::Database &banco, const QString &servidor, const ChaveAtendimento &s);
// One item's origins by location, then lot.
std::vector<OrigemPlano> LeOrigensPlano(dao::Database &banco, const QString &servidor, const ChaveAtendimento &s,
                                        const QString &item);
// The plan, item by item with its origins.
std::vector<ItemPlano> LePlano(dao::Database &banco, const QString &servidor, const ChaveAtendimento &s);

// --- the grid

// The plan's columns: the item, its description and unit of measure, the quantity to transfer,
// the volumes; an origin's location, lot and quantity.
namespace colunaPlano {
constexpr int Item = 0, Descricao = 1, UnidadeMedida = 2, Quantidade = 3, Volumes = 4, Local = 5, Lote = 6,
              QuantidadeLocal = 7;
}   // namespace colunaPlano
inline constexpr int ColunasPlano = 8;
// The grid's and the report's columns: titles, alignments (numbers right), where the report
// prints each and its column titles.
const TabelaColunas &TabelaPlano();
// Titles of row 0.
QStringList TitulosPlano();

enum class CorLinhaPlano {
    Normal,
    ItemEmFalta,   // the item's first five cells in red
    Mensagem,      // the shortage text in column 1, in red
};

struct LinhaPlano {
    std::array<QString, ColunasPlano> celulas;
    CorLinhaPlano cor = CorLinhaPlano::Normal;
};

// The rows under the titles: per item its row with the first origin, a row per further origin
// (columns 0 to 4 empty), and, for an item in shortage, the text's row. An empty plan gives one
// row of empty cells.
std::vector<LinhaPlano> LinhasPlano(const std::vector<ItemPlano> &itens);

// The total width in twips the grid's columns fill (the description column takes the rest).
inline constexpr int LarguraGradePlano = 11645;

// --- the report

inline const QString TituloRelatorioPlano = QStringLiteral("VERIFICAÇÃO PARA SEPARAÇÃO DE MATERIAIS");

// What the page header prints of the service.
struct CabecalhoPlano {
    QString legendaMenu;   // the caption of the service window's menu entry
    QString unidade;
    QString depositante;
    QString nomeDepositante;
    QString atendimento;
};

// The page header; returns the line counter's value after it (9).
int ImprimeCabecalhoPlano(Relatorio &rel, const CabecalhoPlano &c);
// The grid's data rows line for line (their cells by the plan's columns), each product led by a
// blank line, a page check before each row.
void ImprimeLinhasPlano(Relatorio &rel, const std::vector<QStringList> &linhas);

}   // namespace separacao
}   // namespace zq
