#include "picking/ConfirmacaoAtendimento.h"

#include "core/db/BloqueioItem.h"
#include "core/db/Comando.h"
#include "core/db/Estatisticas.h"
#include "core/db/FaixasSQL.h"
#include "core/db/Conversoes.h"
#include "core/db/SqlLiterais.h"
#include "core/forms/Mensagens.h"
#include "picking/EstoqueAtendimento.h"
#include "picking/Juncoes.h"
#include "picking/Verificacao.h"
#include "picking/RegraEstoque.h"
#include "stock/Bloqueios.h"
#include "stock/ClassesLocais.h"
#include "stock/Movimentos.h"
#include "stock/Transferencia.h"

#include <set>

namespace zq {

using atendimento::ChaveAtendimento;
using atendimento::Exige;
using atendimento::SeguraAtendimento;

namespace {

const QString &Programa = programa::Expedicao;

struct ItemConfirmacao {
    QString codigo;   // padded to 16
    Decimal quantidade;
};

// The items of an unconfirmed service's orders of the transfer mark given ('S' or 'N'), grouped by
// item code alone, in item order.
std::vector<ItemConfirmacao> itensNaoConfirmados(const PostoEstoque &posto, const ChaveAtendimento &chave,
                                                 const QString &transfere)
{
    const dao::Recordset rs = posto.consulta(
        // CROSS JOIN keeps the order of the tables: the service's rows lead, so that a planner without
        // statistics (SQLite's) does not start from every order line of the depositor.
        Comando::selecao(QStringLiteral("ORDEMEXPNF.COD_ITEM AS CodigoItem, ")
                             + SomaSQL(QStringLiteral("ORDEMEXPNF.QUANTIDADE_OE"), posto.servidor()) + QStringLiteral(" AS Quantidade"),
                         QStringLiteral("ATENDIMENTO CROSS JOIN ATENDIMENTODET CROSS JOIN ORDEMEXP CROSS JOIN ORDEMEXPNF CROSS JOIN ENGAITCD"))
            .onde(chave.condicoes(QStringLiteral("ATENDIMENTO")))
            .onde(juncao::ServicoOrdens())
            .onde(QStringLiteral("ATENDIMENTODET.TRANSF_EXPEDICAO"), Texto(transfere, 1))
            .onde(juncao::OrdemLinhas())
            .onde(juncao::LinhaItem())
            .ondeNulo(QStringLiteral("ATENDIMENTO.DATA_CONFIRMACAO"))
            .resto(QStringLiteral("GROUP BY ORDEMEXPNF.COD_ITEM ORDER BY 1"))
            .sql(posto.servidor()));
    std::vector<ItemConfirmacao> itens;
    for (dao::Recordset r = rs; !r.eof(); r.moveNext())
        itens.push_back({PreencheTexto(r.text(QStringLiteral("CodigoItem")), 16),
                         Decimal::deValor(r.value(QStringLiteral("Quantidade"))).arredondado(3)});
    return itens;
}

// Whether every item named is still in the item master (as the service's item query joins it).
bool itensNoCadastro(const PostoEstoque &posto, const QStringList &codigos)
{
    std::vector<Valor> valores;
    for (const QString &c : codigos)
        valores.push_back(Texto(c, 16));
    const dao::Recordset rs = posto.consulta(Comando::selecao(QStringLiteral("AITCD_COD_ITEM"), QStringLiteral("ENGAITCD"))
                                                 .ondeEm(QStringLiteral("AITCD_COD_ITEM"), valores)
                                                 .sql(posto.servidor()));
    return rs.recordCount() == codigos.size();
}

}   // namespace

ConfirmacaoAtendimento::ConfirmacaoAtendimento(const PostoEstoque &posto, const ChaveAtendimento &chave)
    : m_posto(posto), m_chave(chave)
{
}

const QStringList &ConfirmacaoAtendimento::TabelasLidas() { return TabelasConfirmacao(); }

const QStringList &ConfirmacaoAtendimento::TabelasCrescidas() { return TabelasEstoque(); }

void ConfirmacaoAtendimento::passo(PassoConfirmacao p, const QString &item) const
{
    if (observador)
        observador(p, item);
}

ResultadoConfirmacao ConfirmacaoAtendimento::executa()
{
    m_destino.clear();
    m_movimentos = 0;
    m_aviso.clear();
    m_bloqueados.clear();
    m_carimbando = false;
    m_semTransferencia = false;
    m_conexaoPerdida = false;
    ResultadoConfirmacao r;
    // On PostgreSQL a table without statistics (a database loaded a moment ago) turns the
    // balance reads into minutes.
    AtualizaEstatisticas(m_posto.banco(), TabelasLidas());
    try {
        ConjuntoBloqueios travas(m_posto, Programa);   // released on every way out
        r = confirma(travas);
        try {
            travas.libera();
        } catch (const dao::DaoError &e) {
            // The run stands as it ended: the release stays due on the connection and runs before
            // its next statement; or the connection went as the release was sent, and the lock
            // rows go as it opens again. Nothing can be read until then.
            m_conexaoPerdida = e.isConnectionGone();
        }
    } catch (const std::exception &e) {
        // The open transaction rolled back and the locks were released before this point.
        const auto *d = dynamic_cast<const dao::DaoError *>(&e);
        std::optional<bool> carimbado = false;
        if (d && d->commitUnanswered() && m_carimbando)
            carimbado = releCarimbo();
        if (!carimbado) {
            m_conexaoPerdida = true;
            Aviso(TextoConfirmacaoIncerta.arg(m_chave.numero()));
            return ResultadoConfirmacao::Incerto;
        }
        if (!*carimbado) {
            m_conexaoPerdida = d && d->isConnectionGone();
            switch (ReageErroPostagem(e, TextoConfirmacaoNaoConcluida)) {
            case ReacaoPostagem::RegistroBloqueado:
                return ResultadoConfirmacao::RegistroBloqueado;
            case ReacaoPostagem::Falhou:
                return ResultadoConfirmacao::Falhou;
            case ReacaoPostagem::Fatal:
                break;
            }
            return ResultadoConfirmacao::Erro;
        }
        // The stamp was written: the run ended as it would have with its answer.
        r = m_semTransferencia ? ResultadoConfirmacao::ConfirmadoSemTransferencia : ResultadoConfirmacao::Confirmado;
    }
    // The journal, pairing and balance rows just written, for the postings that follow (once the
    // connection is there again: the statistics are not worth opening it).
    if ((r == ResultadoConfirmacao::Confirmado || r == ResultadoConfirmacao::Falta) && !m_conexaoPerdida)
        AtualizaEstatisticas(m_posto.banco(), TabelasCrescidas());
    if (!m_aviso.isEmpty())
        Aviso(m_aviso);
    return r;
}

std::optional<bool> ConfirmacaoAtendimento::releCarimbo() const
{
    // The lock release just before could not open the connection again: not tried twice.
    if (m_posto.banco().isBroken())
        return std::nullopt;
    try {
        return !m_posto
                    .consulta(Comando::selecao(QStringLiteral("MATR_CONFIRMACAO"), QStringLiteral("ATENDIMENTO"))
                                  .onde(m_chave.condicoes())
                                  .onde(QStringLiteral("MATR_CONFIRMACAO"), Texto(m_posto.matricula(), 15))
                                  .ondeNaoNulo(QStringLiteral("DATA_CONFIRMACAO"))
                                  .sql(m_posto.servidor()))
                    .eof();
    } catch (const dao::DaoError &) {
        return std::nullopt;
    }
}

bool ConfirmacaoAtendimento::segura() const { return atendimento::SeguraAtendimento(m_posto, m_chave, Exige::Aberto); }

ResultadoConfirmacao ConfirmacaoAtendimento::confirma(ConjuntoBloqueios &travas)
{
    // Lock phase: every item of the 'S' orders of the unconfirmed service, in item order; an
    // item that needs moving only once its storage stock covers the planned quantity.
    const std::vector<ItemConfirmacao> itens = itensNaoConfirmados(m_posto, m_chave, QStringLiteral("S"));
    passo(PassoConfirmacao::AposItens);
    if (itens.empty())
        return semTransferencia();

    const separacao::EstoqueServico estoque = separacao::LeEstoqueServico(m_posto, m_chave);
    for (const ItemConfirmacao &it : itens) {
        const separacao::ItemServico item{it.codigo, {}, {}, it.quantidade};
        if (const std::optional<separacao::QuantidadePlano> q = separacao::CalculaQuantidade(estoque.dados(item))) {
            Decimal armazenado;
            for (const separacao::LinhaArmazenagem &l : estoque.linhas(it.codigo))
                if (l.quantidade.sinal() > 0)
                    armazenado += l.quantidade;
            if (armazenado.ehZero() || q->quantidade > armazenado) {
                m_aviso = TextoQuantidadeConfirmacao;
                return ResultadoConfirmacao::Recusado;
            }
        }
        // A covered item is locked as well: the moving phase computes its need again.
        if (!travas.bloqueiaItem(it.codigo)) {
            m_aviso = TextoItemBloqueado;
            return ResultadoConfirmacao::Recusado;
        }
        m_bloqueados.insert(separacao::ChaveItem(it.codigo));
    }
    passo(PassoConfirmacao::AposBloqueios);

    // An item deleted since the items were read (before its lock was taken) is not moved: the
    // item register deletes an item only under its lock, which this run holds now.
    QStringList codigos;
    for (const ItemConfirmacao &it : itens)
        codigos << it.codigo;
    if (!itensNoCadastro(m_posto, codigos)) {
        m_aviso = TextoItemNaoCadastrado;
        return ResultadoConfirmacao::Recusado;
    }

    // Another station may have confirmed the service since the items were read.
    const std::optional<atendimento::DatasAtendimento> datas = atendimento::LeDatas(m_posto, m_chave);
    if (!datas || datas->confirmado() || datas->encerrado()) {
        m_aviso = TextoSemProdutosConfirmar;
        return ResultadoConfirmacao::Recusado;
    }

    const std::optional<QString> destino = leDestino();
    if (!destino) {
        m_aviso = TextoSemLocalExpedicao;
        return ResultadoConfirmacao::Recusado;
    }
    const std::optional<DocumentosTransferencia> docs = ObtemDocumentosTransferencia(m_posto, m_chave.unidade());
    if (!docs) {
        m_aviso = TextoParametrosTransferencia;
        return ResultadoConfirmacao::Recusado;
    }
    m_destino = *destino;
    m_documentos = *docs;
    return move(travas);
}

std::optional<QString> ConfirmacaoAtendimento::leDestino() const
{
    const QString &k = m_posto.servidor();
    const dao::Recordset proposto = m_posto.consulta(
        Comando::selecao(QStringLiteral("MAX(ORDEMEXP.LOCAL_ESTOQUE) AS LocalDest"),
                         QStringLiteral("ATENDIMENTO CROSS JOIN ATENDIMENTODET CROSS JOIN ORDEMEXP CROSS JOIN ORDEMEXPNF CROSS JOIN ENGAITCD"))
            .onde(m_chave.condicoes(QStringLiteral("ATENDIMENTO")))
            .onde(juncao::ServicoOrdens())
            .onde(QStringLiteral("ATENDIMENTODET.TRANSF_EXPEDICAO"), Texto(QStringLiteral("S"), 1))
            .onde(juncao::OrdemLinhas())
            .onde(juncao::LinhaItem())
            .ondeNulo(QStringLiteral("ATENDIMENTO.DATA_CONFIRMACAO"))
            .sql(k));
    const QString proposta = proposto.eof() ? QString() : proposto.text(QStringLiteral("LocalDest"));
    // Only a usable shipping location of the depositor receives: stock in a blocked one would be
    // neither free shipping stock nor seen by the closing.
    const Condicoes expedicao = CondicoesClasseLocal(ClasseLocal::ExpedicaoUtilizavel, m_chave.empresa(), m_chave.unidade(),
                                                     m_chave.depositante());
    if (!proposta.trimmed().isEmpty()) {
        const dao::Recordset rs = m_posto.consulta(Comando::selecao(QStringLiteral("ALOCA_LOCALIZACAO"), QStringLiteral("GRLALOCA"))
                                                       .onde(expedicao)
                                                       .onde(QStringLiteral("ALOCA_LOCALIZACAO"), Texto(proposta, 10))
                                                       .sql(k));
        if (!rs.eof())
            return PreencheTexto(proposta, 10);
    }
    const dao::Recordset primeiro = m_posto.consulta(Comando::selecao(QStringLiteral("ALOCA_LOCALIZACAO"), QStringLiteral("GRLALOCA"))
                                                         .onde(expedicao)
                                                         .resto(QStringLiteral("ORDER BY ALOCA_LOCALIZACAO"))
                                                         .sql(k));
    if (primeiro.eof())
        return std::nullopt;
    return PreencheTexto(primeiro.text(0), 10);
}

ResultadoConfirmacao ConfirmacaoAtendimento::move(ConjuntoBloqueios &travas)
{
    const QString &k = m_posto.servidor();
    // The old plan goes, behind the hold.
    {
        TransacaoEstoque t(m_posto);
        if (!segura())
            return ResultadoConfirmacao::Interrompido;
        m_posto.executa(separacao::ExclusaoOrigensPlano(m_chave, k));
        m_posto.executa(separacao::ExclusaoItensPlano(m_chave, k));
        t.confirma();
    }
    const QString data = LeCarimbo(m_posto).data;

    // Everything read again under the locks: the items (an order added or changed since the lock
    // phase counts), the shipping stock, the committed quantities, the packages and the storage rows.
    separacao::EstoqueServico estoque = separacao::LeEstoqueServico(m_posto, m_chave);
    bool falta = false;
    for (const separacao::ItemServico &it : estoque.itens) {
        const QString item = PreencheTexto(it.codigo, 16);
        separacao::EstoqueServico lido;
        const separacao::EstoqueServico *fonte = &estoque;
        if (!m_bloqueados.count(separacao::ChaveItem(item))) {
            // An item of an order added since the lock phase: locked now, its figures read after.
            if (!travas.bloqueiaItem(item)) {
                m_aviso = TextoItemBloqueado;
                falta = true;
                continue;
            }
            m_bloqueados.insert(separacao::ChaveItem(item));
            if (!itensNoCadastro(m_posto, {item})) {
                m_aviso = TextoItemNaoCadastrado;
                falta = true;
                continue;
            }
            lido = separacao::LeEstoqueServico(m_posto, m_chave, item);
            fonte = &lido;
        }
        const std::optional<separacao::QuantidadePlano> q = separacao::CalculaQuantidade(fonte->dados(it));
        if (!q) {
            passo(PassoConfirmacao::AposItem, item);
            continue;
        }
        const std::vector<separacao::LinhaArmazenagem> linhas = fonte->linhas(item);
        const separacao::Alocacao alocacao = separacao::Aloca(q->quantidade, linhas);
        if (!gravaPlano(separacao::ItemCalculado{item, *q, alocacao}))
            return ResultadoConfirmacao::Interrompido;

        if (alocacao.falta == separacao::Falta::SemEstoque) {
            if (!gravaMensagem(item, TextoNaoExisteEstoque))
                return ResultadoConfirmacao::Interrompido;
            falta = true;
            passo(PassoConfirmacao::AposItem, item);
            continue;
        }

        bool curta = alocacao.falta != separacao::Falta::Nenhuma;
        for (const separacao::Retirada &r : alocacao.retiradas) {
            Transferencia t;
            t.unidade = m_chave.unidade();
            t.item = item;
            t.origem = PreencheTexto(r.local, 10);
            t.lote = PreencheTexto(r.lote, 15);
            t.itemDestino = item;
            t.destino = m_destino;
            t.quantidade = r.quantidade;
            for (const separacao::LinhaArmazenagem &l : linhas)
                if (l.local == r.local && l.lote == r.lote)
                    t.saldoOrigem = Saldo{l.quantidade, l.dataEntrada};
            t.documentos = m_documentos;
            const NumerosTransferencia numeros = ObtemProxDocumentos(m_posto, t.unidade, m_documentos);
            t.numeroSaida = numeros.saida;
            t.numeroEntrada = numeros.entrada;
            t.carimbo = Carimbo{data, LeCarimbo(m_posto).hora};
            passo(PassoConfirmacao::AntesMovimento, item);
            const SituacaoMovimento s = movimenta(t, r);
            if (s == SituacaoMovimento::SemAtendimento)
                return ResultadoConfirmacao::Interrompido;
            if (s == SituacaoMovimento::SemSaldo) {
                // The origin row changed since it was read: this origin moved nothing.
                curta = true;
                break;
            }
            ++m_movimentos;
            passo(PassoConfirmacao::AposMovimento, item);
        }
        if (curta) {
            if (!gravaMensagem(item, TextoEstoqueInsuficienteConfirmacao))
                return ResultadoConfirmacao::Interrompido;
            falta = true;
        }
        passo(PassoConfirmacao::AposItem, item);
    }
    if (falta)
        return ResultadoConfirmacao::Falta;
    passo(PassoConfirmacao::AntesCarimbo);
    return carimba() ? ResultadoConfirmacao::Confirmado : ResultadoConfirmacao::Interrompido;
}

bool ConfirmacaoAtendimento::gravaPlano(const separacao::ItemCalculado &item) const
{
    const QDateTime agora = m_posto.leDataHoraServidor();
    TransacaoEstoque t(m_posto);
    if (!segura())
        return false;
    m_posto.executa(separacao::InsercaoItemPlano(m_chave, item, m_posto.matricula(), agora, m_posto.servidor()));
    t.confirma();
    return true;
}

bool ConfirmacaoAtendimento::gravaMensagem(const QString &item, const QString &texto) const
{
    TransacaoEstoque t(m_posto);
    if (!segura())
        return false;
    m_posto.executa(separacao::AlteracaoMensagemPlano(m_chave, item, texto, m_posto.servidor()));
    t.confirma();
    return true;
}

ConfirmacaoAtendimento::SituacaoMovimento ConfirmacaoAtendimento::movimenta(const Transferencia &t,
                                                                           const separacao::Retirada &r) const
{
    TransacaoEstoque transacao(m_posto);
    if (!segura())
        return SituacaoMovimento::SemAtendimento;
    // The origin's plan row goes with its movement: the plan lists exactly what moved.
    m_posto.executa(separacao::InsercaoOrigemPlano(m_chave, t.item, r, m_posto.servidor(), t.destino));
    if (!LancaTransferencia(m_posto, t))
        return SituacaoMovimento::SemSaldo;   // the scope rolls back
    m_posto.passo(PassoPostagem::AntesConfirmacao, t.item);
    transacao.confirma();
    return SituacaoMovimento::Movido;
}

bool ConfirmacaoAtendimento::carimba()
{
    const QDateTime agora = m_posto.leDataHoraServidor();
    TransacaoEstoque t(m_posto);
    // The stamp is its own hold: unconfirmed and open, exactly one row.
    const long n = m_posto.executa(Comando::alteracao(QStringLiteral("ATENDIMENTO"))
                                       .valor(QStringLiteral("MATR_CONFIRMACAO"), Texto(m_posto.matricula(), 15))
                                       .valor(QStringLiteral("DATA_CONFIRMACAO"), DataHora(agora))
                                       .onde(m_chave.condicoes())
                                       .ondeNulo(QStringLiteral("DATA_CONFIRMACAO"))
                                       .ondeNulo(QStringLiteral("DATA_ENCERRAMENTO"))
                                       .sql(m_posto.servidor()));
    if (n != 1)
        return false;
    m_carimbando = true;
    t.confirma();
    m_carimbando = false;
    return true;
}

ResultadoConfirmacao ConfirmacaoAtendimento::semTransferencia()
{
    if (itensNaoConfirmados(m_posto, m_chave, QStringLiteral("N")).empty()) {
        m_aviso = TextoSemProdutosConfirmar;
        return ResultadoConfirmacao::Recusado;
    }
    if (!Pergunta(TextoConfirmaSemTransferencia))
        return ResultadoConfirmacao::NaoConfirmado;
    m_semTransferencia = true;
    passo(PassoConfirmacao::AntesCarimbo);
    return carimba() ? ResultadoConfirmacao::ConfirmadoSemTransferencia : ResultadoConfirmacao::Interrompido;
}

}   // namespace zq
