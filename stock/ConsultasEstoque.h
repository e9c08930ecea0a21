#pragma once
// What the movement windows read of an item and of its stock in the login company and the
// window's unit: the item line (name, unit of measure, origin, units per package), the checks of
// the item, the origin location, the lot and the destination location, and their pick lists.
// Plain functions: no widget.
//
// A location counts only when its owner (ALOCA_DESC_STATUS) has its SUPAEMPR row: every
// statement on stock joins GRLALOCA and SUPAEMPR by the owner join (stock/Localizacoes.h).
// Codes enter the statements as the fields hold them after their checks: apostrophes blanked and
// blank-padded (item 16, location 10, lot 15); the company and unit padded to 2 and 8.

#include "core/db/Decimal.h"

#include <QString>
#include <optional>

namespace zq::estoque {

// --- the item line

// ENGAITCD joined to the ENGAITDT row of the company and unit: AITCD_DESCRICAO,
// AITCD_UNID_MEDIDA, AITDT_PROCEDENCIA.
QString LeituraDadosItem(const QString &unidade, const QString &item);
// VNDAVITM.AVITM_EMBALAGEM of the company, unit and item.
QString LeituraEmbalagem(const QString &unidade, const QString &item);

struct DadosItem {
    QString descricao;     // as stored
    QString unidMedida;
    QString procedencia;
};
// The item's row; nothing when the item has no ENGAITDT row in the company and unit. Database
// failures raise their error.
std::optional<DadosItem> LeDadosItem(const QString &unidade, const QString &item);

// The units per package as stored (a text of 4 digits); 1 when the text is no number or not
// above zero.
Decimal EmbalagemDeTexto(const QString &texto);
// The item's units per package; 1 when it has no VNDAVITM row or its value is not above zero.
Decimal ObtemEmbalagem(const QString &unidade, const QString &item);

// The item line: the name without trailing blanks, "U/M: ", the unit of measure, "Proc.: " and
// the origin, each label led by 'separador' (two blanks on the origin item's line, one on the
// destination item's).
QString TextoLinhaItem(const DadosItem &dados, const QString &separador = QStringLiteral("  "));
// What the line gets after the package size is known: "  Qtd. na Embalagem: " and the size
// as "#,###".
QString TextoEmbalagem(const Decimal &embalagem);

// --- the checks of the origin part and of the destination

// Any balance row of the item whose location exists with its owner.
QString LeituraItemComEstoque(const QString &unidade, const QString &item);
// A balance row of the item at the location whose location exists with its owner.
QString LeituraOrigem(const QString &unidade, const QString &item, const QString &local);
// The balance row of the item, location and lot (AESTQ_QTD_ESTOQUE) with the owner join.
QString LeituraLote(const QString &unidade, const QString &item, const QString &local, const QString &lote);
// The location of the company and unit with its owner.
QString LeituraLocalUnidade(const QString &unidade, const QString &local);

// --- pick lists (Codigo and Nome, ordered by code)

// The items holding stock in locations with an owner.
QString ListaItensComEstoque(const QString &unidade);
// The locations holding stock of the item, with an owner.
QString ListaLocaisItem(const QString &unidade, const QString &item);
// The lots of the item at the location (a blank as name).
QString ListaLotes(const QString &unidade, const QString &item, const QString &local);
// Every location of the company and unit with an owner.
QString ListaLocais(const QString &unidade);
// Every item of the register, with or without stock.
QString ListaItens();

// --- the item's stock by location

// One row per balance row of the item whose location exists with its owner: LOCALIZACAO, LOTE,
// DATA, QTD_ESTOQUE, GENERICO, BLOQCONSUMO, BLOQMRP, STATUS, DESCRICAO, DESC_STATUS; by location
// and lot.
QString LeituraEstoqueLocalizacoes(const QString &unidade, const QString &item);

}   // namespace zq::estoque
