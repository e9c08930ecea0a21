#pragma once
// The item's stock by location as the transfer windows show it, in the grid `grdconsulta` (or
// `grdconsultaT`) of a window, with its four totals: in stock, in inactive locations, in blocked
// locations and in shipping locations.
//
// Fifteen columns: location, lot, entry date, quantity, whole packages ("Volumes"), what is left
// over ("Fração"), use, consumption block, active, owner, description; columns 11 to 14, of width
// 0, hold the sort keys of columns 2 to 5. An item without stock shows one empty row. A grid that
// runs out of room says so in a plain box and keeps the rows loaded and their totals.

#include "core/db/Decimal.h"
#include "core/grid/Grade.h"

#include <QString>

class QLabel;
class QWidget;

namespace zq::estoque {

namespace coluna {
enum : int {
    Localizacao = 0,
    Lote = 1,
    Entrada = 2,
    Quantidade = 3,
    Volumes = 4,
    Fracao = 5,
    Uso = 6,
    Consumo = 7,
    Ativa = 8,
    Depositante = 9,
    Descricao = 10,
    ChaveEntrada = 11,
    ChaveQuantidade = 12,
    ChaveVolumes = 13,
    ChaveFracao = 14,
};
}   // namespace coluna
inline constexpr int ColunasEstoqueLocais = 15;

inline const QString TextoSemEstoqueItem = QStringLiteral("Não há material em estoque para o item informado.");

// The whole packages in a quantity and what is left over: below one package no package and the
// quantity itself; at exactly one package one and nothing; above, the whole quotient and the
// remainder.
struct VolumesFracao {
    Decimal volumes;
    Decimal fracao;
};
VolumesFracao CalculaVolumes(const Decimal &quantidade, const Decimal &embalagem);

struct TotaisEstoque {
    Decimal estoque;
    Decimal inativo;
    Decimal bloqueado;
    Decimal expedicao;
};

// The labels of the four totals of a window.
struct RotulosTotais {
    QLabel *estoque = nullptr;
    QLabel *inativo = nullptr;
    QLabel *bloqueado = nullptr;
    QLabel *expedicao = nullptr;

    void mostra(const TotaisEstoque &t) const;   // "#,###,##0" each
    void limpa() const;                           // empty texts ("&Limpar")
};

// Fills grid 1 (`grdconsulta`) or any other number (`grdconsultaT`) of the window with the item's
// stock and shows the totals. False when an unexpected error ended the program (the standard
// error box was shown).
bool CarregaEstoqueLocalizacoes(QWidget &janela, int grade, const QString &unidade, const QString &item,
                                const Decimal &embalagem, const RotulosTotais &totais);

// The sorting of a title click: the text columns on their text, descending first; the date,
// quantity, packages and fraction on their hidden keys, ascending first; one direction flag of
// the window for all of its grids.
void DefineOrdenacaoEstoqueLocais(Grade &grade, DirecaoOrdenacao *direcao);

// The quantity of a data row, read from its hidden key (the shown text groups thousands).
Decimal QuantidadeDaLinha(const Grade &grade, int linha);
// Whether the row is the empty row of an item without stock.
bool LinhaSemEstoque(const Grade &grade, int linha);

}   // namespace zq::estoque
