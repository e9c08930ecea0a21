#pragma once
// The grouped fill of a query grid: the records of a SELECT ordered by their group keys, with
// levels declared outermost first. Each level has its key columns and, optionally, a group row
// written when a group opens, a separator row before each of its groups but the first of the
// result, and a total row written when the group closes, with the Decimal sums of the columns it
// names and the count of its detail records. A change of a level's key closes the inner levels
// first (innermost first), then the changed level, then opens it and every inner level again.
//
//     PreenchimentoAgrupado p(saida);
//     p.nivel({{QStringLiteral("DEPOSITANTE")}, escreveDepositante, {}, totalDepositante, {QStringLiteral("QTD")}});
//     p.nivel({{QStringLiteral("NUMERO_OE")}, escreveOrdem});
//     RegistrosDoRecordset fonte(rs);
//     p.preenche(fonte, [&](const Registro &r, int abre) { ... detail row ... });
//
// Also the side read of a consult: one SELECT whose rows the fill looks up by key.

#include "core/db/Decimal.h"
#include "core/forms/JanelaConsulta.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

namespace zq {

namespace dao {
class Database;
class Recordset;
}   // namespace dao

// One record as the fill reads it: a value by column name.
class Registro
{
public:
    virtual ~Registro() = default;
    virtual QVariant valor(const QString &coluna) const = 0;
    // The value's text (a null value reads as empty).
    virtual QString texto(const QString &coluna) const;
    Decimal numero(const QString &coluna) const { return Decimal::deValor(valor(coluna)); }
};

// Records read in order.
class FonteRegistros : public Registro
{
public:
    virtual bool fim() const = 0;
    virtual void proximo() = 0;
};

// The records of a SELECT already opened.
class RegistrosDoRecordset : public FonteRegistros
{
public:
    explicit RegistrosDoRecordset(dao::Recordset &rs) : m_rs(rs) {}
    QVariant valor(const QString &coluna) const override;
    QString texto(const QString &coluna) const override;
    bool fim() const override;
    void proximo() override;

private:
    dao::Recordset &m_rs;
};

// Records held in memory, by column name (the side read's rows, tests).
class RegistrosEmMemoria : public FonteRegistros
{
public:
    using Linha = QMap<QString, QVariant>;
    explicit RegistrosEmMemoria(std::vector<Linha> linhas) : m_linhas(std::move(linhas)) {}
    QVariant valor(const QString &coluna) const override { return m_linhas.at(m_pos).value(coluna); }
    bool fim() const override { return m_pos >= m_linhas.size(); }
    void proximo() override { ++m_pos; }

private:
    std::vector<Linha> m_linhas;
    size_t m_pos = 0;
};

// What a closing group hands its total row: its key texts, its sums by column and its count of
// detail records.
struct TotalGrupo {
    int nivel = 0;
    QStringList chave;
    QMap<QString, Decimal> somas;
    int detalhes = 0;
    Decimal soma(const QString &coluna) const { return somas.value(coluna); }
};

// A closing group's total read as a record: its sums by the columns' names, its count of detail
// records under `Detalhes` (the total row's cells read them so).
class RegistroTotal : public Registro
{
public:
    static inline const QString Detalhes = QStringLiteral("#DETALHES");
    explicit RegistroTotal(const TotalGrupo &t) : m_total(t) {}
    QVariant valor(const QString &coluna) const override;

private:
    const TotalGrupo &m_total;
};

struct NivelGrupo {
    QStringList chaves;
    // The group row, written when the group opens, with its first record in hand.
    std::function<void(SaidaConsulta &, const Registro &)> linhaGrupo;
    // The separator row before each of the level's groups but the first of the result.
    std::function<void(SaidaConsulta &)> separador;
    // The total row, written when the group closes.
    std::function<void(SaidaConsulta &, const TotalGrupo &)> linhaTotal;
    // The columns the total sums (as Decimal).
    QStringList somas;
};

class PreenchimentoAgrupado
{
public:
    explicit PreenchimentoAgrupado(SaidaConsulta &saida) : m_saida(saida) {}

    PreenchimentoAgrupado &nivel(NivelGrupo n);

    // The detail writer: the record, and the first level that opens at it (levels from it inward
    // open; the number of levels when none opens).
    using Detalhe = std::function<void(SaidaConsulta &, const Registro &, int abre)>;
    // Fills the grid from the records; returns the count of detail records.
    int preenche(FonteRegistros &registros, const Detalhe &detalhe);

private:
    struct Estado {
        QStringList chave;
        QMap<QString, Decimal> somas;
        int detalhes = 0;
        int grupos = 0;   // groups opened so far in the result
    };
    void fecha(size_t ate);

    SaidaConsulta &m_saida;
    std::vector<NivelGrupo> m_niveis;
    std::vector<Estado> m_estado;
    bool m_aberto = false;
};

// The side read of a consult: the rows of one SELECT kept by the text of their key columns
// (trailing blanks cut), looked up by the fill. A key may hold several rows, kept in the
// SELECT's order.
class LeituraLateral
{
public:
    void le(dao::Database &banco, const QString &sql, const QStringList &chaves);
    // The first row of that key; nullptr when the SELECT had none.
    const Registro *busca(const QStringList &chave) const;
    // Every row of that key, in the SELECT's order (none when the SELECT had none).
    std::vector<const Registro *> todas(const QStringList &chave) const;
    bool vazia() const { return m_linhas.isEmpty(); }

private:
    class Linha : public Registro
    {
    public:
        QMap<QString, QVariant> valores;
        QVariant valor(const QString &coluna) const override { return valores.value(coluna.toUpper()); }
    };
    QHash<QString, std::vector<Linha>> m_linhas;
};

}   // namespace zq
