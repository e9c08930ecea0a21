#include "core/db/BloqueioItem.h"

#include "core/db/SqlLiterais.h"

#include <vector>

namespace zq {

namespace {
const QString ArquivoItens = QStringLiteral("ENGAITCD");
}   // namespace

QString ChaveBloqueioItem(const QString &item) { return PreencheTexto(item, 16).leftJustified(80, QLatin1Char(' ')); }

Condicoes CondicoesBloqueioItem(const QString &item)
{
    Condicoes c;
    c.onde(QStringLiteral("ALOCK_ARQUIVO"), TextoLivre(ArquivoItens))
        .onde(QStringLiteral("ALOCK_CHAVE_ARQ"), Texto(ChaveBloqueioItem(item), 80));
    return c;
}

bool TravasComChaveUnica(dao::Database &banco)
{
    return banco.hasUniqueKeyWithin(QStringLiteral("GRLALOCK"), {QStringLiteral("ALOCK_ARQUIVO"), QStringLiteral("ALOCK_CHAVE_ARQ")});
}

Comando InsercaoBloqueioItem(const QString &item, const QString &matricula, const QString &programa)
{
    return Comando::insercao(QStringLiteral("GRLALOCK"))
        .valor(QStringLiteral("ALOCK_ARQUIVO"), TextoLivre(ArquivoItens))
        .valor(QStringLiteral("ALOCK_CHAVE_ARQ"), Texto(ChaveBloqueioItem(item), 80))
        .valor(QStringLiteral("ALOCK_MATRICULA"), Texto(matricula, 15))
        .valor(QStringLiteral("ALOCK_PROGRAMA"), Texto(programa, 40));
}

bool BloqueioDizTransacao(const QString &servidor) { return servidor == servidor::POSTGRESQL; }

QString InsercaoBloqueioItemComTransacao(const QString &item, const QString &matricula, const QString &programa,
                                         const QString &servidor)
{
    const QString sql = InsercaoBloqueioItem(item, matricula, programa).sql(servidor);
    return BloqueioDizTransacao(servidor) ? sql + QStringLiteral(" RETURNING xmin") : sql;
}

Comando ExclusaoBloqueioItemDaTransacao(const QString &item, const QString &transacao)
{
    // xmin is compared with a text literal, which the server reads as a transaction id.
    return Comando::exclusao(QStringLiteral("GRLALOCK")).onde(CondicoesBloqueioItem(item)).onde(QStringLiteral("xmin"), TextoLivre(transacao));
}

Comando ExclusaoBloqueioItem(const QString &item, const QString &matricula, const QString &programa)
{
    return Comando::exclusao(QStringLiteral("GRLALOCK"))
        .onde(CondicoesBloqueioItem(item))
        .onde(QStringLiteral("ALOCK_MATRICULA"), Texto(matricula, 15))
        .onde(QStringLiteral("ALOCK_PROGRAMA"), Texto(programa, 40));
}

Comando ExclusaoBloqueiosItens(const QStringList &itens, const QString &matricula, const QString &programa)
{
    std::vector<Valor> chaves;
    chaves.reserve(size_t(itens.size()));
    for (const QString &item : itens)
        chaves.push_back(Texto(ChaveBloqueioItem(item), 80));
    return Comando::exclusao(QStringLiteral("GRLALOCK"))
        .onde(QStringLiteral("ALOCK_ARQUIVO"), TextoLivre(ArquivoItens))
        .ondeEm(QStringLiteral("ALOCK_CHAVE_ARQ"), chaves)
        .onde(QStringLiteral("ALOCK_MATRICULA"), Texto(matricula, 15))
        .onde(QStringLiteral("ALOCK_PROGRAMA"), Texto(programa, 40));
}

}   // namespace zq
