/*
 * Memoizes company-name and delivery-address look-ups in two hashes keyed by the joined arguments.
 * A miss calls the single look-up and stores its answer, including an empty name or a not-found
 * address, so it is not asked again. antecipa scans a recordset once, gathers the keys not yet
 * cached, and fetches them in batches so later per-row calls hit the cache. Addresses are handed
 * over through the shared sessao().EnderecoEntrega, and limpa empties both hashes.
 */
#include "core/lookups/CacheConsulta.h"

#include "core/lookups/Consultas.h"

#include <QSet>

namespace zq {

namespace {
// Each part ends with the 0x1f control character, so {"a","bc"} and {"ab","c"} give different keys
// unless a part itself contains 0x1f.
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
    m_nomes.insert(k, nome);
    return nome;
}

bool CacheConsulta::enderecoEntrega(const QString &tipoCliente, const QString &cliente, const QString &endereco)
{
    const QString k = chave({tipoCliente, cliente, endereco});
    if (const auto it = m_enderecos.constFind(k); it != m_enderecos.constEnd()) {
        // A hit writes the stored address into the session; a cached not-found writes a default
        // EnderecoEntregaT and returns false.
        sessao().EnderecoEntrega = it->value_or(EnderecoEntregaT{});
        return it->has_value();
    }
    const bool achou = ObtemEnderecoEntrega(tipoCliente, cliente, endereco);
    // On success the address is read back from the session, where the look-up left it.
    m_enderecos.insert(k, achou ? std::optional(sessao().EnderecoEntrega) : std::nullopt);
    return achou;
}

void CacheConsulta::antecipa(dao::Recordset &rs, const std::vector<BuscaColunas> &buscas)
{
    if (rs.isEmpty())
        return;
    // The look-ups whose columns the records have, by the columns' positions (-1: no address).
    struct Busca {
        int tipo, codigo, endereco;
        QString opcao;
        QString anterior;   // the key of the row before (rows come grouped: most repeat it)
    };
    std::vector<Busca> validas;
    for (const BuscaColunas &b : buscas) {
        const int tipo = rs.fieldIndex(b.tipo), codigo = rs.fieldIndex(b.codigo);
        const int endereco = b.endereco.isEmpty() ? -1 : rs.fieldIndex(b.endereco);
        // A look-up is used only if the records have its columns; a name look-up with option "AC"
        // and no address column is skipped.
        if (tipo >= 0 && codigo >= 0 && (b.endereco.isEmpty() ? b.opcao != QLatin1String("AC") : endereco >= 0))
            validas.push_back({tipo, codigo, endereco, b.opcao, {}});
    }
    if (validas.empty())
        return;
    // The keys not yet answered: names by type and option, addresses by client type.
    QHash<QPair<QString, QString>, QStringList> nomes;
    QHash<QString, QList<QPair<QString, QString>>> enderecos;
    QSet<QString> nomesVistos, enderecosVistos;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        for (Busca &b : validas) {
            const QString tipo = rs.text(b.tipo), codigo = rs.text(b.codigo);
            if (b.endereco < 0) {
                const QString k = chave({tipo, codigo, b.opcao});
                // Rows come grouped, so a key equal to the previous row's key is skipped without
                // hashing.
                if (k == b.anterior)
                    continue;
                b.anterior = k;
                // Keys already cached or already queued in this scan are not queued twice.
                if (!m_nomes.contains(k) && !nomesVistos.contains(k)) {
                    nomesVistos.insert(k);
                    // Codes are grouped by type and option, so each pair costs one batch call.
                    nomes[{tipo, b.opcao}] << codigo;
                }
            } else {
                const QString endereco = rs.text(b.endereco);
                const QString k = chave({tipo, codigo, endereco});
                if (k == b.anterior)
                    continue;
                b.anterior = k;
                if (!m_enderecos.contains(k) && !enderecosVistos.contains(k)) {
                    enderecosVistos.insert(k);
                    enderecos[tipo] << QPair<QString, QString>(codigo, endereco);
                }
            }
        }
    // The cursor goes back to the first record so the caller can read from the start.
    rs.moveFirst();
    for (auto it = nomes.cbegin(); it != nomes.cend(); ++it) {
        const auto &[tipo, opcao] = it.key();
        const QHash<QString, QString> lidos = ObtemNomesEmpresas(tipo, *it, opcao);
        for (const QString &codigo : *it)
            m_nomes.insert(chave({tipo, codigo, opcao}), lidos.value(codigo));
    }
    for (auto it = enderecos.cbegin(); it != enderecos.cend(); ++it) {
        const QHash<QPair<QString, QString>, EnderecoEntregaT> lidos = ObtemEnderecosEntrega(it.key(), *it);
        for (const QPair<QString, QString> &p : *it) {
            const auto achado = lidos.constFind(p);
            // Pairs missing from the answer are cached as not found.
            m_enderecos.insert(chave({it.key(), p.first, p.second}),
                               achado != lidos.constEnd() ? std::optional(*achado) : std::nullopt);
        }
    }
}

void CacheConsulta::limpa()
{
    // Later calls query again.
    m_nomes.clear();
    m_enderecos.clear();
}

}   // namespace zq
