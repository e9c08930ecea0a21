#include "stock/Transferencia.h"

#include "core/db/SqlLiterais.h"
#include "core/forms/Encerramento.h"
#include "core/forms/Erros.h"
#include "core/forms/Mensagens.h"
#include "stock/Bloqueios.h"

namespace zq {

bool LancaTransferencia(const PostoEstoque &posto, const Transferencia &t)
{
    const Decimal q = t.quantidade.absoluto();
    GravaLancamento(posto, Lancamento::saidaTransferencia(t.unidade, t.item, t.documentos.saida, t.numeroSaida, t.origem,
                                                          t.lote, t.carimbo, q));
    GravaLancamento(posto, Lancamento::entradaTransferencia(t.unidade, t.itemDestino, t.documentos.entrada, t.numeroEntrada,
                                                            t.destino, t.lote, t.carimbo, q));
    GravaPareamento(posto, Pareamento{t.unidade, t.item, t.documentos.saida, t.numeroSaida, t.origem, t.lote, t.itemDestino,
                                      t.documentos.entrada, t.numeroEntrada, t.destino, q});
    // The guarded decrease: the quantity must still be there.
    if (!BaixaSaldo(posto, ChaveSaldo{t.unidade, t.item, t.origem, t.lote}, q))
        return false;
    AumentaSaldo(posto, ChaveSaldo{t.unidade, t.itemDestino, t.destino, t.lote}, q, t.saldoOrigem.dataEntrada);
    return true;
}

bool GravaTransferencia(const PostoEstoque &posto, const Transferencia &t)
{
    TransacaoEstoque transacao(posto);
    if (!LancaTransferencia(posto, t))
        return false;   // the scope rolls back
    posto.passo(PassoPostagem::AntesConfirmacao, t.item);
    transacao.confirma();
    return true;
}

namespace {

ResultadoPostagem postaTransferencia(const PostoEstoque &posto, ConjuntoBloqueios &travas, const Transferencia &pedido)
{
    if (!travas.bloqueia({pedido.item, pedido.itemDestino}))
        return ResultadoPostagem::ItemBloqueado;

    const std::optional<Saldo> origem = LeSaldo(posto, ChaveSaldo{pedido.unidade, pedido.item, pedido.origem, pedido.lote});
    posto.passo(PassoPostagem::AposLeituraOrigem, pedido.item);
    if (!origem || pedido.quantidade > origem->quantidade)
        return ResultadoPostagem::SaldoInsuficiente;

    const std::optional<DocumentosTransferencia> docs = ObtemDocumentosTransferencia(posto, pedido.unidade);
    if (!docs)
        return ResultadoPostagem::SemParametros;

    Transferencia t = pedido;
    t.saldoOrigem = *origem;
    t.documentos = *docs;
    t.carimbo = LeCarimbo(posto);
    const NumerosTransferencia numeros = ObtemProxDocumentos(posto, t.unidade, *docs);
    t.numeroSaida = numeros.saida;
    t.numeroEntrada = numeros.entrada;
    return GravaTransferencia(posto, t) ? ResultadoPostagem::Postado : ResultadoPostagem::SaldoInsuficiente;
}

}   // namespace

ResultadoPostagem TrataErroPostagem(const std::exception &e)
{
    const ErroExecucao *erro = dynamic_cast<const ErroExecucao *>(&e);
    if (erro && erro->numero() == dao::ErrRecordLocked) {
        TrataErro(e);
        return ResultadoPostagem::RegistroBloqueado;
    }
    if (erro && erro->numero() == dao::ErrNoCurrentRecord) {
        // Nothing inside a posting is passed over.
        MostraErro(e);
        EncerraPorErro();
    } else if (TrataErro(e) != Reacao::Fatal) {
        return ResultadoPostagem::RegistroBloqueado;
    }
    return ResultadoPostagem::Erro;
}

ResultadoPostagem TransfereEstoque(const PostoEstoque &posto, const QString &unidade, const QString &item,
                                   const QString &origem, const QString &lote, const Decimal &quantidade,
                                   const QString &destino, const QString &itemDestino, const QString &programa)
{
    Transferencia pedido;
    pedido.unidade = PreencheTexto(unidade, 8);
    pedido.item = PreencheTexto(item, 16);
    pedido.origem = PreencheTexto(origem, 10);
    pedido.lote = PreencheTexto(lote, 15);
    pedido.itemDestino = PreencheTexto(itemDestino, 16);
    pedido.destino = PreencheTexto(destino, 10);
    pedido.quantidade = quantidade.absoluto();

    ResultadoPostagem r;
    try {
        ConjuntoBloqueios travas(posto, programa);
        r = postaTransferencia(posto, travas, pedido);
        travas.libera();
    } catch (const std::exception &e) {
        // The movement's scope rolled back and the lock set released before this point.
        return TrataErroPostagem(e);
    }

    switch (r) {
    case ResultadoPostagem::ItemBloqueado:
        Aviso(TextoItemBloqueado);
        break;
    case ResultadoPostagem::SaldoInsuficiente:
        Aviso(TextoQuantidadeInsuficiente);
        break;
    case ResultadoPostagem::SemParametros:
        Aviso(TextoParametrosTransferencia);
        break;
    default:
        break;
    }
    return r;
}

}   // namespace zq
