#include "core/lookups/CacheConsulta.h"

#include "core/lookups/Consultas.h"

namespace zq {

namespace {
QString chave(std::initializer_list<QString> partes)
{
    QString k;
    for (const QString &p : partes)
        k += p + QChar(0x1f);
    return k;
}
}   // namespace

QString CacheConsulta::nomeEmpresa(const QString &tipo, const QString &codigo, const QString &opcao)
{
    const QString k = chave({tipo, codigo, opcao});
    if (const auto it = m_nomes.constFind(k); it != m_nomes.constEnd())
        return *it;
    const QString nome = ObtemNomeEmpresa(tipo, codigo, opcao);
    if (!nome.isEmpty())
        m_nomes.insert(k, nome);
    return nome;
}

bool CacheConsulta::enderecoEntrega(const QString &tipoCliente, const QString &cliente, const QString &endereco)
{
    const QString k = chave({tipoCliente, cliente, endereco});
    if (const auto it = m_enderecos.constFind(k); it != m_enderecos.constEnd()) {
        sessao().EnderecoEntrega = *it;
        return true;
    }
    if (!ObtemEnderecoEntrega(tipoCliente, cliente, endereco))
        return false;
    m_enderecos.insert(k, sessao().EnderecoEntrega);
    return true;
}

void CacheConsulta::limpa()
{
    m_nomes.clear();
    m_enderecos.clear();
}

}   // namespace zq
