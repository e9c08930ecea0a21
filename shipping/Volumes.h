#pragma once
// Volumes of shipping orders: the split of an order's items into volumes by their package sizes,
// the generation that rewrites the volumes of a range of orders, the list the volume window
// shows, and the change and delete of one volume by the volume detail window. No widget here:
// the windows call these functions and turn the outcomes into their messages.
//
// Tables: ORDEMEXPVOL (the volumes, one item of one order per row, numbered "00001" upwards per
// order) and ORDEMEXPVOLVV (ties of volumes to larger shipping volumes, written elsewhere in the
// suite and only tested here), see schema/tables/50_ordens.sql. An order takes part when it is
// open (DATA_ENCERRA_OE NULL) and in a service (an ATENDIMENTODET row names it).
//
// The generation works order by order, in number order: per order one transaction of the station
// takes the order row (atendimento::SeguraOrdem), deletes its volumes and inserts the new series,
// so an order's volumes always add up to its lines and two stations on one range take each order
// in turn, the later series replacing the earlier whole. An order closed since the list was read
// is left as it is. A statement refused by the database, or any other failed database call, rolls
// back that order only; the run goes on with the next one. A lost connection stops the run there;
// the order whose commit got no answer is read back once the connection returns (its volumes, see
// VolumesGerados) and counted as generated or not as it stands, or as of unknown state when it
// cannot be read.

#include "core/db/Comando.h"
#include "core/db/Decimal.h"
#include "picking/Atendimentos.h"
#include "stock/PostoEstoque.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace zq::volumes {

using atendimento::ChaveDepositante;

// A write of a closed order's volumes refused (the detail window, and the generation once per run).
inline const QString TextoVolumeOrdemEncerrada = QStringLiteral("Ordem de Expedição encerrada, o volume não pode ser alterado.");
// The one message of a generation stopped by a lost connection, see TextoExecucaoInterrompida.
inline const QString TextoGeracaoInterrompida = QStringLiteral("a geração de volumes foi interrompida");
inline const QString TextoOrdensGeradas = QStringLiteral("Ordens de Expedição com volumes gerados");
// After a lost connection: the order whose commit got no answer and that could not be read back,
// and where the user looks it up once the server answers (this window lists the volumes of an
// order typed as the range, with the time and user that generated them).
inline const QString TextoOrdensSituacaoDesconhecida = QStringLiteral(
    "Ordens de Expedição de situação desconhecida (verifique pelo número em 2.3-. Gera volumes da Ordem de Expedição)");

// ---- Split rule ---------------------------------------------------------------------------------

// The quantities of the volumes of one item: Q the summed quantity, E the package size. E not
// above 0, or Q not above E: one volume of Q; otherwise trunc(Q / E) volumes of E and, when the
// rest (RestoDivisao) is above 0, one volume of the rest.
std::vector<Decimal> Divide(const Decimal &quantidade, const Decimal &embalagem);

// A package size as VNDAVITM holds it (a 4-character text): a text that is no number counts as 0,
// as a missing row does.
Decimal EmbalagemLida(const QVariant &valor);

// The highest volume number an order can have (5 digits).
inline constexpr int MaximoVolumes = 99999;

// ---- Range of orders ---------------------------------------------------------------------------

// The orders of one depositor from 'inicial' to 'final' (10-digit texts, compared as text).
struct FaixaOrdens {
    ChaveDepositante chave;
    QString inicial;
    QString final;
};

// Where a range check ends.
enum class SituacaoFaixa {
    SemOrdensAbertas,   // no open order in the range
    SemAtendimento,     // open orders, none in a service
    Pronta,             // open orders in a service: the generation may run
};
SituacaoFaixa ConfereFaixa(const PostoEstoque &posto, const FaixaOrdens &faixa);

// An open order of the range in a service has tied volumes (ORDEMEXPVOLVV rows).
bool ExistemVinculos(const PostoEstoque &posto, const FaixaOrdens &faixa);
// An open order of the range in a service has volumes already.
bool ExistemVolumes(const PostoEstoque &posto, const FaixaOrdens &faixa);
// The open orders of the range that are in a service, by number.
QStringList OrdensATratar(const PostoEstoque &posto, const FaixaOrdens &faixa);

// ---- Generation --------------------------------------------------------------------------------

// Why an order was left as it was.
enum class MotivoRecusa {
    Bloqueio,        // a locked record (3158)
    Associados,      // a statement refused by related rows
    ChaveDuplicada,  // a duplicate key (a program writing volumes without taking the order)
    Vinculada,       // the order got tied volumes since the range was checked
    Excedida,        // it would need more than 99999 volumes
    Encerrada,       // the order was closed since the list was read
    Falha,           // another failed database call (3146), the connection still usable
};

struct OrdemRecusada {
    QString ordem;
    MotivoRecusa motivo;
};

struct ResultadoGeracao {
    bool vinculadas = false;             // the range holds tied volumes: nothing was written
    QStringList geradas;                 // orders whose volumes were rewritten, in number order
    std::vector<OrdemRecusada> recusadas;
    QStringList semLocalizacao;          // "order/item" of items without a default location (no volume)
    QStringList descartadas;             // orders gone or out of their service since the list was read
    // The connection was lost: the run stopped; the orders not gone through (the one it was on
    // included) are in 'interrompidas'. An order whose commit got no answer was read back: it is
    // in 'geradas' when its volumes are on the server, in 'desconhecidas' when it could not be read.
    bool conexaoPerdida = false;
    QStringList interrompidas;
    QStringList desconhecidas;
    // The first failed database call (3146) that was no refusal by related rows: its reason goes
    // with the run's message. When it came outside an order (the range's reads), the run stopped
    // there before its first order: nothing was written.
    std::optional<dao::DaoError> falha;
    bool falhaForaDeOrdem = false;
};

// Rewrites the volumes of the open orders of the range that are in a service, as the header says.
// The server clock of each order is read before its transaction opens; the station's observer
// hears PassoPostagem::AntesConfirmacao with the order number before each order's commit. A
// failed call (3146) in the range's reads stops the run (see 'falha'). Errors other than the
// refusals above, the failed calls and the lost connection are raised after the order's
// transaction was rolled back.
ResultadoGeracao GeraVolumes(const PostoEstoque &posto, const FaixaOrdens &faixa);

// Whether the order's volumes are the series a generation of this station wrote: 'quantos' rows,
// every one of the station's user and stamped 'emissao' (none at all when the series was empty).
// The read-back of an order whose commit got no answer.
bool VolumesGerados(const PostoEstoque &posto, const ChaveDepositante &chave, const QString &ordem, const QDateTime &emissao,
                    int quantos);

// ---- Volume list -------------------------------------------------------------------------------

struct VolumeLista {
    QString ordem;
    QString volume;
    QString item;
    QString descricao;       // trailing blanks cut
    QString unidadeMedida;
    Decimal pesoBruto;       // of one unit
    Decimal quantidade;
    QDateTime emissao;       // DATA_EMISSAO_VOL
    QString matricula;       // trailing blanks cut
    QDate emissaoOrdem;      // ORDEMEXP.DATA_EMISSAO_OE
};

// The volumes of the open orders of the range (whether in a service or not), by order and number.
QString SqlVolumes(const FaixaOrdens &faixa, const QString &servidor);
std::vector<VolumeLista> Volumes(const PostoEstoque &posto, const FaixaOrdens &faixa);

// "Selecione um Nº de Ordem de Expedição": the depositor's orders not closed by status that are
// in a service (CODIGO the number, NOME the issue date), by number.
QString SqlListaOrdens(const ChaveDepositante &chave, const QString &servidor);

// ---- One volume (the detail window) ------------------------------------------------------------

// A volume's key and its item.
struct ChaveVolume {
    ChaveDepositante chave;
    QString ordem;    // 10
    QString volume;   // 5
    QString item;     // 16
};

// The item's volumes on the order and the item's quantity on the order's lines (0 when none).
struct SomasItem {
    Decimal volumes;
    Decimal ordem;
};
SomasItem Somas(const PostoEstoque &posto, const ChaveVolume &v);

enum class DesfechoVolume {
    Feito,           // committed
    NaoEncontrado,   // no row of that number and item: regenerated or deleted elsewhere
    Vinculado,       // the volume is tied to a shipping volume: not deleted
    Encerrada,       // the order is closed: nothing written
};

// Both take the order first (TomaOrdem) in their transaction: a closed order's volumes stay as
// the closing left them, and a closing of the order waits for the write or comes before it. The
// station's observer hears PassoPostagem::AntesConfirmacao with the order number before the commit.
// Sets the volume's quantity, user and server time, for the number and the item; one row must
// change, else nothing is written.
DesfechoVolume AlteraVolume(const PostoEstoque &posto, const ChaveVolume &v, const Decimal &quantidade);
// Deletes the volume unless it is tied; one row must go, else nothing is written.
DesfechoVolume ExcluiVolume(const PostoEstoque &posto, const ChaveVolume &v);

}   // namespace zq::volumes
