#pragma once
// The answers of the company-name and delivery-address look-ups kept for one consult: a query
// window that names the same depositor or customer on many rows reads it once. Only answers that
// found something are kept, so an empty answer is read again on the next row; a failed read
// raises its error, as the look-up does. A new consult starts with an empty cache (limpa).

#include "core/db/Sessao.h"

#include <QHash>
#include <QString>

namespace zq {

class CacheConsulta
{
public:
    // ObtemNomeEmpresa, once per type, code and option.
    QString nomeEmpresa(const QString &tipo, const QString &codigo, const QString &opcao = QStringLiteral("R"));
    // ObtemEnderecoEntrega, once per client and address number; the address found is also left in
    // the login context's EnderecoEntrega, as the look-up itself does.
    bool enderecoEntrega(const QString &tipoCliente, const QString &cliente, const QString &endereco);

    void limpa();

private:
    QHash<QString, QString> m_nomes;
    QHash<QString, EnderecoEntregaT> m_enderecos;
};

}   // namespace zq
