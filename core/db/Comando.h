#pragma once
// The statement builder: the one way the program writes INSERT, UPDATE and DELETE statements and
// the key conditions of a SELECT. A value never enters SQL as raw text: it is a `Valor` of a
// column type (text of a width, numeric code, number W x D, date, date-time, NULL), rendered by
// the literal builders for the server kind of the login context or for a kind given explicitly.
//
//     const QString sql = Comando::insercao(QStringLiteral("ENGAITCD"))
//         .valor(QStringLiteral("EMPRESA"), Texto(sessao().EmpresaLogada, 2))
//         .valor(QStringLiteral("AITCD_CODIGO"), Texto(ui.txtCódigo->text(), 15))
//         .valor(QStringLiteral("AITCD_PESO"), Numero(peso, 13, 3))
//         .valor(QStringLiteral("AITCD_DATA"), DataHoraAtual())
//         .sql();
//
//     const QString sel = Comando::selecao(QStringLiteral("CODIGO, NOME"), QStringLiteral("CEP"))
//         .onde(QStringLiteral("CODIGO"), Texto(cep, 8))
//         .ondeLiteral(QStringLiteral("NOME"), Prefixo(nome))     // typed '%' matches itself
//         .resto(QStringLiteral("ORDER BY CODIGO"))
//         .sql();
//
// Joins, grouping and ordering stay SQL text written by the developer (`selecao`'s columns and
// source, `resto`); any value inside them goes through the literal builders as well. Ranges and
// date bounds of a selection band, EXISTS / NOT EXISTS and IN over a sub-select are conditions
// of their own, and an INSERT ... SELECT takes its SELECT as a Comando:
//
//     Condicoes c;
//     c.ondeFaixaTexto(QStringLiteral("UNIDADE"), inicio, fim, 8, fimAberto)
//         .ondeLimitesData(QStringLiteral("DATA_EMISSAO"), "01022024", "")
//         .ondeExiste(Comando::selecao(QStringLiteral("*"), QStringLiteral("ATENDIMENTODET"))
//                         .ondeColunas(QStringLiteral("ATENDIMENTODET.EMPRESA"), QStringLiteral("ORDEMEXP.EMPRESA")));
//
// Numbers are always written with "." as the decimal mark, whatever the connection file's
// SeparadorDecimal says: an unquoted "," would split a VALUES list or a SET clause on every
// server. SeparadorDecimal only tells how numbers read back as text are to be understood.

#include "core/db/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace zq {

class Comando;

// One value of a column, rendered for a server kind. Most literals read the same on every
// server and are written once, when the value is made; dates are written for the server asked.
class Valor
{
public:
    using Render = std::function<QString(const QString &servidor)>;
    explicit Valor(Render r) : m_render(std::move(r)) {}
    QString sql(const QString &servidor) const { return m_render ? m_render(servidor) : m_literal; }
    // The literal appended to a statement being written.
    void anexa(QString &destino, const QString &servidor) const
    {
        if (m_render)
            destino += m_render(servidor);
        else
            destino += m_literal;
    }
    // Whether the value is NULL (conditions then use IS NULL / IS NOT NULL).
    bool nulo() const { return m_nulo; }
    static Valor Nulo();
    // The same value with its literal written now, for one server kind: for a value that many
    // statements of one run write alike (a date, a time).
    Valor para(const QString &servidor) const;

private:
    friend struct ValorPronto;   // the literal builders
    friend class Comando;        // writes the fixed literals of further rows at once
    Valor(QString literal, bool nulo) : m_literal(std::move(literal)), m_nulo(nulo) {}
    Render m_render;
    QString m_literal;
    bool m_nulo = false;
};

// Text of a fixed-width column: apostrophes blanked, blank-padded and cut to the width.
Valor Texto(const QString &valor, int largura);
// Text of a variable-width column: apostrophes blanked, cut to the width, not padded
// (largura 0: not cut either).
Valor TextoLivre(const QString &valor, int largura = 0);
// Numeric code kept as text: apostrophes blanked, zero-filled in front and cut to the width.
Valor Codigo(const QString &valor, int largura);
// Number of a NUMERIC(largura, decimais) column: rounded to the decimals, "." as the mark. A value
// whose whole part does not fit raises ErroExecucao 6.
Valor Numero(const Decimal &valor, int largura, int decimais);
// The same from a text as typed: "1.234,5" (Brazilian) or by the number rule (one separator is
// the decimal mark). A text that is no number raises ErroExecucao 13.
Valor Numero(const QString &valor, int largura, int decimais);
Valor Inteiro(long long valor);
// Date and date-time literals of the server kind; an invalid date gives NULL.
Valor Data(const QDate &data);
Valor DataHora(const QDateTime &dataHora);
// The server's current date and date-time expressions.
Valor DataAtual();
Valor DataHoraAtual();
// A column or an expression written by the developer (e.g. "AESTQ_QTDE - 5", another column).
// Never build its text from a typed value.
Valor Expressao(const QString &sqlDoDesenvolvedor);

// Pattern values for LIKE.
// A literal text that must match itself followed by anything: '%', '_' and the escape character
// it holds are escaped, so "50%" finds "50%..." and not "500".
struct Prefixo { QString valor; };
// A literal text that must occur anywhere.
struct Contem { QString valor; };
// A pattern the user typed: its wildcards stay wildcards; apostrophes are still blanked. A
// backslash is plain text on every server (PostgreSQL is told so by "ESCAPE ''").
struct Padrao { QString valor; };

enum class Op { Igual, Diferente, Menor, MenorIgual, Maior, MaiorIgual };

// Conditions joined by AND; usable alone to write the WHERE part of a hand-written SELECT.
class Condicoes
{
public:
    Condicoes &onde(const QString &coluna, const Valor &valor);                 // = (IS NULL for Nulo)
    Condicoes &onde(const QString &coluna, Op op, const Valor &valor);
    Condicoes &ondeLiteral(const QString &coluna, const Prefixo &p);
    Condicoes &ondeLiteral(const QString &coluna, const Contem &c);
    Condicoes &ondePadrao(const QString &coluna, const Padrao &p);
    Condicoes &ondeEm(const QString &coluna, const std::vector<Valor> &valores);
    Condicoes &ondeNulo(const QString &coluna);
    Condicoes &ondeNaoNulo(const QString &coluna);
    // A condition written by the developer.
    Condicoes &ondeExpressao(const QString &sqlDoDesenvolvedor);
    // Two columns equal (a join): "a = b".
    Condicoes &ondeColunas(const QString &colunaA, const QString &colunaB);
    // EXISTS / NOT EXISTS of a sub-select, and a column IN the rows of a one-column sub-select;
    // the sub-select is written for the same server kind as the statement.
    Condicoes &ondeExiste(const Comando &subSelecao);
    Condicoes &ondeNaoExiste(const Comando &subSelecao);
    Condicoes &ondeEm(const QString &coluna, const Comando &subSelecao);

    // Ranges of a selection band: "coluna >= inicio AND coluna <= fim". An end at its open
    // default (fimAberto) sets no upper bound.
    Condicoes &ondeFaixa(const QString &coluna, const Valor &inicio, const Valor &fim, bool fimAberto = false);
    // A range of a CHAR code of that width: both ends blank-padded and cut to it (apostrophes
    // blanked). The bounds ignore trailing blanks on every engine, as a CHAR comparison does on
    // PostgreSQL: a stored code reads the same whether or not it was padded.
    Condicoes &ondeFaixaTexto(const QString &coluna, const QString &inicio, const QString &fim, int largura,
                              bool fimAberto = false);
    // A range of a numeric code kept as text: both ends zero-filled to the width.
    Condicoes &ondeFaixaCodigo(const QString &coluna, const QString &inicio, const QString &fim, int largura,
                               bool fimAberto = false);
    // A company range: the type column joined to the code column ("||" or "+" for the server
    // kind), between the type letter and the code (padded to its width) of each end.
    Condicoes &ondeFaixaTipoCodigo(const QString &colunaTipo, const QString &colunaCodigo, const QString &tipoInicio,
                                   const QString &codigoInicio, const QString &tipoFim, const QString &codigoFim,
                                   int largura, bool fimAberto = false);
    // The bounds of a date range on a date or date-time column: from the first instant of the
    // start day when the start ("DDMMYYYY") is filled, to the last instant of the end day when the
    // end is filled; nothing when both are empty.
    Condicoes &ondeLimitesData(const QString &coluna, const QString &inicio, const QString &fim);

    // The other set's conditions appended.
    Condicoes &e(const Condicoes &outras);

    bool vazio() const { return m_partes.empty(); }
    // "A = 'x' AND B > 2" ("" when empty).
    QString sql() const;
    QString sql(const QString &servidor) const;

private:
    std::vector<std::function<QString(const QString &)>> m_partes;
};

class Comando
{
public:
    static Comando insercao(const QString &tabela);
    static Comando alteracao(const QString &tabela);
    static Comando exclusao(const QString &tabela);
    // SELECT <colunas> FROM <origem>, both developer text (joins included).
    static Comando selecao(const QString &colunas, const QString &origem);
    // INSERT INTO <tabela> (<colunas>) <SELECT>: the rows of a SELECT written into a table.
    static Comando insercaoSelecao(const QString &tabela, const QString &colunas, const Comando &selecao);

    // A column's value: the VALUES of an insert, the SET of an update.
    Comando &valor(const QString &coluna, const Valor &valor);
    // An insert of several rows: the values given after it form the next row, the same columns
    // in the same order as the first row (another column raises std::logic_error).
    Comando &linha();

    Comando &onde(const QString &coluna, const Valor &valor) { m_cond.onde(coluna, valor); return *this; }
    Comando &onde(const QString &coluna, Op op, const Valor &valor) { m_cond.onde(coluna, op, valor); return *this; }
    Comando &ondeLiteral(const QString &coluna, const Prefixo &p) { m_cond.ondeLiteral(coluna, p); return *this; }
    Comando &ondeLiteral(const QString &coluna, const Contem &c) { m_cond.ondeLiteral(coluna, c); return *this; }
    Comando &ondePadrao(const QString &coluna, const Padrao &p) { m_cond.ondePadrao(coluna, p); return *this; }
    Comando &ondeEm(const QString &coluna, const std::vector<Valor> &v) { m_cond.ondeEm(coluna, v); return *this; }
    Comando &ondeNulo(const QString &coluna) { m_cond.ondeNulo(coluna); return *this; }
    Comando &ondeNaoNulo(const QString &coluna) { m_cond.ondeNaoNulo(coluna); return *this; }
    Comando &ondeExpressao(const QString &sql) { m_cond.ondeExpressao(sql); return *this; }
    Comando &ondeColunas(const QString &a, const QString &b) { m_cond.ondeColunas(a, b); return *this; }
    Comando &ondeExiste(const Comando &sub) { m_cond.ondeExiste(sub); return *this; }
    Comando &ondeNaoExiste(const Comando &sub) { m_cond.ondeNaoExiste(sub); return *this; }
    Comando &ondeEm(const QString &coluna, const Comando &sub) { m_cond.ondeEm(coluna, sub); return *this; }
    Comando &ondeFaixaTexto(const QString &coluna, const QString &inicio, const QString &fim, int largura, bool fimAberto = false)
    {
        m_cond.ondeFaixaTexto(coluna, inicio, fim, largura, fimAberto);
        return *this;
    }
    Comando &ondeFaixaCodigo(const QString &coluna, const QString &inicio, const QString &fim, int largura, bool fimAberto = false)
    {
        m_cond.ondeFaixaCodigo(coluna, inicio, fim, largura, fimAberto);
        return *this;
    }
    Comando &ondeLimitesData(const QString &coluna, const QString &inicio, const QString &fim)
    {
        m_cond.ondeLimitesData(coluna, inicio, fim);
        return *this;
    }
    Comando &onde(const Condicoes &c);
    // Developer text after the conditions (GROUP BY, ORDER BY ...).
    Comando &resto(const QString &sqlDoDesenvolvedor);

    // The statement for the login context's server kind, or for the kind given.
    QString sql() const;
    QString sql(const QString &servidor) const;

private:
    enum class Tipo { Insercao, Alteracao, Exclusao, Selecao, InsercaoSelecao };
    Comando(Tipo t, QString tabela, QString colunas = {}) : m_tipo(t), m_tabela(std::move(tabela)), m_colunas(std::move(colunas)) {}
    Tipo m_tipo;
    QString m_tabela;
    QString m_colunas;
    QStringList m_nomes;
    std::vector<Valor> m_valores;
    // The rows after the first (insert), as text: ", (v1, v2, ...)" each. A value written for
    // the server kind only at sql() (a date) waits in m_adiados with its place in the text.
    QString m_textoLinhas;
    std::vector<std::pair<qsizetype, Valor>> m_adiados;
    size_t m_numeroLinhas = 0;   // rows begun after the first
    size_t m_posicaoLinha = 0;   // values given to the last of them
    Condicoes m_cond;
    QString m_resto;
    std::shared_ptr<const Comando> m_selecao;   // INSERT ... SELECT: the SELECT
};

// The text of a LIKE pattern: literal text with '%', '_' and the escape character escaped, for
// the server kind (ACCESS escapes by brackets, the others by "!" and an ESCAPE clause; SQL
// Server and the Sybase servers also escape "[", which opens a set of characters there).
// Apostrophes are blanked as everywhere. Returns the whole "LIKE '...' [ESCAPE '!']" fragment.
QString LikeLiteralSQL(const QString &textoLiteral, bool prefixo, const QString &servidor);
QString LikeLiteralSQL(const QString &textoLiteral, bool prefixo);

}   // namespace zq
