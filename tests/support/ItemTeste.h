#pragma once
// An item with its five rows (ENGAITCD, ENGAITDT, ADMAPEST, VNDAVITM, VNDADFIT) for tests that
// need one: the stock and order fixtures stand on it. The rows are written by the item
// register's own statements, so they carry its defaults.

#include "masterdata/Itens.h"
#include "platform/Dao.h"

namespace zq::test {

inline itens::RegistroItem ItemExemplo(const QString &codigo)
{
    itens::RegistroItem r;
    r.codigo = codigo;
    r.descricao = QStringLiteral("ITEM DE TESTE ") + codigo.trimmed();
    r.unidMedida = QStringLiteral("UN");
    r.status = QStringLiteral("AT");
    r.comcCode = QStringLiteral("ALIM");
    r.armazenagem = QStringLiteral("PALETE");
    r.volume = Decimal::deUnidades(6, 3);
    r.peso = Decimal(5);
    r.area = Decimal::deUnidades(250, 3);
    r.procedencia = QStringLiteral("N");
    r.pallet = Decimal(40);
    r.especie = QStringLiteral("CX");
    r.quantidade = Decimal(12);
    r.familiaVendas = QStringLiteral("MERCEARIA");
    r.pesoLiquido = Decimal(5);
    r.pesoBruto = Decimal::deUnidades(5050, 3);
    return r;
}

// Inserts the item's five rows for the company and unit (in the login context's server kind).
inline void InsereItem(dao::Database &db, const itens::RegistroItem &r, const itens::Escopo &e = {QStringLiteral("01"), QStringLiteral("01")})
{
    db.execute(itens::InsereItem(r));
    db.execute(itens::InsereEngenharia(r, e));
    db.execute(itens::InserePlanejamento(r, e));
    db.execute(itens::InsereVendas(r, e, QStringLiteral("20240105")));
    db.execute(itens::InsereFiscal(r));
}

}   // namespace zq::test
