/*
 * Stores an order's free-text note as numbered rows of ORDEMEXPOBS, reads it back, and copies one
 * order's note to a range of the service's other orders. Box text is turned to CR LF line ends,
 * cleaned, and cut into rows of LarguraLinha places, at most MaximoLinhas of them. Reading joins
 * the rows again in LINHA order. Each write runs in its own TransacaoEstoque and calls the posting
 * step before confirming. The copy opens one transaction per target order and stops at the first
 * lock or duplicate key.
 */
#include "shipping/Observacoes.h"

#include "core/db/Conversoes.h"
#include "core/db/SqlLiterais.h"
#include "picking/Juncoes.h"
#include "platform/Dao.h"
#include "shipping/ColunasOrdem.h"

#include <limits>

namespace zq::observacoes {

// ---- The codec ---------------------------------------------------------------------------------

QString TextoDaCaixa(const QString &textoCaixa)
{
    // CR LF must become LF first; turning lone CR into LF earlier would make CR LF two breaks.
    // "a\r\nb\rc" becomes "a\nb\nc", then "a\r\nb\r\nc".
    QString t = textoCaixa;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QChar(QChar::ParagraphSeparator), QLatin1Char('\n'));
    t.replace(QChar(QChar::LineSeparator), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}

QString Limpa(const QString &texto)
{
    // Works on a copy, so the caller's text is left as it was.
    QString t = texto;
    TiraAspas(t);
    TiraControles(t);
    return t;
}

namespace {

// The rows as 55 places cut the text, at most 'maximo' of them.
QStringList cortaLinhas(const QString &limpo, int maximo)
{
    // Each step offers CortaInteiro one character past the width and lets it keep at most
    // LarguraLinha. The next row starts right after what was kept, so the rows joined give back
    // the text they cover. Empty text gives no rows.
    QStringList out;
    qsizetype desde = 0;
    for (int n = 0; n < maximo && desde < limpo.size(); ++n) {
        out << CortaInteiro(limpo.mid(desde, LarguraLinha + 1), LarguraLinha);
        desde += out.back().size();
    }
    return out;
}

}   // namespace

// A note longer than MaximoLinhas rows loses its tail here; CabeInteira tells beforehand.
QStringList Pedacos(const QString &limpo) { return cortaLinhas(limpo, MaximoLinhas); }

// Nothing goes between rows, because the cut kept every character, blanks included.
QString Junta(const QStringList &linhas) { return linhas.join(QString()); }

// False only when the text needs more than MaximoLinhas rows, since the joined rows then come out
// shorter than the text.
bool CabeInteira(const QString &limpo) { return Junta(Pedacos(limpo)).size() == limpo.size(); }

// Two digits so LINHA sorts as text in number order: 1 gives "01", 12 gives "12".
QString NumeroLinha(int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); }

LayoutEnter LayoutDoEnter(const QString &texto)
{
    // The row the text ends on, as the rows cut it (past the 99th too: the question comes later).
    const QStringList linhas = cortaLinhas(texto, std::numeric_limits<int>::max());
    // Empty text counts as a last row of 0 places and gives {56, 1}. A last row of 20 places gives
    // {36, 1}; a full row of 55 gives {0, 0}.
    const qsizetype ultima = linhas.isEmpty() ? 0 : linhas.back().size();
    if (ultima == LarguraLinha)
        return {0, 0};
    return {int(LarguraLinha + 1 - ultima), 1};
}

// ---- Reads and writes of one order --------------------------------------------------------------

namespace {

const QString Tabela = QStringLiteral("ORDEMEXPOBS");

// "b INNER JOIN a ON" the same order in both (developer text of table names).
QString juncaoOrdem(const QString &b, const QString &a)
{
    // MesmaOrdem takes the tables in the opposite order to the text's "b INNER JOIN a".
    return b + QStringLiteral(" INNER JOIN ") + a + QStringLiteral(" ON ") + juncao::MesmaOrdem(a, b).sql();
}

// The rows of the cleaned note as one insert each, in the transaction the caller opened.
void insereLinhas(const PostoEstoque &posto, const ChaveOrdem &ordem, const QString &limpo)
{
    // Rows are numbered from "01" in cut order. Empty text inserts nothing. The key columns take
    // their fixed widths (2, 8, 1, 5, 10).
    const QStringList pedacos = Pedacos(limpo);
    for (int i = 0; i < pedacos.size(); ++i) {
        posto.executa(Comando::insercao(Tabela)
                          .valor(QStringLiteral("EMPRESA"), Texto(ordem.chave.empresa(), 2))
                          .valor(QStringLiteral("UNIDADE"), Texto(ordem.chave.unidade(), 8))
                          .valor(QStringLiteral("TIPO_DEPOSITANTE"), Texto(ordem.chave.tipoDepositante(), 1))
                          .valor(QStringLiteral("DEPOSITANTE"), Texto(ordem.chave.depositante(), 5))
                          .valor(QStringLiteral("NUMERO_OE"), Texto(ordem.ordem, 10))
                          .valor(QStringLiteral("LINHA"), Texto(NumeroLinha(i + 1), 2))
                          .valor(QStringLiteral("OBSERVACAO"), TextoLivre(pedacos.at(i), LarguraLinha))
                          .sql(posto.servidor()));
    }
}

void excluiLinhas(const PostoEstoque &posto, const ChaveOrdem &ordem)
{
    // Removes every note row of the order, whatever their count.
    posto.executa(Comando::exclusao(Tabela).onde(ordem.condicoes()).sql(posto.servidor()));
}

}   // namespace

ChaveOrdem::ChaveOrdem(const ChaveDepositante &c, const QString &numero) : chave(c), ordem(atendimento::NumeroOrdem(numero))
{
}

Condicoes ChaveOrdem::condicoes(const QString &tabela) const
{
    Condicoes c = chave.condicoes(tabela);
    // The order number joins the depositor's conditions, qualified by the table when one is given.
    c.onde(coluna(tabela, "NUMERO_OE"), Texto(ordem, 10));
    return c;
}

Observacao LeObservacao(const PostoEstoque &posto, const ChaveOrdem &ordem)
{
    // The inner join means an order without note rows yields no row at all.
    const QString sql =
        Comando::selecao(QStringLiteral("ORDEMEXPOBS.OBSERVACAO, ORDEMEXP.MATR_EMISSAO_OE, ORDEMEXP.DATA_EMISSAO_OE"),
                         juncaoOrdem(QStringLiteral("ORDEMEXP"), QStringLiteral("ORDEMEXPOBS")))
            .onde(ordem.condicoes(QStringLiteral("ORDEMEXP")))
            .resto(QStringLiteral("ORDER BY ORDEMEXPOBS.LINHA"))
            .sql(posto.servidor());
    Observacao o;
    QStringList linhas;
    for (dao::Recordset rs = posto.consulta(sql); !rs.eof(); rs.moveNext()) {
        // Author and date come from the first row, since every row of one order joins the same
        // ORDEMEXP row. With no rows, existe stays false and texto is empty.
        if (!o.existe) {
            o.existe = true;
            o.matricula = SemBrancosFinais(rs.text(QStringLiteral("MATR_EMISSAO_OE")));
            o.emissao = DataLida(rs.value(QStringLiteral("DATA_EMISSAO_OE")));
        }
        linhas << rs.text(QStringLiteral("OBSERVACAO"));
    }
    o.texto = Junta(linhas);
    return o;
}

void IncluiObservacao(const PostoEstoque &posto, const ChaveOrdem &ordem, const QString &limpo)
{
    // An empty note opens no transaction and writes nothing.
    if (limpo.isEmpty())
        return;
    // confirma is the last step, so a failing insert or posting step leaves the transaction
    // unconfirmed.
    TransacaoEstoque transacao(posto);
    insereLinhas(posto, ordem, limpo);
    posto.passo(PassoPostagem::AntesConfirmacao, ordem.ordem);
    transacao.confirma();
}

void AlteraObservacao(const PostoEstoque &posto, const ChaveOrdem &ordem, const QString &limpo)
{
    TransacaoEstoque transacao(posto);
    // Deleting first keeps the new rows, numbered again from "01", from meeting the old ones, and
    // a shorter note leaves none of the old rows behind. An empty note only deletes.
    excluiLinhas(posto, ordem);
    insereLinhas(posto, ordem, limpo);
    posto.passo(PassoPostagem::AntesConfirmacao, ordem.ordem);
    transacao.confirma();
}

void ExcluiObservacao(const PostoEstoque &posto, const ChaveOrdem &ordem)
{
    TransacaoEstoque transacao(posto);
    excluiLinhas(posto, ordem);
    posto.passo(PassoPostagem::AntesConfirmacao, ordem.ordem);
    transacao.confirma();
}

// ---- The copy ------------------------------------------------------------------------------------

QString NumeroFaixa(const QString &digitado) { return TiraAspas(digitado).rightJustified(10, QLatin1Char('0')); }

QStringList OrdensDestino(const PostoEstoque &posto, const FaixaCopia &faixa)
{
    // The bounds are 10-character texts padded with zeros, as NumeroFaixa gives them ("123"
    // becomes "0000000123"), so text order matches number order. The origin is left out even
    // inside the range.
    const QString sql = Comando::selecao(QStringLiteral("NUMERO_OE"), QStringLiteral("ATENDIMENTODET"))
                            .onde(faixa.atendimento.condicoes())
                            .onde(QStringLiteral("NUMERO_OE"), Op::MaiorIgual, Texto(faixa.inicial, 10))
                            .onde(QStringLiteral("NUMERO_OE"), Op::MenorIgual, Texto(faixa.final, 10))
                            .onde(QStringLiteral("NUMERO_OE"), Op::Diferente, Texto(faixa.origem, 10))
                            .resto(QStringLiteral("ORDER BY NUMERO_OE"))
                            .sql(posto.servidor());
    QStringList out;
    for (dao::Recordset rs = posto.consulta(sql); !rs.eof(); rs.moveNext())
        out << rs.text(QStringLiteral("NUMERO_OE"));
    return out;
}

ResultadoCopia CopiaObservacao(const PostoEstoque &posto, const FaixaCopia &faixa, const QStringList &destinos)
{
    const QString k = posto.servidor();
    const ChaveDepositante &dep = faixa.atendimento;
    const ChaveOrdem origem(dep, faixa.origem);
    ResultadoCopia r;
    for (const QString &d : destinos) {
        // The origin's number stays fixed while only the target changes.
        const ChaveOrdem destino(dep, d);
        // The origin's rows under the target's key: the company, unit and depositor are the same.
        const Comando linhasOrigem =
            Comando::selecao(QStringLiteral("EMPRESA, UNIDADE, TIPO_DEPOSITANTE, DEPOSITANTE, ")
                                 + Texto(destino.ordem, 10).sql(k) + QStringLiteral(", LINHA, OBSERVACAO"),
                             Tabela)
                .onde(origem.condicoes());
        try {
            // One transaction per target, so the targets already confirmed keep their copy when a
            // later one fails.
            TransacaoEstoque transacao(posto);
            excluiLinhas(posto, destino);
            // The insert copies the origin's rows with the target's number put in as a literal. An
            // origin with no rows leaves the target with none.
            posto.executa(Comando::insercaoSelecao(
                              Tabela, QStringLiteral("EMPRESA, UNIDADE, TIPO_DEPOSITANTE, DEPOSITANTE, NUMERO_OE, LINHA, OBSERVACAO"),
                              linhasOrigem)
                              .sql(k));
            posto.passo(PassoPostagem::AntesConfirmacao, destino.ordem);
            transacao.confirma();
        } catch (const dao::DaoError &e) {
            // Only a lock or a duplicate key stops the copy quietly, naming the order it stopped
            // at. Any other database error is raised again.
            if (!e.isLocked() && !e.isDuplicateKey())
                throw;
            r.parada = e.isLocked() ? ParadaCopia::Bloqueio : ParadaCopia::ChaveDuplicada;
            r.ordemParada = destino.ordem;
            return r;
        }
        // An order counts as copied only after its transaction is confirmed.
        r.copiadas << destino.ordem;
    }
    return r;
}

QString SqlListaOrdensAtendimento(const ChaveAtendimento &atendimento, const QString &servidor)
{
    // CODIGO is the order number and NOME the carrier's name. Orders without an ORDEMEXP row, or
    // whose carrier has no SUPAEMPR row, are not listed.
    return Comando::selecao(QStringLiteral("ATENDIMENTODET.NUMERO_OE AS CODIGO, SUPAEMPR.AEMPR_RAZAO_SOCIAL AS NOME"),
                            juncaoOrdem(QStringLiteral("ATENDIMENTODET"), QStringLiteral("ORDEMEXP"))
                                + QStringLiteral(" INNER JOIN SUPAEMPR ON SUPAEMPR.AEMPR_TIPO = ORDEMEXP.TIPO_TRANS"
                                           " AND SUPAEMPR.AEMPR_CODIGO = ORDEMEXP.TRANSPORTADORA"))
        .onde(atendimento.condicoes(QStringLiteral("ATENDIMENTODET")))
        .resto(QStringLiteral("ORDER BY ATENDIMENTODET.NUMERO_OE"))
        .sql(servidor);
}

}   // namespace zq::observacoes
