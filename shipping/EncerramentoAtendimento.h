#pragma once
// "&Encerrar" of the closing window, without the window: the issue of the stock of a service's
// shipped orders from the depositor's usable shipping locations, the orders marked closed and
// the service closed once none of its orders is left open.
//
// A closable order: in the service (ATENDIMENTODET), its number in the range, with lines, the
// service confirmed and not closed, the order not closed (STATUS_OE other than 'E') and on a load
// manifest (a ROMANEIODET row of its carrier). One builder of that rule serves the service check,
// the order pick list and the run (`SelecaoEncerraveis`).
//
// The run, for the station given (the window passes the login context's):
//   - the stock document 'ATD- ' (signed '-', not offered to manual movements);
//   - the closable orders' items locked under "ZYMZQBAX", every one before any stock is read;
//     with every lock held the closable orders are read again (an order closed meanwhile drops
//     out; none is added), then the items' sums against the depositor's shipping stock: nothing
//     is issued unless every item covers all the run's orders together;
//   - the run's date read once; then the orders in number order, each in one transaction of its
//     own, its time read before it: the service's hold (confirmed, open) and the order's, per
//     item the oldest entry first, one journal row and one balance change per lot taken, and the
//     order's guarded status change. The order's row and its manifest row are taken first and
//     held to the commit, so a cancel of the manifest or the order's removal from it either waits
//     and then finds the order closed, or came before and the order is off its manifest. An
//     order whose stock fell short at issue time, or whose status change found it closed or off
//     its manifest, rolls back whole and stays open;
//   - the service's guarded closing; the release of the user's "ZYMZQBAX" locks on every way out.
//
// Warnings go through Mensagens after the locks were released. A locked record, a refusal by
// related rows or any other failed database call (3146, a full disk among them) inside an order
// rolls back that order only and the run goes on; its message names the orders it left open. The
// same failure outside an order (a lock row, a read of the run) stops the run there with its
// message (the database's reason on a line of its own), the locks released; the program never
// ends for it. The service's update is tried once more at once after a failed call; when it fails
// all the same (or on a locked record), the orders closed stay closed, the message names them and
// says that the service is closed on the next "&Encerrar" (which, with no order left to close,
// closes the service alone), and the service's closing is left due on the connection, whose next
// statement tries it again. A release that fails twice after a run leaves the run as it stands,
// the release due on the connection; so does a release that meets a lost connection: the run was
// done, it is told as done (conexaoPerdida() says that nothing can be read until the connection
// opens again, which deletes the lock rows first). Any other lost connection stops the run at
// once with one message naming the orders closed and those left open; an order whose commit got
// no answer is read back once the connection returns and named as it stands, or as of unknown
// state when it cannot be read. The locks left behind are deleted as the connection opens again.

#include "core/db/Comando.h"
#include "core/db/Decimal.h"
#include "picking/Atendimentos.h"
#include "stock/Movimentos.h"
#include "stock/PostoEstoque.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace zq {
class ConjuntoBloqueios;
}

namespace zq::encerramento {

using atendimento::ChaveAtendimento;
using atendimento::ChaveDepositante;

inline const QString DocumentoBaixa = QStringLiteral("ATD- ");

inline const QString TextoEncerrando = QStringLiteral("Encerrando");
inline const QString TextoDocumentoBaixa = QStringLiteral("Verifique o cadastramento do documento de baixa 'ATD-'.");
// No closable order's items at the run's first read.
inline const QString TextoSemProdutosEncerrar = QStringLiteral("Não existem produtos a confirmar, verifique e corrija.");
// The closable orders went away between the first read and the read under the locks (a cancel of
// their manifest, another closing).
inline const QString TextoSemProdutosAEncerrar = QStringLiteral("Não existem produtos a encerrar, verifique e corrija.");
inline const QString TextoQuantidadeEncerramento =
    QStringLiteral("Não existe quantidade suficiente para atender o encerramento, Verifique e corrija.");
inline const QString TextoRegistrosAssociados = QStringLiteral("Não pode ser tratado, há registros associados a ele.");
// Followed by the order numbers, joined by ", ".
inline const QString TextoOrdensSemSaldo =
    QStringLiteral("Ordens de Expedição não encerradas por falta de saldo na expedição: ");
inline const QString TextoOrdensFora =
    QStringLiteral("Ordens de Expedição não encerradas, fora de romaneio ou encerradas por outro processo: ");
// The one message of a run stopped by a lost connection, see TextoExecucaoInterrompida.
inline const QString TextoEncerramentoInterrompido = QStringLiteral("o encerramento foi interrompido");
inline const QString TextoOrdensEncerradas = QStringLiteral("Ordens de Expedição encerradas");
inline const QString TextoOrdensNaoEncerradas = QStringLiteral("Ordens de Expedição não encerradas");
// The service's update failed after the orders were gone through (another station held its row,
// a full disk): after the orders closed ("Ordens de Expedição encerradas: ..."), and before the
// database's reason.
inline const QString TextoAtendimentoNaoEncerrado =
    QStringLiteral("O Atendimento ainda não pôde ser encerrado; será encerrado no próximo \"Encerrar\".");
// After a lost connection: the orders whose commit got no answer and that could not be read back,
// and where the user looks them up once the server answers (this window's grid shows each order's
// state; the shipped orders' query finds a closed one by its number).
inline const QString TextoOrdensSituacaoDesconhecida = QStringLiteral(
    "Ordens de Expedição de situação desconhecida (verifique pelo número em 2.6-. Encerramento do Atendimento ou 3.1.5-. Expedidas)");

// The service and the range of its orders (10-character numbers, compared as text).
struct Selecao {
    ChaveAtendimento chave;
    QString ordemInicial = QStringLiteral("0000000000");
    QString ordemFinal = QStringLiteral("9999999999");
};

// What the closable-order rule asks of a SELECT over
// "ATENDIMENTO CROSS JOIN ATENDIMENTODET CROSS JOIN ORDEMEXP [CROSS JOIN ORDEMEXPNF]".
struct Regra {
    bool faixa = true;      // the order number within the range
    bool linhas = true;     // with ORDEMEXPNF lines (the source then names ORDEMEXPNF)
    bool servico = true;    // the service confirmed and not closed
    bool romaneio = true;   // on a load manifest
};
// The closable orders of the selection (the whole rule by default) as a SELECT of 'colunas'; the
// caller appends its grouping and ordering with `resto`.
Comando SelecaoEncerraveis(const Selecao &s, const QString &colunas, const Regra &regra = {});
// The order is on a load manifest of its carrier: EXISTS over ROMANEIODET, against ORDEMEXP.
Condicoes CondicaoRomaneio();
// The order is not closed by its status: STATUS_OE NULL or other than 'E' (of ORDEMEXP).
Condicoes CondicaoAberta();

// The service's header as the service check reads it.
struct CabecalhoServico {
    QDateTime emissao;
    atendimento::DatasAtendimento datas;
};
std::optional<CabecalhoServico> LeCabecalho(const PostoEstoque &posto, const ChaveAtendimento &chave);
// The description line: "Emissão: " and the date; " Sem confirmação, sem impressão " or
// " Confirmado em: " and the date followed by " Sem impressão " or " Impresso em: " and the date;
// then " Encerrado em: " and the date when closed. Dates "DD/MM/YYYY".
QString DescricaoAtendimento(const CabecalhoServico &c);

// How far the service check's two reads found orders in the range.
enum class SituacaoFaixa {
    SemOrdensAbertas,   // no open order with lines in the range
    SemRomaneio,        // open orders, none on a manifest
    Encerraveis,        // closable orders
    // No open order in the range, and none in the whole service either: the service's closing
    // itself is what is left (its update failed after its last order was closed).
    SoServico,
};
SituacaoFaixa ConfereFaixa(const PostoEstoque &posto, const Selecao &s);
// The service is confirmed and not closed, and none of its orders is open.
bool SoFaltaServico(const PostoEstoque &posto, const ChaveAtendimento &chave);
// The open orders with lines in the range that are on no manifest, by number: those a closing
// leaves open for want of one.
QStringList OrdensSemRomaneio(const PostoEstoque &posto, const Selecao &s);

// The pick lists' SELECTs (CODIGO, NOME).
// "Selecione um Nº de Atendimento": the depositor's services that are not closed, by number
// descending, with their state.
QString SqlListaAtendimentos(const ChaveDepositante &chave, const QString &servidor);
// "Selecione um Nº de Ordem de Expedição": the service's orders not closed by status that are on
// a manifest, by number (the issue date as NOME).
QString SqlListaOrdens(const ChaveAtendimento &chave, const QString &servidor);

// ---- The grid ----------------------------------------------------------------------------------

// One order of the service, on a manifest or not.
struct OrdemServico {
    QString numero;
    QString numeroNF;
    QString tipoTransportadora;
    QString transportadora;
    QString tipoCliente;
    QString cliente;
    QString nomeCliente;      // trailing blanks cut
    QString enderecoEntrega;  // END_ENTR_PEDIDO
    QString status;           // STATUS_OE
    QString romaneio;         // blank when on none
    int itens = 0;
};
// Every order of the service with lines (range and status do not restrict), by service and order.
QString SqlOrdensServico(const ChaveAtendimento &chave, const QString &servidor);
std::vector<OrdemServico> OrdensServico(const PostoEstoque &posto, const ChaveAtendimento &chave);

// ---- The run -----------------------------------------------------------------------------------

enum class ResultadoEncerramento {
    Executado,           // the orders were gone through (see encerradas() and the lists)
    Recusado,            // a refusal warning was shown; nothing but the lock rows was written
    Interrompido,        // the service was closed or unconfirmed meanwhile: the run stopped there
    RegistroBloqueado,   // a locked record (3158) outside an order: the warning was shown
    ConexaoPerdida,      // the connection was lost: the run stopped, its one message was shown
    Falha,               // a failed database call outside an order (the locks, a read of the run),
                         // or any failure of the service's update (its closing left due): the run
                         // stopped there, its message was shown; the orders closed before it stay
                         // closed
    Erro,                // the error box was shown and the program is ending
};

// The points of a run the observer is told of; no transaction of the run is open at any of them.
// (The station's own observer hears PassoPostagem::AntesConfirmacao with the order number before
// each order's commit.)
enum class PassoEncerramento {
    AposItens,      // the items were read; no lock taken yet
    AposBloqueios,  // every item is locked; the orders are read again next
    AntesOrdem,     // an order's time was read; its transaction opens next (the order is given)
    AntesLote,      // inside an order's transaction: a lot's movement comes next (the item is given)
    AntesServico,   // the orders were gone through: the service's closing comes next
};
using ObservadorEncerramento = std::function<void(PassoEncerramento passo, const QString &chave)>;

class EncerramentoAtendimento
{
public:
    EncerramentoAtendimento(const PostoEstoque &posto, const Selecao &selecao);

    ObservadorEncerramento observador;
    // The server's clock of the run (the station's by default).
    std::function<QDateTime()> relogio;

    // The whole run; see above. Shows its warnings and its errors.
    ResultadoEncerramento executa();

    // After a run: the orders closed, and those left open, by reason.
    const QStringList &encerradas() const { return m_encerradas; }
    const QStringList &semSaldo() const { return m_semSaldo; }
    const QStringList &fora() const { return m_fora; }
    const QStringList &recusadas() const { return m_recusadas; }   // a locked record or a failed call
    // The run's orders not closed (after a lost connection: those not gone through included,
    // those of unknown state left out).
    QStringList abertas() const;
    // After a lost connection: the order whose commit got no answer and could not be read back.
    const QStringList &desconhecidas() const { return m_desconhecidas; }
    bool servicoEncerrado() const { return m_servicoEncerrado; }
    // The run ended as told, and its release then met a lost connection: the lock rows are
    // deleted as the connection opens again, and nothing can be read until then.
    bool conexaoPerdida() const { return m_conexaoPerdida; }

private:
    struct ItemOrdem {
        QString ordem;
        QString item;
        Decimal quantidade;
    };
    enum class SituacaoOrdem { Encerrada, SemSaldo, Fora, Interrompida };

    ResultadoEncerramento encerra(ConjuntoBloqueios &travas);
    std::vector<ItemOrdem> leItensOrdens() const;
    SituacaoOrdem encerraOrdem(const QString &ordem, const std::vector<ItemOrdem> &itens, const Carimbo &carimbo,
                               const QDateTime &agora);
    bool baixaItem(const QString &ordem, const ItemOrdem &it, const Carimbo &carimbo);
    bool encerraServico();
    // The service's closing with its second try; on a failure that leaves the connection, the
    // message and the closing left due (after the release). False when it failed.
    bool fechaServico();
    // The label of the service's closing kept on the connection, by which a later run of the same
    // service finds it.
    QString chaveLimpezaServico() const;
    void releOrdemSemResposta();
    QDateTime agora() const;
    void passo(PassoEncerramento p, const QString &chave = {}) const;

    const PostoEstoque m_posto;   // a copy: the caller's may be a temporary
    Selecao m_selecao;
    QStringList m_avisos;         // shown after the release, in order
    QStringList m_encerradas;
    QStringList m_semSaldo;
    QStringList m_fora;
    QStringList m_recusadas;
    QStringList m_ordens;         // the run's orders as far as read
    QStringList m_desconhecidas;
    QString m_semResposta;        // the order whose commit got no answer
    // The orders a locked record or a failed call rolled back, by the message of the failure.
    std::vector<std::pair<QString, QStringList>> m_recusas;
    bool m_servicoEncerrado = false;
    bool m_servicoDevido = false; // the service's update failed: its closing is made due
    bool m_conexaoPerdida = false;
    dao::Database::CleanupHandle m_limpezaServico;   // the service's closing while it is kept
    // The statement of the service's closing as last tried, which its clean-up runs.
    std::shared_ptr<QString> m_sqlServico = std::make_shared<QString>();
};

}   // namespace zq::encerramento
