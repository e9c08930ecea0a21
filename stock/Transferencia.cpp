#include "stock/Transferencia.h"

#include "core/db/BloqueioItem.h"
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

namespace {

ResultadoPostagem postaTransferencia(const PostoEstoque &posto, ConjuntoBloqueios &travas, const Transferencia &pedido,
                                     std::optional<Lancamento> &aConfirmar)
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

    // The stamp, and the items as the windows checked them: the item register deletes an item
    // only under its lock, which this posting holds now. Read before the transaction:
    // PostgreSQL's ODBC driver wraps every statement of a transaction but the first in a
    // savepoint, which a read at its head would add to each of its writes.
    const CarimboItens lidos = LeCarimboItens(posto, pedido.unidade, {pedido.item, pedido.itemDestino});
    if (!lidos.itensCadastrados)
        return ResultadoPostagem::ItemNaoCadastrado;

    Transferencia t = pedido;
    t.saldoOrigem = *origem;
    t.documentos = *docs;
    t.carimbo = lidos.carimbo;
    const NumerosTransferencia numeros = ObtemProxDocumentos(posto, t.unidade, *docs);
    t.numeroSaida = numeros.saida;
    t.numeroEntrada = numeros.entrada;

    TransacaoEstoque transacao(posto);
    if (!LancaTransferencia(posto, t))
        return ResultadoPostagem::SaldoInsuficiente;
    posto.passo(PassoPostagem::AntesConfirmacao, t.item);
    aConfirmar = Lancamento::saidaTransferencia(t.unidade, t.item, t.documentos.saida, t.numeroSaida, t.origem, t.lote,
                                                t.carimbo, t.quantidade.absoluto());
    transacao.confirma();
    return ResultadoPostagem::Postado;
}

// A statement the database did not carry out, as opposed to a fault of the program itself (a
// record set read past its rows or by a field it lacks).
bool ehFalhaBanco(const std::exception &e)
{
    if (const auto *d = dynamic_cast<const dao::DaoError *>(&e))
        return d->kind() != dao::ErrorKind::NoCurrentRecord && d->kind() != dao::ErrorKind::ItemNotFound;
    const auto *erro = dynamic_cast<const ErroExecucao *>(&e);
    if (!erro)
        return false;
    switch (erro->numero()) {
    case dao::ErrOdbcCallFailed:
    case dao::ErrDeleteFailed:
    case dao::ErrDuplicateKey:
    case dao::ErrCannotOpen:
        return true;
    default:
        return false;
    }
}

}   // namespace

ReacaoPostagem ReageErroPostagem(const std::exception &e, const QString &texto)
{
    const auto *erro = dynamic_cast<const ErroExecucao *>(&e);
    if (erro && erro->numero() == dao::ErrRecordLocked) {
        Aviso(TextoRegistroBloqueado);
        return ReacaoPostagem::RegistroBloqueado;
    }
    if (ehFalhaBanco(e)) {
        // Nothing of the posting's transaction was written and its locks were released: the
        // user may try again once the database takes writes.
        Aviso(ComMotivo(texto, e));
        return ReacaoPostagem::Falhou;
    }
    // An error of the program itself: nothing inside a posting is passed over.
    MostraErro(e);
    EncerraPorErro();
    return ReacaoPostagem::Fatal;
}

Releitura ReleSemResposta(const PostoEstoque &posto, const std::exception &e, const std::optional<Lancamento> &aConfirmar)
{
    const auto *d = dynamic_cast<const dao::DaoError *>(&e);
    if (!d || !d->commitUnanswered() || !aConfirmar)
        return Releitura::NaoGravado;
    const Releitura r = ReleLancamento(posto, *aConfirmar);
    if (r == Releitura::Desconhecido)
        Aviso(TextoMovimentacaoIncerta.arg(aConfirmar->item.trimmed(), aConfirmar->documento.trimmed(), aConfirmar->numero));
    return r;
}

ResultadoPostagem TrataErroPostagem(const std::exception &e)
{
    return ReageErroPostagem(e, TextoMovimentacaoNaoEfetuada) == ReacaoPostagem::Fatal ? ResultadoPostagem::Erro
                                                                                        : ResultadoPostagem::RegistroBloqueado;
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
    std::optional<Lancamento> aConfirmar;   // the exit row whose commit is under way
    try {
        ConjuntoBloqueios travas(posto, programa);
        r = postaTransferencia(posto, travas, pedido, aConfirmar);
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
            return ResultadoPostagem::Postado;
        case Releitura::Desconhecido:
            return ResultadoPostagem::Incerto;
        case Releitura::NaoGravado:
            break;   // as any failed statement
        }
        switch (ReageErroPostagem(e, TextoMovimentacaoNaoEfetuada)) {
        case ReacaoPostagem::RegistroBloqueado:
            return ResultadoPostagem::RegistroBloqueado;
        case ReacaoPostagem::Falhou:
            return ResultadoPostagem::Falhou;
        case ReacaoPostagem::Fatal:
            break;
        }
        return ResultadoPostagem::Erro;
    }

    switch (r) {
    case ResultadoPostagem::ItemBloqueado:
        Aviso(TextoItemBloqueado);
        break;
    case ResultadoPostagem::ItemNaoCadastrado:
        Aviso(TextoItemNaoCadastrado);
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
