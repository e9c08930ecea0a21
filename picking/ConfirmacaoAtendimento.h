#pragma once
// "Confirma T&ransferência" of the service window, without the window: the transfer of the stock
// that a service's 'S' orders need from the depositor's storage locations into one of its shipping
// locations, the plan of what moved, and the confirmation stamp; or, for a service whose orders
// are all 'N', the confirmation without transfer after a question.
//
// The run, for the station given (the window passes the login context's):
//   - every item of the service's 'S' orders locked under "ZYMZQ", in item order, an item that
//     still needs moving only after its storage stock was found sufficient; then the items read
//     again in the item master (one deleted since they were read refuses the run with
//     TextoItemNaoCadastrado: the item register deletes an item only under its lock) and the
//     header read again: a service confirmed, closed or gone meanwhile has nothing to confirm;
//   - the destination (the orders' LOCAL_ESTOQUE or the depositor's first usable shipping
//     location) and the transfer documents;
//   - the old plan deleted; then per item the rule computed afresh under the lock, its plan row,
//     and one movement transaction per origin location and lot (the origin's plan row, the exit
//     and entry journal rows, the pairing row, the guarded decrease of the origin and the
//     destination balance);
//   - the stamp when nothing is short; the release of the user's "ZYMZQ" locks on every way out.
// Every write that belongs to the service (plan, movements, stamp) first holds its header in the
// state it requires (unconfirmed and open): a service cancelled or confirmed meanwhile ends the
// run unstamped, like a shortage.
//
// Warnings and the question go through Mensagens; errors through the posting's error rule
// (ReageErroPostagem): a failed statement anywhere in the run (a lock, a plan row, a movement, the
// stamp) rolls back the open transaction, releases the locks and shows
// TextoConfirmacaoNaoConcluida; the window goes on. A stamp whose commit got no answer is read
// back once the connection returns and reported as it stands. The release after the run leaves
// the run as it ended, a confirmation told as done: a release that fails twice stays due on the
// connection, and one that meets a lost connection is left to the connection's opening again,
// which deletes the lock rows first (conexaoPerdida() says that nothing can be read until then).

#include "core/db/Decimal.h"
#include "picking/Atendimentos.h"
#include "picking/PlanoVerificacao.h"
#include "picking/RegraEstoque.h"
#include "picking/Verificacao.h"
#include "stock/Movimentos.h"
#include "stock/PostoEstoque.h"
#include "stock/Transferencia.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <set>

namespace zq {

class ConjuntoBloqueios;

inline const QString TextoConfirmando = QStringLiteral("Confirmando...");
inline const QString TextoQuantidadeConfirmacao =
    QStringLiteral("Não existe quantidade suficiente para atender a confirmação, Verifique e corrija.");
inline const QString TextoSemLocalExpedicao = QStringLiteral(
    "Não existe local de expedição cadastrado para o depositante para a transferência ser efetuada. Verifique e corrija.");
inline const QString TextoSemProdutosConfirmar = QStringLiteral("Não existem produtos a confirmar, verifique e corrija.");
inline const QString TextoConfirmaSemTransferencia = QStringLiteral(
    "O material nas Ordens de Expedição deste atendimento não será transferido para a expedição.\n\r"
    "Deseja confirmar o Atendimento sem transferência de material para a expedição?.");
// A run that failed on a database statement (a full disk, a lost connection): the open transaction
// rolled back, the service unconfirmed; what earlier movements moved stays in the shipping
// location. The database's own reason follows on a line of its own.
inline const QString TextoConfirmacaoNaoConcluida =
    QStringLiteral("Confirmação não concluída, o atendimento não foi confirmado.");
// The stamp's commit got no answer and could not be read back: %1 the service's number.
inline const QString TextoConfirmacaoIncerta = QStringLiteral(
    "A conexão com o banco de dados caiu durante a confirmação e não foi possível saber se o atendimento %1 foi confirmado.\n"
    "Antes de repetir, consulte a situação do atendimento na 2.2.");
// The service was confirmed and the connection went as the run gave back its item locks (the
// window's one box; the grids stay as they were until the next action opens the connection again):
// %1 the service's number.
inline const QString TextoConfirmadoConexaoPerdida = QStringLiteral(
    "Atendimento %1 confirmado.\n"
    "A conexão com o banco de dados caiu logo depois; as grades serão atualizadas na próxima consulta.");
// The shortage texts of the confirmation (VERATENDIMENTO.MENSAGEM, padded to 80).
inline const QString TextoNaoExisteEstoque = QStringLiteral("NÃO EXISTE ESTOQUE DO PRODUTO");
inline const QString TextoEstoqueInsuficienteConfirmacao = QStringLiteral("ESTOQUE INSUFICIENTE PARA ATENDER O PRODUTO");

enum class ResultadoConfirmacao {
    Confirmado,          // stamped: everything moved, nothing short
    ConfirmadoSemTransferencia,   // all orders 'N': Yes to the question, stamped, nothing moved
    Falta,               // some item is short: unstamped; what moved stays in the shipping location
    Interrompido,        // the service was cancelled, confirmed or closed meanwhile: unstamped
    Recusado,            // a refusal warning was shown; nothing but the lock rows was written
    NaoConfirmado,       // No to the question
    RegistroBloqueado,   // a locked record (3158): the warning was shown and the window goes on
    Falhou,              // a statement failed: TextoConfirmacaoNaoConcluida was shown, the window goes on
    Incerto,             // the stamp's commit got no answer and could not be read back: TextoConfirmacaoIncerta
    Erro,                // an unexpected error: the error box was shown and the program is ending
};

// The points of a run an observer is told of (the window clears its hint after each item; tests
// hold a run there while another station acts). No transaction of the run is open at any of them.
enum class PassoConfirmacao {
    AposItens,        // the lock phase read the items; no lock taken yet
    AposBloqueios,    // every item is locked; the header is read next
    AntesMovimento,   // an origin's numbers and time were read; its transaction opens next
    AposMovimento,    // an origin's movement was committed
    AposItem,         // an item of the moving phase is done
    AntesCarimbo,     // the stamp comes next
};
using ObservadorConfirmacao = std::function<void(PassoConfirmacao passo, const QString &item)>;

class ConfirmacaoAtendimento
{
public:
    ConfirmacaoAtendimento(const PostoEstoque &posto, const atendimento::ChaveAtendimento &chave);

    ObservadorConfirmacao observador;

    // The whole run; see above. Shows its warnings, its question and its errors.
    ResultadoConfirmacao executa();

    // On PostgreSQL the statistics of the tables the run reads its plans from (the journal's
    // document numbers and pairings, the balances, the locations, the service's orders) are
    // gathered before it where none were gathered yet, and those of the tables it grows (the
    // journal and the balances) after it (AtualizaEstatisticas).
    static const QStringList &TabelasLidas();
    static const QStringList &TabelasCrescidas();

    // After a run: the destination chosen (blank when the run did not get that far) and the
    // number of movement transactions committed.
    const QString &destino() const { return m_destino; }
    int movimentos() const { return m_movimentos; }
    // After a run that ended Falhou or Incerto: whether it ended because the connection was lost
    // (its message told it); after any other end: whether the release of its locks met a lost
    // connection (the run stands as it ended). Nothing can be read until the connection opens
    // again.
    bool conexaoPerdida() const { return m_conexaoPerdida; }

private:
    enum class SituacaoMovimento { Movido, SemSaldo, SemAtendimento };

    // The run under its locks (taken into 'travas', which the caller releases).
    ResultadoConfirmacao confirma(ConjuntoBloqueios &travas);
    ResultadoConfirmacao semTransferencia();
    ResultadoConfirmacao move(ConjuntoBloqueios &travas);
    std::optional<QString> leDestino() const;
    // Each write of the service holds its header (unconfirmed, open); false: no longer so,
    // nothing written.
    bool segura() const;
    bool gravaPlano(const separacao::ItemCalculado &item) const;
    bool gravaMensagem(const QString &item, const QString &texto) const;
    SituacaoMovimento movimenta(const Transferencia &t, const separacao::Retirada &r) const;
    bool carimba();
    // After the stamp's commit got no answer: whether the header holds this user's stamp;
    // nothing when it cannot be read.
    std::optional<bool> releCarimbo() const;
    void passo(PassoConfirmacao p, const QString &item = {}) const;

    const PostoEstoque m_posto;   // a copy: the caller's may be a temporary
    atendimento::ChaveAtendimento m_chave;
    QString m_destino;
    DocumentosTransferencia m_documentos;
    std::set<QString> m_bloqueados;   // the items this run locked (ChaveItem)
    QString m_aviso;                  // the warning the run ends with, shown after the release
    int m_movimentos = 0;
    bool m_carimbando = false;         // the stamp's commit is under way
    bool m_semTransferencia = false;   // the stamp is the confirmation without transfer
    bool m_conexaoPerdida = false;     // the run, or the release after it, met a lost connection
};

}   // namespace zq
