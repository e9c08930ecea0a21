#include "core/db/Comando.h"

#include <algorithm>
#include <stdexcept>

#include "core/db/Conversoes.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "platform/DaoSuplementares.h"
#include "platform/Erro.h"

namespace zq {

namespace {

QString aspas(const QString &t)
{
    RecusaNulo(t);
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

// Rough size of one rendered value, to reserve a statement's text at once.
constexpr qsizetype TamanhoTipico = 12;

bool ehServidorColchete(const QString &k)
{
    return k == servidor::SQLSERVER || k == servidor::SYBASESRV || k == servidor::SYBASEANY;
}

QString textoOp(Op op)
{
    switch (op) {
    case Op::Igual: return QStringLiteral(" = ");
    case Op::Diferente: return QStringLiteral(" <> ");
    case Op::Menor: return QStringLiteral(" < ");
    case Op::MenorIgual: return QStringLiteral(" <= ");
    case Op::Maior: return QStringLiteral(" > ");
    case Op::MaiorIgual: return QStringLiteral(" >= ");
    }
    return QStringLiteral(" = ");
}

// A number's text with "." for a NUMERIC(largura, decimais) column; a whole part wider than the
// column raises ErroExecucao 6.
QString textoNumero(const Decimal &valor, int largura, int decimais)
{
    const QString t = valor.textoSQL(decimais, QLatin1Char('.'));
    qsizetype inteiros = t.indexOf(QLatin1Char('.'));
    if (inteiros < 0)
        inteiros = t.size();
    if (t.startsWith(QLatin1Char('-')))
        --inteiros;
    if (inteiros > std::max(1, largura - decimais))
        throw ErroExecucao(ErroEstouro, QStringLiteral("Estouro: %1 não cabe em %2,%3").arg(t).arg(largura).arg(decimais));
    return t;
}

}   // namespace

// Makes the values whose literal is the same on every server kind.
struct ValorPronto
{
    static Valor de(QString literal, bool nulo = false) { return Valor(std::move(literal), nulo); }
};

Valor Valor::Nulo() { return ValorPronto::de(QStringLiteral("NULL"), true); }

Valor Valor::para(const QString &servidor) const { return m_render ? ValorPronto::de(m_render(servidor), m_nulo) : *this; }

Valor Texto(const QString &valor, int largura)
{
    if (largura < 0)
        return ValorPronto::de(aspas(PreencheTexto(valor, largura)));
    RecusaNulo(valor);
    // The quotes and the padded text in one allocation.
    QString t(largura + 2, QLatin1Char(' '));
    QChar *para = t.data();
    para[0] = para[largura + 1] = QLatin1Char('\'');
    const qsizetype n = dao::wholeUnitsWithin(valor, largura);
    const QChar *de = valor.constData();
    for (qsizetype i = 0; i < n; ++i)
        para[i + 1] = de[i] == QLatin1Char('\'') ? QLatin1Char(' ') : de[i];
    return ValorPronto::de(std::move(t));
}

Valor TextoLivre(const QString &valor, int largura)
{
    QString t = TiraAspas(valor);
    if (largura > 0)
        t.truncate(dao::wholeUnitsWithin(t, largura));
    return ValorPronto::de(aspas(t));
}

Valor Codigo(const QString &valor, int largura) { return ValorPronto::de(aspas(PreencheNumero(valor, largura))); }

Valor Numero(const Decimal &valor, int largura, int decimais) { return ValorPronto::de(textoNumero(valor, largura, decimais)); }

Valor Numero(const QString &valor, int largura, int decimais)
{
    bool largo = false;
    std::optional<Decimal> d = Decimal::leRegional(valor, &largo);
    if (!d && !largo)
        d = Decimal::lePorRegra(valor, &largo);
    if (!d && largo)
        throw ErroExecucao(ErroEstouro, QStringLiteral("Overflow: ") + valor);
    if (!d)
        throw ErroExecucao(ErroTipoIncompativel, QStringLiteral("Tipo incompatível: ") + valor);
    return Numero(*d, largura, decimais);
}

Valor Inteiro(long long valor) { return ValorPronto::de(QString::number(valor)); }

Valor Data(const QDate &data)
{
    if (!data.isValid())
        return Valor::Nulo();
    return Valor([data](const QString &k) { return DataSQL(data, k); });
}

Valor DataHora(const QDateTime &dataHora)
{
    // Read from its own date and time: a local time a zone's gap skips is still that moment.
    if (!dataHora.date().isValid())
        return Valor::Nulo();
    const QString t = dataHora.date().toString(QStringLiteral("ddMMyyyy")) + dataHora.time().toString(QStringLiteral("HHmmss"));
    return Valor([t](const QString &k) { return DataHoraSQL(t, k); });
}

Valor DataAtual() { return Valor([](const QString &k) { return DataAtualSQL(k); }); }
Valor DataHoraAtual() { return Valor([](const QString &k) { return HoraAtualSQL(k); }); }

Valor Expressao(const QString &sqlDoDesenvolvedor) { return ValorPronto::de(sqlDoDesenvolvedor); }

QString LikeLiteralSQL(const QString &textoLiteral, bool prefixo)
{
    return LikeLiteralSQL(textoLiteral, prefixo, sessao().ServidorDados);
}

QString LikeLiteralSQL(const QString &textoLiteral, bool prefixo, const QString &k)
{
    RecusaNulo(textoLiteral);
    const QString guardado = TiraAspas(textoLiteral);
    QString esc;
    const bool access = k == servidor::ACCESS;
    // SQL Server and both Sybase servers also read "[...]" as a set of characters; Oracle
    // refuses the escape character before anything but '%', '_' and itself.
    const bool colchete = ehServidorColchete(k);
    for (const QChar c : guardado) {
        if (access) {
            if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('[')
                || c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('#'))
                esc += QLatin1Char('[') + QString(c) + QLatin1Char(']');
            else
                esc += c;
        } else {
            if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('!')
                || (colchete && c == QLatin1Char('[')))
                esc += QLatin1Char('!');
            esc += c;
        }
    }
    const QString padrao = (prefixo ? QString() : QStringLiteral("%")) + esc + QStringLiteral("%");
    if (access)
        return QStringLiteral("LIKE ") + aspas(padrao);
    return QStringLiteral("LIKE ") + aspas(padrao) + QStringLiteral(" ESCAPE '!'");
}

Condicoes &Condicoes::onde(const QString &coluna, const Valor &valor)
{
    if (valor.nulo())
        return ondeNulo(coluna);
    return onde(coluna, Op::Igual, valor);
}

Condicoes &Condicoes::onde(const QString &coluna, Op op, const Valor &valor)
{
    if (valor.nulo() && (op == Op::Igual || op == Op::Diferente)) {
        return op == Op::Igual ? ondeNulo(coluna) : ondeNaoNulo(coluna);
    }
    m_partes.push_back([coluna, op, valor](const QString &k) { return coluna + textoOp(op) + valor.sql(k); });
    return *this;
}

Condicoes &Condicoes::ondeLiteral(const QString &coluna, const Prefixo &p)
{
    const QString v = p.valor;
    m_partes.push_back([coluna, v](const QString &k) { return coluna + QLatin1Char(' ') + LikeLiteralSQL(v, true, k); });
    return *this;
}

Condicoes &Condicoes::ondeLiteral(const QString &coluna, const Contem &c)
{
    const QString v = c.valor;
    m_partes.push_back([coluna, v](const QString &k) { return coluna + QLatin1Char(' ') + LikeLiteralSQL(v, false, k); });
    return *this;
}

Condicoes &Condicoes::ondePadrao(const QString &coluna, const Padrao &p)
{
    const QString v = LivreSQL(p.valor);
    // PostgreSQL alone reads a backslash in a pattern as an escape (and refuses one at the end):
    // without an escape character the typed pattern means the same on every server.
    m_partes.push_back([coluna, v](const QString &k) {
        return coluna + QStringLiteral(" LIKE ") + v + (k == servidor::POSTGRESQL ? QStringLiteral(" ESCAPE ''") : QString());
    });
    return *this;
}

Condicoes &Condicoes::ondeEm(const QString &coluna, const std::vector<Valor> &valores)
{
    m_partes.push_back([coluna, valores](const QString &k) {
        if (valores.empty())
            return QStringLiteral("1 = 0");   // IN () is no valid SQL; an empty list matches nothing
        QStringList t;
        for (const Valor &v : valores)
            t << v.sql(k);
        return coluna + QStringLiteral(" IN (") + t.join(QStringLiteral(", ")) + QLatin1Char(')');
    });
    return *this;
}

Condicoes &Condicoes::ondeNulo(const QString &coluna)
{
    m_partes.push_back([coluna](const QString &) { return coluna + QStringLiteral(" IS NULL"); });
    return *this;
}

Condicoes &Condicoes::ondeNaoNulo(const QString &coluna)
{
    m_partes.push_back([coluna](const QString &) { return coluna + QStringLiteral(" IS NOT NULL"); });
    return *this;
}

Condicoes &Condicoes::ondeExpressao(const QString &sqlDoDesenvolvedor)
{
    m_partes.push_back([sqlDoDesenvolvedor](const QString &) { return QLatin1Char('(') + sqlDoDesenvolvedor + QLatin1Char(')'); });
    return *this;
}

Condicoes &Condicoes::ondeColunas(const QString &colunaA, const QString &colunaB)
{
    QString t = colunaA + QStringLiteral(" = ") + colunaB;
    m_partes.push_back([t](const QString &) { return t; });
    return *this;
}

Condicoes &Condicoes::ondeExiste(const Comando &subSelecao)
{
    m_partes.push_back([subSelecao](const QString &k) { return QStringLiteral("EXISTS (") + subSelecao.sql(k) + QLatin1Char(')'); });
    return *this;
}

Condicoes &Condicoes::ondeNaoExiste(const Comando &subSelecao)
{
    m_partes.push_back([subSelecao](const QString &k) { return QStringLiteral("NOT EXISTS (") + subSelecao.sql(k) + QLatin1Char(')'); });
    return *this;
}

Condicoes &Condicoes::ondeEm(const QString &coluna, const Comando &subSelecao)
{
    m_partes.push_back([coluna, subSelecao](const QString &k) { return coluna + QStringLiteral(" IN (") + subSelecao.sql(k) + QLatin1Char(')'); });
    return *this;
}

Condicoes &Condicoes::ondeFaixa(const QString &coluna, const Valor &inicio, const Valor &fim, bool fimAberto)
{
    onde(coluna, Op::MaiorIgual, inicio);
    if (!fimAberto)
        onde(coluna, Op::MenorIgual, fim);
    return *this;
}

Condicoes &Condicoes::ondeFaixaTexto(const QString &coluna, const QString &inicio, const QString &fim, int largura,
                                     bool fimAberto)
{
    // A CHAR comparison on PostgreSQL (and the other servers) ignores trailing blanks; SQLite
    // compares the stored text as it is. The start is written without its padding, which reads
    // the same everywhere; on SQLite the end compares the code without its trailing blanks, the
    // bound before it keeping the index in use (a code whose text is at most the end's sorts
    // before the end followed by "!", the character after the blank).
    QString de = PreencheTexto(TiraAspas(inicio), largura);
    while (de.endsWith(QLatin1Char(' ')))
        de.chop(1);
    onde(coluna, Op::MaiorIgual, ValorPronto::de(aspas(de)));
    if (fimAberto)
        return *this;
    QString ate = PreencheTexto(TiraAspas(fim), largura);
    const QString ateCompleto = aspas(ate);
    while (ate.endsWith(QLatin1Char(' ')))
        ate.chop(1);
    m_partes.push_back([coluna, ateCompleto, ate](const QString &k) {
        if (k != servidor::SQLITE)
            return coluna + QStringLiteral(" <= ") + ateCompleto;
        return coluna + QStringLiteral(" < ") + aspas(ate + QLatin1Char('!')) + QStringLiteral(" AND RTRIM(") + coluna
               + QStringLiteral(") <= ") + aspas(ate);
    });
    return *this;
}

Condicoes &Condicoes::ondeFaixaCodigo(const QString &coluna, const QString &inicio, const QString &fim, int largura,
                                      bool fimAberto)
{
    return ondeFaixa(coluna, Codigo(inicio, largura), Codigo(fim, largura), fimAberto);
}

Condicoes &Condicoes::ondeFaixaTipoCodigo(const QString &colunaTipo, const QString &colunaCodigo, const QString &tipoInicio,
                                          const QString &codigoInicio, const QString &tipoFim, const QString &codigoFim,
                                          int largura, bool fimAberto)
{
    const QString de = aspas(PreencheTexto(TiraAspas(tipoInicio), 1) + PreencheTexto(TiraAspas(codigoInicio), largura));
    const QString ate = aspas(PreencheTexto(TiraAspas(tipoFim), 1) + PreencheTexto(TiraAspas(codigoFim), largura));
    m_partes.push_back([colunaTipo, colunaCodigo, de, ate, fimAberto](const QString &k) {
        const QString juncao = colunaTipo + ConcatenaSQL(k) + colunaCodigo;
        QString t = juncao + QStringLiteral(" >= ") + de;
        if (!fimAberto)
            t += QStringLiteral(" AND ") + juncao + QStringLiteral(" <= ") + ate;
        return t;
    });
    return *this;
}

Condicoes &Condicoes::ondeLimitesData(const QString &coluna, const QString &inicio, const QString &fim)
{
    // A period typed into a selection keeps few of the years' rows. Without statistics SQLite's
    // planner takes it for a wide range and prefers an index that gives the grouping's order;
    // marked unlikely, it searches the index that starts with the date.
    const auto limite = [coluna](const QString &op, const QString &literal, const QString &k) {
        const QString t = coluna + op + literal;
        return k == servidor::SQLITE ? QStringLiteral("unlikely(") + t + QLatin1Char(')') : t;
    };
    const QString de = inicio.trimmed();
    const QString ate = fim.trimmed();
    if (!de.isEmpty())
        m_partes.push_back([limite, de](const QString &k) {
            return limite(QStringLiteral(" >= "), DataHoraSQL(de + QStringLiteral("000000"), k), k);
        });
    if (!ate.isEmpty())
        m_partes.push_back([limite, ate](const QString &k) {
            return limite(QStringLiteral(" <= "), DataHoraSQL(ate + QStringLiteral("235959"), k), k);
        });
    return *this;
}

Condicoes &Condicoes::e(const Condicoes &outras)
{
    m_partes.insert(m_partes.end(), outras.m_partes.begin(), outras.m_partes.end());
    return *this;
}

QString Condicoes::sql() const { return sql(sessao().ServidorDados); }

QString Condicoes::sql(const QString &k) const
{
    QStringList t;
    for (const auto &p : m_partes)
        t << p(k);
    return t.join(QStringLiteral(" AND "));
}

Comando Comando::insercao(const QString &tabela) { return Comando(Tipo::Insercao, tabela); }
Comando Comando::alteracao(const QString &tabela) { return Comando(Tipo::Alteracao, tabela); }
Comando Comando::exclusao(const QString &tabela) { return Comando(Tipo::Exclusao, tabela); }
Comando Comando::selecao(const QString &colunas, const QString &origem) { return Comando(Tipo::Selecao, origem, colunas); }

Comando Comando::insercaoSelecao(const QString &tabela, const QString &colunas, const Comando &selecao)
{
    Comando c(Tipo::InsercaoSelecao, tabela, colunas);
    c.m_selecao = std::make_shared<const Comando>(selecao);
    return c;
}

Comando &Comando::valor(const QString &coluna, const Valor &v)
{
    if (m_numeroLinhas > 0) {
        const size_t n = m_valores.size();
        if (m_tipo != Tipo::Insercao || m_posicaoLinha >= n)
            throw std::logic_error("a further row names other columns than the first");
        const QString &nome = m_nomes[qsizetype(m_posicaoLinha)];
        if (nome.constData() != coluna.constData() && nome != coluna)
            throw std::logic_error("a further row names other columns than the first");
        m_textoLinhas += m_posicaoLinha == 0 ? QStringView(u", (") : QStringView(u", ");
        if (v.m_render)
            m_adiados.emplace_back(m_textoLinhas.size(), v);
        else
            m_textoLinhas += v.m_literal;
        if (++m_posicaoLinha == n)
            m_textoLinhas += u')';
        return *this;
    }
    m_nomes << coluna;
    m_valores.push_back(v);
    return *this;
}

Comando &Comando::linha()
{
    if (m_tipo != Tipo::Insercao || m_valores.empty() || (m_numeroLinhas > 0 && m_posicaoLinha != m_valores.size()))
        throw std::logic_error("a further row begins before the row before it is whole");
    if (m_numeroLinhas++ == 0) {
        // Room for a few dozen rows about as long as the first.
        qsizetype primeira = 4;
        for (const Valor &v : m_valores)
            primeira += 2 + (v.m_render ? TamanhoTipico : v.m_literal.size());
        m_textoLinhas.reserve(32 * primeira);
    }
    m_posicaoLinha = 0;
    return *this;
}

Comando &Comando::onde(const Condicoes &c)
{
    m_cond.e(c);
    return *this;
}

Comando &Comando::resto(const QString &sqlDoDesenvolvedor)
{
    m_resto = sqlDoDesenvolvedor;
    return *this;
}

QString Comando::sql() const { return sql(sessao().ServidorDados); }

QString Comando::sql(const QString &k) const
{
    QString s;
    switch (m_tipo) {
    case Tipo::Insercao: {
        if (m_numeroLinhas > 0 && m_posicaoLinha != m_valores.size())
            throw std::logic_error("a further row lacks columns of the first");
        s.reserve(64 + m_tabela.size() + m_nomes.size() * TamanhoTipico + m_textoLinhas.size());
        s += QLatin1String("INSERT INTO ") + m_tabela + QLatin1String(" (") + m_nomes.join(QLatin1String(", ")) + QLatin1String(") VALUES (");
        for (size_t i = 0; i < m_valores.size(); ++i) {
            if (i)
                s += QLatin1String(", ");
            m_valores[i].anexa(s, k);
        }
        s += QLatin1Char(')');
        qsizetype feito = 0;
        for (const auto &[onde, v] : m_adiados) {
            s += QStringView(m_textoLinhas).sliced(feito, onde - feito);
            v.anexa(s, k);
            feito = onde;
        }
        s += QStringView(m_textoLinhas).sliced(feito);
        return s;
    }
    case Tipo::Alteracao: {
        QStringList sets;
        for (int i = 0; i < m_nomes.size(); ++i)
            sets << m_nomes[i] + QStringLiteral(" = ") + m_valores[size_t(i)].sql(k);
        s = QStringLiteral("UPDATE ") + m_tabela + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "));
        break;
    }
    case Tipo::Exclusao:
        s = QStringLiteral("DELETE FROM ") + m_tabela;
        break;
    case Tipo::Selecao:
        s = QStringLiteral("SELECT ") + m_colunas + QStringLiteral(" FROM ") + m_tabela;
        break;
    case Tipo::InsercaoSelecao:
        // The SELECT carries its own conditions and ordering.
        return QStringLiteral("INSERT INTO ") + m_tabela + QStringLiteral(" (") + m_colunas + QStringLiteral(") ") + m_selecao->sql(k);
    }
    const QString w = m_cond.sql(k);
    if (!w.isEmpty())
        s += QStringLiteral(" WHERE ") + w;
    if (!m_resto.isEmpty())
        s += QLatin1Char(' ') + m_resto;
    return s;
}

}   // namespace zq
