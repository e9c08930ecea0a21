/*
 * Implements the grouped fill and the side read. preenche walks the records once and compares each
 * level's trimmed key texts with those of the open group. It closes and reopens the changed
 * levels, adds the record to every level's sums and count, then hands it to the detail writer.
 * LeituraLateral stores the rows of one SELECT in a hash under their joined, trimmed key texts,
 * and busca and todas rebuild a key the same way to find its rows.
 */
#include "core/forms/PreenchimentoAgrupado.h"

#include "core/db/Conversoes.h"
#include "platform/Dao.h"

namespace zq {

namespace {
// A null value reads as empty text, whatever its toString would give.
QString textoDe(const QVariant &v) { return v.isNull() ? QString() : v.toString(); }

// The control character 0x1f keeps multi-column keys such as ("A","BC") and ("AB","C") apart.
QString juntaChave(const QStringList &partes) { return partes.join(QChar(0x1f)); }
}   // namespace

QString Registro::texto(const QString &coluna) const { return textoDe(valor(coluna)); }

QVariant RegistrosDoRecordset::valor(const QString &coluna) const { return m_rs.value(coluna); }
QString RegistrosDoRecordset::texto(const QString &coluna) const { return m_rs.text(coluna); }
bool RegistrosDoRecordset::fim() const { return m_rs.eof(); }
void RegistrosDoRecordset::proximo() { m_rs.moveNext(); }

PreenchimentoAgrupado &PreenchimentoAgrupado::nivel(NivelGrupo n)
{
    m_niveis.push_back(std::move(n));
    return *this;
}

void PreenchimentoAgrupado::fecha(size_t ate)
{
    // Innermost first.
    for (size_t k = m_niveis.size(); k-- > ate;) {
        // The k-- > ate test walks k from the last level down to ate inclusive without the
        // unsigned index wrapping below zero; fecha(0) closes every level.
        const NivelGrupo &n = m_niveis[k];
        Estado &e = m_estado[k];
        // A level without a total row still closes; its state is reset when preenche reopens it.
        if (n.linhaTotal) {
            TotalGrupo t;
            t.nivel = int(k);
            t.chave = e.chave;
            t.somas = e.somas;
            t.detalhes = e.detalhes;
            n.linhaTotal(m_saida, t);
        }
    }
}

int PreenchimentoAgrupado::preenche(FonteRegistros &registros, const Detalhe &detalhe)
{
    // State is reset on each call, so the same object can fill again with the levels it already
    // has.
    m_estado.assign(m_niveis.size(), Estado{});
    m_aberto = false;
    int detalhes = 0;
    for (; !registros.fim(); registros.proximo()) {
        // The first level whose key changed.
        size_t abre = m_aberto ? m_niveis.size() : 0;
        // abre starts at 0 for the first record, so every level opens. Afterwards it starts past
        // the last level and drops to the outermost level whose key changed. Example with levels
        // DEPOSITANTE and NUMERO_OE: records (A,1), (A,2), (B,2) give abre 0, then 1, then 0.
        std::vector<QStringList> chaves(m_niveis.size());
        for (size_t k = 0; k < m_niveis.size(); ++k) {
            for (const QString &c : m_niveis[k].chaves)
                chaves[k] << SemBrancosFinais(registros.texto(c));
            // Once abre has dropped to k, inner levels are not compared, since every one of them
            // reopens anyway.
            if (k < abre && chaves[k] != m_estado[k].chave)
                abre = k;
        }
        // The closed groups write their totals before any new group row is written.
        if (m_aberto && abre < m_niveis.size())
            fecha(abre);
        for (size_t k = abre; k < m_niveis.size(); ++k) {
            Estado &e = m_estado[k];
            const NivelGrupo &n = m_niveis[k];
            // The separator goes before every group of the level except its first in the whole
            // result, even when an outer level reopened too.
            if (e.grupos > 0 && n.separador)
                n.separador(m_saida);
            ++e.grupos;
            e.chave = chaves[k];
            e.somas.clear();
            e.detalhes = 0;
            if (n.linhaGrupo)
                n.linhaGrupo(m_saida, registros);
        }
        m_aberto = true;
        // Every level, newly opened or not, takes the record into its sums, read as Decimal
        // through numero, and into its detail count.
        for (size_t k = 0; k < m_niveis.size(); ++k) {
            Estado &e = m_estado[k];
            for (const QString &c : m_niveis[k].somas)
                e.somas[c] = e.somas.value(c) + registros.numero(c);
            ++e.detalhes;
        }
        // abre equals the number of levels when nothing opened at this record.
        if (detalhe)
            detalhe(m_saida, registros, int(abre));
        ++detalhes;
    }
    // With no records nothing opened, so no total row is written.
    if (m_aberto)
        fecha(0);
    return detalhes;
}

void LeituraLateral::le(dao::Database &banco, const QString &sql, const QStringList &chaves)
{
    m_linhas.clear();
    dao::Recordset rs = banco.openRecordset(sql);
    for (; !rs.eof(); rs.moveNext()) {
        Linha l;
        for (int i = 0; i < rs.fieldCount(); ++i)
            l.valores.insert(rs.fieldName(i).toUpper(), rs.value(i));
        QStringList chave;
        for (const QString &c : chaves)
            chave << SemBrancosFinais(textoDe(rs.value(c)));
        // Rows sharing a key are appended in the SELECT's order.
        m_linhas[juntaChave(chave)].push_back(std::move(l));
    }
}

const Registro *LeituraLateral::busca(const QStringList &chave) const
{
    const std::vector<const Registro *> linhas = todas(chave);
    return linhas.empty() ? nullptr : linhas.front();
}

std::vector<const Registro *> LeituraLateral::todas(const QStringList &chave) const
{
    QStringList k;
    // The key asked for is trimmed like the stored one, so "A  " finds rows read as "A".
    for (const QString &c : chave)
        k << SemBrancosFinais(c);
    std::vector<const Registro *> out;
    const auto it = m_linhas.constFind(juntaChave(k));
    if (it != m_linhas.constEnd())
        for (const Linha &l : it.value())
            out.push_back(&l);
    return out;
}

QVariant RegistroTotal::valor(const QString &coluna) const
{
    // A summed column comes back as its text through paraTexto; a column the level does not sum
    // reads as null.
    if (coluna == Detalhes)
        return m_total.detalhes;
    return m_total.somas.contains(coluna) ? QVariant(m_total.soma(coluna).paraTexto()) : QVariant();
}

}   // namespace zq
