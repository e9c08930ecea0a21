#pragma once
// The answers of the company-name and delivery-address look-ups kept for one consult: a query
// window that names the same depositor or customer on many rows reads it once. A consult reads
// one snapshot, so an answer that found nothing is kept as well; a failed read raises its error,
// as the look-up does. A new consult starts with an empty cache (limpa).
//
// A consult that knows which columns of its records are looked up gives them to `antecipa`
// before its fill walks the records: the keys are gathered from the snapshot and read a chunk of
// codes per statement (ObtemNomesEmpresas, ObtemEnderecosEntrega); a key not foreseen is still
// read by its own look-up when a row asks for it.

#include "core/db/Sessao.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace zq {

// A look-up the cells of a grid make of each record, by the record's column names: the name of
// the company of a type and code column pair (with the option of nomeEmpresa), or, with an
// address column, the delivery address of a client.
struct BuscaColunas {
    QString tipo;
    QString codigo;
    QString endereco;   // empty: a company name
    QString opcao = QStringLiteral("R");
};

class CacheConsulta
{
public:
    // ObtemNomeEmpresa, once per type, code and option.
    QString nomeEmpresa(const QString &tipo, const QString &codigo, const QString &opcao = QStringLiteral("R"));
    // ObtemEnderecoEntrega, once per client and address number; the address found (or empty
    // fields) is also left in the login context's EnderecoEntrega, as the look-up itself does.
    bool enderecoEntrega(const QString &tipoCliente, const QString &cliente, const QString &endereco);

    // Reads beforehand, a chunk of keys per statement, the answers the look-ups will ask for the
    // records of the snapshot (from its first row; it is left on its first row). A look-up
    // whose columns the records lack, and the "AC" option, are left to the rows.
    void antecipa(dao::Recordset &rs, const std::vector<BuscaColunas> &buscas);

    void limpa();

private:
    QHash<QString, QString> m_nomes;
    QHash<QString, std::optional<EnderecoEntregaT>> m_enderecos;
};

}   // namespace zq
