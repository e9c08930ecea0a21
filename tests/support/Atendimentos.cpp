/*
 * Writes service rows for tests through the statement builder, with SQL for the server kind given.
 * Constructing MontaAtendimento inserts the header at once. ordem, plano and origem then insert
 * detail, plan and origin rows under the same key and with the same time stamp, so they only make
 * sense after the constructor. The free functions read rows back by key, and RetiraConsultasDemo
 * deletes the demo rows that would disturb tests counting every service, order and manifest.
 */
#include "Atendimentos.h"

#include "core/db/Comando.h"

namespace zq::test {

using atendimento::ChaveAtendimento;
using atendimento::ChaveDepositante;
using atendimento::Estado;

namespace {

ChaveAtendimento chaveDe(const QString &empresa, const QString &unidade, const QString &depositante, const QString &numero)
{
    const std::optional<ChaveAtendimento> c = ChaveAtendimento::de(empresa, unidade, depositante, numero);
    if (!c)
        throw std::invalid_argument("número de atendimento recusado: " + numero.toStdString());
    return *c;
}

// Parses a dot-decimal text, dereferences it unchecked and writes it as numeric(18,3).
Valor decimal(const QString &texto) { return Numero(*Decimal::lePonto(texto), 18, 3); }

}   // namespace

MontaAtendimento::MontaAtendimento(dao::Database &db, const QString &servidor, const QString &numero, Estado estado,
                                   const QString &depositante, const QString &empresa, const QString &unidade,
                                   const QDateTime &quando)
    : m_db(db), m_servidor(servidor), m_chave(chaveDe(empresa, unidade, depositante, numero)), m_quando(quando)
{
    // Each later state stamps the earlier steps: confirmed is every state but AConfirmar, printed
    // only AEncerrar or Encerrado, and closed only Encerrado. So AEncerrar stamps confirmation and
    // printing and leaves closing NULL.
    const bool confirmado = estado != Estado::AConfirmar;
    const bool impresso = estado == Estado::AEncerrar || estado == Estado::Encerrado;
    const bool encerrado = estado == Estado::Encerrado;
    const QString usuario = QStringLiteral("DEMO");
    // A step not done keeps a 15-wide blank user and a NULL date, not an empty text.
    auto matricula = [&](bool feito) { return Texto(feito ? usuario : QString(), 15); };
    auto data = [&](bool feito) { return feito ? DataHora(quando) : Valor::Nulo(); };
    Comando c = Comando::insercao(QStringLiteral("ATENDIMENTO"));
    // The key's columns come first; valores returns the command so the other columns can be
    // chained onto it.
    m_chave.valores(c)
        .valor(QStringLiteral("MATR_EMISSAO"), Texto(usuario, 15))
        .valor(QStringLiteral("DATA_EMISSAO"), DataHora(quando))
        .valor(QStringLiteral("MATR_IMPRESSAO"), matricula(impresso))
        .valor(QStringLiteral("DATA_IMPRESSAO"), data(impresso))
        .valor(QStringLiteral("MATR_CONFIRMACAO"), matricula(confirmado))
        .valor(QStringLiteral("DATA_CONFIRMACAO"), data(confirmado))
        .valor(QStringLiteral("MATR_ENCERRAMENTO"), matricula(encerrado))
        .valor(QStringLiteral("DATA_ENCERRAMENTO"), data(encerrado));
    // The header is inserted immediately, so it exists as soon as the object is constructed.
    m_db.execute(c.sql(m_servidor));
}

MontaAtendimento &MontaAtendimento::ordem(const QString &numeroOE, const QString &transfere)
{
    Comando c = Comando::insercao(QStringLiteral("ATENDIMENTODET"));
    m_chave.valores(c)
        .valor(QStringLiteral("NUMERO_OE"), Texto(numeroOE, 10))
        .valor(QStringLiteral("MATR_ASSOCIACAO_AT"), Texto(QStringLiteral("DEMO"), 15))
        .valor(QStringLiteral("DATA_ASSOCIACAO_AT"), DataHora(m_quando))
        .valor(QStringLiteral("TRANSF_EXPEDICAO"), Texto(transfere, 1));
    m_db.execute(c.sql(m_servidor));
    return *this;
}

MontaAtendimento &MontaAtendimento::plano(const QString &item, const QString &quantidade, const QString &volumes,
                                          const QString &mensagem)
{
    Comando c = Comando::insercao(QStringLiteral("VERATENDIMENTO"));
    m_chave.valores(c)
        .valor(QStringLiteral("COD_ITEM"), Texto(item, 16))
        .valor(QStringLiteral("QUANTIDADE"), decimal(quantidade))
        .valor(QStringLiteral("VOLUMES"), decimal(volumes))
        .valor(QStringLiteral("MATR_VER"), Texto(QStringLiteral("DEMO"), 15))
        .valor(QStringLiteral("DATA_VER"), DataHora(m_quando))
        .valor(QStringLiteral("MENSAGEM"), Texto(mensagem, 80));
    m_db.execute(c.sql(m_servidor));
    return *this;
}

MontaAtendimento &MontaAtendimento::origem(const QString &item, const QString &localOrigem, const QString &lote,
                                           const QString &quantidade, const QString &localExpedicao)
{
    Comando c = Comando::insercao(QStringLiteral("VERATENDIMENTODET"));
    m_chave.valores(c)
        .valor(QStringLiteral("COD_ITEM"), Texto(item, 16))
        .valor(QStringLiteral("LOCALORIGEM"), Texto(localOrigem, 10))
        .valor(QStringLiteral("LOCALEXP"), Texto(localExpedicao, 10))
        .valor(QStringLiteral("LOTE"), Texto(lote, 15))
        .valor(QStringLiteral("QTD_LOCAL_LOTE"), decimal(quantidade));
    m_db.execute(c.sql(m_servidor));
    return *this;
}

int linhasDoAtendimento(dao::Database &db, const QString &tabela, const ChaveAtendimento &chave)
{
    // These helpers always build SQLite SQL, whatever server kind MontaAtendimento was given.
    const dao::Recordset rs =
        db.openRecordset(Comando::selecao(QStringLiteral("COUNT(*) AS N"), tabela).onde(chave.condicoes()).sql(QStringLiteral("SQLITE")));
    return rs.value(QStringLiteral("N")).toInt();
}

QStringList ordensDoAtendimento(dao::Database &db, const ChaveAtendimento &chave)
{
    dao::Recordset rs = db.openRecordset(Comando::selecao(QStringLiteral("NUMERO_OE"), QStringLiteral("ATENDIMENTODET"))
                                             .onde(chave.condicoes())
                                             .resto(QStringLiteral("ORDER BY NUMERO_OE"))
                                             .sql(QStringLiteral("SQLITE")));
    QStringList ordens;
    for (; !rs.eof(); rs.moveNext())
        ordens << rs.text(QStringLiteral("NUMERO_OE")).trimmed();
    return ordens;
}

QStringList atendimentosDoDepositante(dao::Database &db, const ChaveDepositante &chave)
{
    dao::Recordset rs = db.openRecordset(Comando::selecao(QStringLiteral("ATENDIMENTO"), QStringLiteral("ATENDIMENTO"))
                                             .onde(chave.condicoes())
                                             .resto(QStringLiteral("ORDER BY ATENDIMENTO"))
                                             .sql(QStringLiteral("SQLITE")));
    QStringList numeros;
    for (; !rs.eof(); rs.moveNext())
        numeros << rs.text(QStringLiteral("ATENDIMENTO"));
    return numeros;
}

void RetiraConsultasDemo(dao::Database &db, const QString &servidor)
{
    // Detail tables come before their headers. ROMANEIODET is emptied first so that the last
    // statement finds the manifest headers left with no detail rows and deletes them.
    for (const char *tabela : {"ROMANEIODET", "VERATENDIMENTODET", "VERATENDIMENTO", "ATENDIMENTODET", "ATENDIMENTO",
                               "ORDEMEXPVOL", "ORDEMEXPNF", "ORDEMEXP"})
        db.execute(Comando::exclusao(QString::fromLatin1(tabela))
                       .onde(QStringLiteral("EMPRESA"), Texto(QStringLiteral("01"), 2))
                       .onde(QStringLiteral("TIPO_DEPOSITANTE"), Texto(QStringLiteral("D"), 1))
                       .onde(QStringLiteral("DEPOSITANTE"), Texto(QStringLiteral("00004"), 5))
                       .sql(servidor));
    // The closed orders of 00001 that the invoiced products list.
    for (const char *tabela : {"ORDEMEXPNF", "ORDEMEXP"})
        db.execute(Comando::exclusao(QString::fromLatin1(tabela))
                       .onde(QStringLiteral("EMPRESA"), Texto(QStringLiteral("01"), 2))
                       .onde(QStringLiteral("TIPO_DEPOSITANTE"), Texto(QStringLiteral("D"), 1))
                       .onde(QStringLiteral("DEPOSITANTE"), Texto(QStringLiteral("00001"), 5))
                       .onde(QStringLiteral("NUMERO_OE"), Op::MaiorIgual, Texto(QStringLiteral("0000182001"), 10))
                       .onde(QStringLiteral("NUMERO_OE"), Op::MenorIgual, Texto(QStringLiteral("0000182099"), 10))
                       .sql(servidor));
    // The manifest headers left without orders.
    db.execute(Comando::exclusao(QStringLiteral("ROMANEIO"))
                   .onde(QStringLiteral("EMPRESA"), Texto(QStringLiteral("01"), 2))
                   .ondeNaoExiste(Comando::selecao(QStringLiteral("*"), QStringLiteral("ROMANEIODET"))
                                      .ondeColunas(QStringLiteral("ROMANEIODET.EMPRESA"), QStringLiteral("ROMANEIO.EMPRESA"))
                                      .ondeColunas(QStringLiteral("ROMANEIODET.UNIDADE"), QStringLiteral("ROMANEIO.UNIDADE"))
                                      .ondeColunas(QStringLiteral("ROMANEIODET.ROMANEIO"), QStringLiteral("ROMANEIO.ROMANEIO"))
                                      .ondeColunas(QStringLiteral("ROMANEIODET.TIPO_TRANS"), QStringLiteral("ROMANEIO.TIPO_TRANS"))
                                      .ondeColunas(QStringLiteral("ROMANEIODET.TRANSPORTADORA"),
                                                   QStringLiteral("ROMANEIO.TRANSPORTADORA")))
                   .sql(servidor));
}

}   // namespace zq::test
