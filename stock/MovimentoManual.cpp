/*
 * Holds the SQL texts behind the manual entry and exit window's lookups and checks, and the
 * posting of one movement. PostaMovimento pads every key to its stored width and takes the item
 * lock. Under that lock, postaMovimento rechecks the document number and the balance and reads the
 * item stamp. It then writes the journal row, its observation and the balance change in one
 * transaction. A failure is classified first by rereading whether the journal row committed and
 * then by ReageErroPostagem. Refusals found under the lock are shown as warnings after the lock is
 * released.
 */
#include "stock/MovimentoManual.h"

#include "core/db/BloqueioItem.h"
#include "core/db/Comando.h"
#include "core/db/Conversoes.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "core/forms/Encerramento.h"
#include "core/forms/Erros.h"
#include "core/forms/Mensagens.h"
#include "stock/Bloqueios.h"
#include "stock/EmpresaLogada.h"
#include "stock/Localizacoes.h"
#include "stock/Movimentos.h"
#include "stock/Transferencia.h"

namespace zq::estoque {

namespace {

// The company is a Valor, so window queries can pass Empresa() and the posting can pass the
// station's company through Texto.
Condicoes Diario(const Valor &empresa, const QString &unidade, const QString &item)
{
    Condicoes c;
    c.onde(QStringLiteral("ATRNS_EMPRESA"), empresa)
        .onde(QStringLiteral("ATRNS_UNIDADE"), Texto(unidade, 8))
        .onde(QStringLiteral("ATRNS_COD_ITEM"), Texto(item, 16));
    return c;
}

// Narrows the item's journal to one document type and number; the number goes through Codigo with
// width 10.
Condicoes NumeroDoItem(const Valor &empresa, const QString &unidade, const QString &item, const QString &documento,
                       const QString &numero)
{
    Condicoes c = Diario(empresa, unidade, item);
    c.onde(QStringLiteral("ATRNS_DOCUMENTO"), Texto(documento, 5)).onde(QStringLiteral("ATRNS_NUM_DOCUM"), Codigo(numero, 10));
    return c;
}

}   // namespace

QString ListaTodosItens()
{
    return Comando::selecao(QStringLiteral("AITCD_COD_ITEM AS Codigo, AITCD_DESCRICAO AS Nome"), QStringLiteral("ENGAITCD"))
        .resto(QStringLiteral("ORDER BY 1"))
        .sql();
}

QString ListaDocumentos(const QString &unidade)
{
    return Comando::selecao(QStringLiteral("ADOCU_CODIGO AS Codigo, ADOCU_DESCRICAO AS Nome"), QStringLiteral("GRLADOCU"))
        .onde(QStringLiteral("ADOCU_EMPRESA"), Empresa())
        .onde(QStringLiteral("ADOCU_UNIDADE"), Texto(unidade, 8))
        .onde(QStringLiteral("ADOCU_GENERICO"), Texto(QStringLiteral("S"), 1))
        .onde(QStringLiteral("ADOCU_ESTATISTICA"), Texto(QString(), 1))
        .resto(QStringLiteral("ORDER BY 1"))
        .sql();
}

QString LeituraDocumento(const QString &unidade, const QString &documento)
{
    return Comando::selecao(QStringLiteral("ADOCU_DESCRICAO, ADOCU_SINAL"), QStringLiteral("GRLADOCU"))
        .onde(QStringLiteral("ADOCU_EMPRESA"), Empresa())
        .onde(QStringLiteral("ADOCU_UNIDADE"), Texto(unidade, 8))
        .onde(QStringLiteral("ADOCU_CODIGO"), Texto(documento, 5))
        .onde(QStringLiteral("ADOCU_GENERICO"), Texto(QStringLiteral("S"), 1))
        .onde(QStringLiteral("ADOCU_ESTATISTICA"), Texto(QString(), 1))
        // Only an entry or an exit can be posted: a document of any other sign is refused.
        .ondeEm(QStringLiteral("ADOCU_SINAL"), {Texto(SinalEntrada, 1), Texto(SinalSaida, 1)})
        .sql();
}

// The constant blank Nome gives this list the same Codigo/Nome shape as the others. The numbers
// are ten-digit padded texts, so descending text order puts the highest number first.
QString ListaNumeros(const QString &unidade, const QString &item, const QString &documento)
{
    return Comando::selecao(QStringLiteral("ATRNS_NUM_DOCUM AS Codigo, ' ' AS Nome"), QStringLiteral("ADMATRNS"))
        .onde(Diario(Empresa(), unidade, item))   // sql-check: safe, its values pass through Texto()
        .onde(QStringLiteral("ATRNS_DOCUMENTO"), Texto(documento, 5))
        .resto(QStringLiteral("ORDER BY 1 DESC"))
        .sql();
}

// A returned row means the number is already used for this item and document.
QString LeituraNumero(const QString &unidade, const QString &item, const QString &documento, const QString &numero)
{
    return Comando::selecao(QStringLiteral("ATRNS_NUM_DOCUM"), QStringLiteral("ADMATRNS"))
        .onde(NumeroDoItem(Empresa(), unidade, item, documento, numero))
        .sql();
}

QString LeituraLancamento(const QString &unidade, const QString &item, const QString &documento, const QString &numero,
                          const QString &local, const QString &lote)
{
    return Comando::selecao(QStringLiteral("ATRNS_NUM_DOCUM"), QStringLiteral("ADMATRNS"))
        .onde(NumeroDoItem(Empresa(), unidade, item, documento, numero))
        .onde(QStringLiteral("ATRNS_LOCALIZACAO"), Texto(local, 10))
        .onde(QStringLiteral("ATRNS_LOTE"), Texto(lote, 15))
        .sql();
}

// Listing SUPAEMPR with the owner join means a location is found only when its owner's company row
// exists.
QString LeituraLocalMovimento(const QString &unidade, const QString &local)
{
    return Comando::selecao(QStringLiteral("ALOCA_DESCRICAO"), QStringLiteral("GRLALOCA, SUPAEMPR"))
        .onde(QStringLiteral("ALOCA_EMPRESA"), Empresa())
        .onde(QStringLiteral("ALOCA_UNIDADE"), Texto(unidade, 8))
        .onde(QStringLiteral("ALOCA_LOCALIZACAO"), Texto(local, 10))
        .ondeExpressao(JuncaoDonoLocalSQL())
        .sql();
}

// DISTINCT and the ordering put the nearest code first: the highest below the item, or the lowest
// above it. At either end of the codes the result is empty.
QString LeituraItemVizinho(const QString &unidade, const QString &item, bool anterior)
{
    return Comando::selecao(QStringLiteral("DISTINCT ATRNS_COD_ITEM"), QStringLiteral("ADMATRNS"))
        .onde(QStringLiteral("ATRNS_EMPRESA"), Empresa())
        .onde(QStringLiteral("ATRNS_UNIDADE"), Texto(unidade, 8))
        .onde(QStringLiteral("ATRNS_COD_ITEM"), anterior ? Op::Menor : Op::Maior, Texto(item, 16))
        .resto(anterior ? QStringLiteral("ORDER BY 1 DESC") : QStringLiteral("ORDER BY 1 ASC"))
        .sql();
}

// " 123 " gives "0000000123". An empty text, more than ten characters, or any non-digit such as a
// sign or an inner blank gives nullopt.
std::optional<QString> NumeroMovimento(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty() || t.size() > 10)
        return std::nullopt;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return PreencheNumero(t, 10);
}

// Returns a fragment that starts with " AND " so it can be appended to another statement's
// conditions. The entry sign tests AAPDT_PERMITE_ENT, and every other sign tests
// AAPDT_PERMITE_SAI.
QString FiltroPermissaoAplicacao(const QString &unidade, const QString &sinal)
{
    Condicoes c;
    c.onde(QStringLiteral("AAPDT_UNIDADE"), Texto(unidade, 8))
        .onde(sinal == SinalEntrada ? QStringLiteral("AAPDT_PERMITE_ENT") : QStringLiteral("AAPDT_PERMITE_SAI"),
              Texto(QStringLiteral("S"), 1));
    return QStringLiteral(" AND ") + c.sql() + QLatin1Char(' ');
}

bool AplicacaoEncerradaEm(const QString &dataEncerramento, const QDateTime &agora)
{
    // Compares the current moment's digit text with the closing day at 000000 using a strict >. An
    // application closing on day D is still open at exactly 00:00:00 of D and closed from one
    // second later.
    return TextoDataHoraDigitos(agora) > dataEncerramento.left(8) + QStringLiteral("000000");
}

// Writes one observation line, numbered "01", for the movement's key, using the station's server
// dialect.
QString ComandoObservacao(const PostoEstoque &posto, const MovimentoManual &m)
{
    return Comando::insercao(QStringLiteral("ADMATROB"))
        .valor(QStringLiteral("ATROB_EMPRESA"), Texto(posto.empresa(), 2))
        .valor(QStringLiteral("ATROB_UNIDADE"), Texto(m.unidade, 8))
        .valor(QStringLiteral("ATROB_COD_ITEM"), Texto(m.item, 16))
        .valor(QStringLiteral("ATROB_DOCUMENTO"), Texto(m.documento, 5))
        .valor(QStringLiteral("ATROB_NUM_DOCUM"), Codigo(m.numero, 10))
        .valor(QStringLiteral("ATROB_LOCALIZACAO"), Texto(m.localizacao, 10))
        .valor(QStringLiteral("ATROB_LOTE"), Texto(m.lote, 15))
        .valor(QStringLiteral("ATROB_LINHA"), Texto(QStringLiteral("01"), 2))
        .valor(QStringLiteral("ATROB_OBSERVACAO"), Texto(m.observacao, 55))
        .sql(posto.servidor());
}

namespace {

// Under the lock: the checks that another station may have overtaken, then the transaction.
ResultadoMovimento postaMovimento(const PostoEstoque &posto, ConjuntoBloqueios &travas, const MovimentoManual &m,
                                  std::optional<Lancamento> &aConfirmar)
{
    // The item lock comes first. Every later check and write runs only while it is held.
    if (!travas.bloqueia({m.item}))
        return ResultadoMovimento::ItemBloqueado;

    // The number is reread under the lock, because another station may have posted the same number
    // after the window checked it.
    const QString usado = Comando::selecao(QStringLiteral("ATRNS_NUM_DOCUM"), QStringLiteral("ADMATRNS"))
                              .onde(NumeroDoItem(Texto(posto.empresa(), 2), m.unidade, m.item, m.documento, m.numero))
                              .sql(posto.servidor());
    if (!posto.consulta(usado).eof())
        return ResultadoMovimento::NumeroCadastrado;

    const ChaveSaldo chave{m.unidade, m.item, m.localizacao, m.lote};
    const bool saida = m.sinal == SinalSaida;
    // Only exits check the balance. No balance row or a balance of zero or less gives SemEstoque;
    // a balance of 5 against an exit of 8 gives ExcedeEstoque.
    if (saida) {
        const std::optional<Saldo> saldo = LeSaldo(posto, chave);
        posto.passo(PassoPostagem::AposLeituraOrigem, m.item);
        if (!saldo || saldo->quantidade <= Decimal(0))
            return ResultadoMovimento::SemEstoque;
        if (saldo->quantidade < m.quantidade)
            return ResultadoMovimento::ExcedeEstoque;
    }

    // The stamp, and the item as the window checked it: the item register deletes an item only
    // under its lock, which this posting holds now. Read before the transaction: PostgreSQL's
    // ODBC driver wraps every statement of a transaction but the first in a savepoint, which a
    // read at its head would add to each of its writes.
    const CarimboItens lidos = LeCarimboItens(posto, m.unidade, {m.item});
    if (!lidos.itensCadastrados)
        return ResultadoMovimento::ItemNaoCadastrado;
    const Carimbo &carimbo = lidos.carimbo;
    const Lancamento linha = Lancamento::movimento(m.unidade, m.item, m.documento, m.numero, m.localizacao, m.lote, carimbo,
                                                   m.sinal, m.quantidade, m.aplicacao);
    TransacaoEstoque transacao(posto);
    GravaLancamento(posto, linha);
    posto.executa(ComandoObservacao(posto, m));
    if (saida) {
        // BaixaSaldo can still refuse inside the transaction. Returning before confirma leaves
        // nothing written.
        if (!BaixaSaldo(posto, chave, m.quantidade))
            return ResultadoMovimento::ExcedeEstoque;   // the scope rolls back
    } else {
        AumentaSaldo(posto, chave, m.quantidade, carimbo.data);
    }
    posto.passo(PassoPostagem::AntesConfirmacao, m.item);
    // This is set just before the commit, so if confirma throws, the caller can reread whether
    // this exact row landed. Any earlier failure leaves it empty.
    aConfirmar = linha;
    transacao.confirma();
    return ResultadoMovimento::Postado;
}

}   // namespace

ResultadoMovimento PostaMovimento(const PostoEstoque &posto, const MovimentoManual &movimento)
{
    // The copy is padded to the stored widths so every key matches the fixed-width columns. Any
    // sign other than exit becomes an entry, and the quantity is made absolute, so -3 with the
    // exit sign posts an exit of 3.
    MovimentoManual m = movimento;
    m.unidade = PreencheTexto(m.unidade, 8);
    m.item = PreencheTexto(m.item, 16);
    m.documento = PreencheTexto(m.documento, 5);
    m.numero = PreencheNumero(m.numero, 10);
    m.localizacao = PreencheTexto(m.localizacao, 10);
    m.lote = PreencheTexto(m.lote, 15);
    m.sinal = m.sinal == SinalSaida ? SinalSaida : SinalEntrada;
    m.quantidade = m.quantidade.absoluto();
    m.aplicacao = PreencheTexto(m.aplicacao, 15);
    m.observacao = PreencheTexto(m.observacao, 55);

    ResultadoMovimento r;
    std::optional<Lancamento> aConfirmar;   // the journal row whose commit is under way
    try {
        // The lock set is bound to this station and to the entry and exit program, and is created
        // for each posting.
        ConjuntoBloqueios travas(posto, programa::EntradaSaida);
        r = postaMovimento(posto, travas, m, aConfirmar);
        try {
            travas.libera();
        } catch (const dao::DaoError &) {
            // The posting stands; the release stays due on the connection and runs before its
            // next statement.
        }
    } catch (const std::exception &e) {
        // The movement's scope rolled back and the lock set released before this point.
        switch (ReleSemResposta(posto, e, aConfirmar)) {
        case Releitura::Gravado:
            return ResultadoMovimento::Postado;
        case Releitura::Desconhecido:
            return ResultadoMovimento::Incerto;
        case Releitura::NaoGravado:
            break;   // as any failed statement
        }
        // This is reached only when the row is known not to be written. A locked record or an
        // ordinary failure gets its own result, and a fatal reaction ends as Erro.
        switch (ReageErroPostagem(e, TextoMovimentacaoNaoEfetuada)) {
        case ReacaoPostagem::RegistroBloqueado:
            return ResultadoMovimento::RegistroBloqueado;
        case ReacaoPostagem::Falhou:
            return ResultadoMovimento::Falhou;
        case ReacaoPostagem::Fatal:
            break;
        }
        return ResultadoMovimento::Erro;
    }

    // Only the refusals found under the lock show a warning. Postado and any other result return
    // without a message.
    switch (r) {
    case ResultadoMovimento::ItemBloqueado:
        Aviso(TextoItemBloqueado);
        break;
    case ResultadoMovimento::ItemNaoCadastrado:
        Aviso(TextoItemNaoCadastrado);
        break;
    case ResultadoMovimento::NumeroCadastrado:
        Aviso(TextoNumeroCadastrado);
        break;
    case ResultadoMovimento::SemEstoque:
        Aviso(TextoSemEstoqueMovimento);
        break;
    case ResultadoMovimento::ExcedeEstoque:
        Aviso(TextoExcedeMovimento);
        break;
    default:
        break;
    }
    return r;
}

}   // namespace zq::estoque
