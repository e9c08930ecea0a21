#pragma once
// Services ("Atendimento"): a picking batch of open shipping orders of one depositor in one unit
// of a company. This unit holds the service key, the number proposal and the typed-number rule,
// the states read from the header's dates, the guarded writes of the service window and of its
// order child window, and the queries those windows fill their grids and pick lists from. No
// widget here: the windows call these functions and turn the outcomes into their messages.
//
// Tables: ATENDIMENTO (header), ATENDIMENTODET (its orders), VERATENDIMENTO and
// VERATENDIMENTODET (its stock plan), see schema/tables/40_atendimento.sql.
//
// Holding a service. Every writer of a service first takes its header by a no-op UPDATE whose
// WHERE states the state the write needs (e.g. neither confirmed nor closed) and goes on only when
// exactly one row was touched (`SeguraAtendimento`). The row stays held until the transaction
// ends, so two writers of one service run one after the other and the second sees what the first
// wrote. Writers of later steps (verification, confirmation, print, closing) hold the header the
// same way inside their own transaction.
//
// Every operation runs as one transaction of the station given to it (the windows pass
// `PostoEstoque::daSessao()`); database errors are raised as they come (DaoError, a locked record
// as 3158) after the transaction was rolled back, nothing written, for the caller's guard.

#include "core/db/Comando.h"
#include "core/db/Decimal.h"
#include "stock/PostoEstoque.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace zq {

// The order-number range of the service windows.
inline const QString TextoOrdemInicialMaiorFinal =
    QStringLiteral("Ordem de Expedição inicial deve ser menor ou igual a final.");

class CacheConsulta;

namespace atendimento {

// ---- Keys -------------------------------------------------------------------------------------

// Company, unit, depositor type and depositor: the part of a service key its orders share
// (ORDEMEXP's key without the order number). Built only by the field rules:
//   company     the text blank-padded (and cut) to 2;
//   unit        apostrophes made blanks (TiraAspas), blank-padded to 8;
//   type        'D', always;
//   depositor   numeric code, zero-filled in front to 5.
class ChaveDepositante
{
public:
    ChaveDepositante(const QString &empresa, const QString &unidade, const QString &depositante);

    const QString &empresa() const { return m_empresa; }          // 2
    const QString &unidade() const { return m_unidade; }          // 8
    const QString &tipoDepositante() const { return m_tipo; }     // "D"
    const QString &depositante() const { return m_depositante; }  // 5 digits

    // EMPRESA, UNIDADE, TIPO_DEPOSITANTE and DEPOSITANTE equal to the key, the columns qualified
    // by 'tabela' when given ("ORDEMEXP" gives ORDEMEXP.EMPRESA = ...).
    Condicoes condicoes(const QString &tabela = {}) const;

private:
    QString m_empresa;
    QString m_unidade;
    QString m_tipo;
    QString m_depositante;
};

// A service's key: the depositor part and the number, 10 digits with leading zeros.
class ChaveAtendimento : public ChaveDepositante
{
public:
    // The number passes through the typed-number rule (NumeroAtendimentoDigitado); empty when it
    // is refused (not numeric, or not above zero).
    static std::optional<ChaveAtendimento> de(const ChaveDepositante &depositante, const QString &numero);
    static std::optional<ChaveAtendimento> de(const QString &empresa, const QString &unidade, const QString &depositante,
                                              const QString &numero);

    const QString &numero() const { return m_numero; }   // 10 digits

    // The five key columns equal to the key, qualified by 'tabela' when given.
    Condicoes condicoes(const QString &tabela = {}) const;
    // The key's five values into an INSERT, in the key's column order.
    Comando &valores(Comando &insercao) const;

private:
    ChaveAtendimento(const ChaveDepositante &d, QString numero) : ChaveDepositante(d), m_numero(std::move(numero)) {}
    QString m_numero;
};

// The order number as ORDEMEXP holds it: apostrophes made blanks, blank-padded to 10.
QString NumeroOrdem(const QString &numeroOE);

// ---- Numbering --------------------------------------------------------------------------------

// The number the window proposes for a new service of the depositor (ObtemProxAtendimento in the
// mode "ATU"): the highest plus one, "0000000001" when the depositor has none, ten zeros when the
// highest stored number is not 10 long (the typed-number rule then refuses it). Proposing writes
// nothing. Empty after a failure (the error box was shown).
QString ProximoAtendimento(const ChaveDepositante &chave);

// The typed-number rule: a text that is numeric and above zero becomes its trimmed text
// right-justified in 10 with leading zeros; anything else gives an empty optional.
std::optional<QString> NumeroAtendimentoDigitado(const QString &texto);

// A depositor's service number as 10 digits: mode "EFE" the highest existing one ("0000000000"
// when none), mode "ATU" the next one. Empty after a failure (the standard error box was shown).
// The number is read outside any transaction, so two stations may be proposed the same one: the
// first order added creates the header, and an add of the other station under that number joins
// the same service (IncluiOrdens), which is what both users saw.
QString ObtemProxAtendimento(const QString &pEmpresa, const QString &pUnidade, const QString &pTipoDepositante,
                             const QString &pDepositante, const QString &pTipo);

// ---- States -----------------------------------------------------------------------------------

enum class Estado { AConfirmar, AImprimir, AEncerrar, Encerrado };

// The three stamp dates of a header, read by CarimboLido (a null QDateTime stands for NULL). A
// stamp is set when it is stored, whatever time it holds.
struct DatasAtendimento {
    QDateTime confirmacao;
    QDateTime impressao;
    QDateTime encerramento;

    bool confirmado() const { return !confirmacao.isNull(); }
    bool impresso() const { return !impressao.isNull(); }
    bool encerrado() const { return !encerramento.isNull(); }
};

// The state read from the three dates: a closing date wins ("ENCERRADO"), whatever the others hold;
// then confirmed and printed "A ENCERRAR", confirmed "A IMPRIMIR", otherwise "A CONFIRMAR".
Estado EstadoDe(const DatasAtendimento &d);
// "A CONFIRMAR", "A IMPRIMIR", "A ENCERRAR", "ENCERRADO".
QString NomeEstado(Estado e);

// What each state admits.
// Orders added, changed or removed: neither confirmed nor closed.
bool PermiteAlterarOrdens(const DatasAtendimento &d);
// Verification and confirmation: has orders, neither confirmed nor closed.
bool PermiteVerificarConfirmar(const DatasAtendimento &d, bool temOrdens);
// Cancel: has orders, neither confirmed nor closed, and not printed.
bool PermiteCancelar(const DatasAtendimento &d, bool temOrdens);
// Picking list (reprints included): confirmed and not closed.
bool PermiteImprimir(const DatasAtendimento &d);

// The header's dates, read through the station; empty when the service has no header.
std::optional<DatasAtendimento> LeDatas(const PostoEstoque &posto, const ChaveAtendimento &chave);

// ---- Hold -------------------------------------------------------------------------------------

// What the held header must satisfy.
enum class Exige {
    Aberto,          // DATA_CONFIRMACAO and DATA_ENCERRAMENTO NULL (orders, verification, confirmation)
    NaoImpresso,     // DATA_CONFIRMACAO and DATA_IMPRESSAO NULL (the cancel)
    Confirmado,      // DATA_CONFIRMACAO set, DATA_ENCERRAMENTO NULL (the print stamp)
    Existente,       // any header
};

// Takes the service's header inside the station's open transaction: a no-op UPDATE of
// MATR_EMISSAO by the full key and the state's conditions. True when exactly one row was taken;
// false when there is no header or its state does not admit the write (nothing taken).
bool SeguraAtendimento(const PostoEstoque &posto, const ChaveAtendimento &chave, Exige exige = Exige::Aberto);

// Takes one open order inside the station's open transaction: a no-op UPDATE of its ORDEMEXP row
// (DATA_ENCERRA_OE NULL). True when exactly one row was taken; false when the order is missing or
// closed (nothing taken). Every writer of an order's rows (services, volumes, manifests, closing)
// takes it first, so two of them run one after the other.
bool SeguraOrdem(const PostoEstoque &posto, const ChaveDepositante &chave, const QString &ordem);

// ---- Operations -------------------------------------------------------------------------------

enum class Desfecho {
    Feito,          // written and committed
    Recusado,       // the service's state refuses it (confirmed, closed, printed): nothing written
    NadaFeito,      // nothing to do (no order could be taken, the order is in no service)
};

// The steps a test may hold a station at (the program passes none).
enum class PassoAtendimento {
    CabecalhoSeguro,    // the header is held or was inserted (not committed yet)
    OrdemIncluida,      // one order's detail row was inserted (its number is given)
    AntesConfirmacao,   // every statement ran; the commit comes next
};
using ObservadorAtendimento = std::function<void(PassoAtendimento passo, const QString &ordem)>;

struct ResultadoInclusao {
    Desfecho desfecho = Desfecho::NadaFeito;
    bool cabecalhoCriado = false;   // this add inserted the header
    QStringList incluidas;          // orders added, in NUMERO_OE order
    QStringList ignoradas;          // orders not taken: closed, missing, or already in a service
};

// Adds orders to the service, in NUMERO_OE order, in one transaction. The header is held open
// (neither confirmed nor closed) or, when absent, inserted with the station's user and the server
// clock; a confirmed or closed service refuses the add. Each order is first taken (its ORDEMEXP row
// by a no-op update, open orders only), then inserted into ATENDIMENTODET from ORDEMEXP under the
// service's company, unit, type and depositor when it is open and in no service yet, stamped with
// the server clock read for that order (a failed read fails the add). Orders not taken are
// reported as skipped; when none was taken nothing is written. Two stations creating one new
// number: the later insert of the header meets a duplicate key, the add is rolled back and run
// once more, and joins the header the other station created.
ResultadoInclusao IncluiOrdens(const PostoEstoque &posto, const ChaveAtendimento &chave, const QStringList &ordens,
                               const ObservadorAtendimento &observador = {});
inline ResultadoInclusao IncluiOrdem(const PostoEstoque &posto, const ChaveAtendimento &chave, const QString &ordem,
                                     const ObservadorAtendimento &observador = {})
{
    return IncluiOrdens(posto, chave, QStringList{ordem}, observador);
}

// Cancels the service: the header held while neither confirmed nor printed, then its plan rows,
// its orders and its header deleted, in one transaction. Recusado when there is no such header
// (confirmed or printed meanwhile, or absent): every row stays. Stock already moved stays where it is.
Desfecho CancelaAtendimento(const PostoEstoque &posto, const ChaveAtendimento &chave,
                            const ObservadorAtendimento &observador = {});

// The service holding an order (an order is in at most one service): its number, or empty.
std::optional<ChaveAtendimento> AtendimentoDaOrdem(const PostoEstoque &posto, const ChaveDepositante &chave,
                                                   const QString &ordem);

// Writes the order's TRANSF_EXPEDICAO ('S' when 'transfere', else 'N'). The order's service is
// found by the order alone and held open. NadaFeito when the order is in no service; Recusado
// when its service is confirmed or closed.
Desfecho AlteraTransferencia(const PostoEstoque &posto, const ChaveDepositante &chave, const QString &ordem,
                             bool transfere, const ObservadorAtendimento &observador = {});

// Takes the order out of its service (found and held as above); when it was the last one the
// header goes too, and with it the service's plan rows. The order itself is not touched: it is
// pending again.
Desfecho RetiraOrdem(const PostoEstoque &posto, const ChaveDepositante &chave, const QString &ordem,
                     const ObservadorAtendimento &observador = {});

// ---- Queries ----------------------------------------------------------------------------------

// The selection of the pending-orders query, as the window's fields hold it after their checks.
struct FiltroPendentes {
    ChaveDepositante depositante;
    QString tipoTranspInicial = QStringLiteral("T");
    QString transpInicial = QStringLiteral("00000");
    QString tipoTranspFinal = QStringLiteral("T");
    QString transpFinal = QStringLiteral("99999");
    QString dataInicial;   // "DDMMYYYY" or empty (no lower limit)
    QString dataFinal;     // "DDMMYYYY" or empty (no upper limit)
    QString ordemInicial = QStringLiteral("0000000000");
    QString ordemFinal = QStringLiteral("9999999999");
};

// One pending order: open, in no service, with lines and a client in SUPAEMPR.
struct OrdemPendente {
    QString numero;               // NUMERO_OE
    QDate emissao;                // DATA_EMISSAO_OE
    QString numeroNF;             // NUMERO_NFF
    QString tipoTransportadora;   // TIPO_TRANS
    QString transportadora;       // TRANSPORTADORA
    QString nomeTransportadora;   // trailing blanks cut
    QString tipoCliente;          // ORDEMEXP.TIPO_EMPRESA
    QString cliente;              // ORDEMEXP.COD_EMPRESA
    QString nomeCliente;          // trailing blanks cut
    QString enderecoEntrega;      // END_ENTR_PEDIDO
    QString cidade;               // of the delivery address
    QString uf;
    int itens = 0;                // distinct items of the lines
};

// One order of a service, with the header's dates.
struct OrdemAtendimento {
    QString atendimento;
    QString numero;
    QString numeroNF;
    QString tipoTransportadora;
    QString transportadora;
    QString nomeTransportadora;
    QDate emissao;
    QString tipoCliente;
    QString cliente;
    QString nomeCliente;
    QString enderecoEntrega;
    QString cidade;
    QString uf;
    DatasAtendimento datas;
    QString transfExpedicao;      // 'S' or 'N'
    int itens = 0;
};

// The SELECTs, for the server kind given.
QString SqlOrdensPendentes(const FiltroPendentes &f, const QString &servidor);
QString SqlOrdensAtendimento(const ChaveAtendimento &chave, const QString &servidor);

// Every row of the queries (the "select all" adds every pending row, also those a grid would not
// hold). Carrier names and delivery addresses come through the consult's look-up cache, which the
// caller empties at the start of a consult.
std::vector<OrdemPendente> OrdensPendentes(const PostoEstoque &posto, const FiltroPendentes &f, CacheConsulta &cache);
std::vector<OrdemAtendimento> OrdensAtendimento(const PostoEstoque &posto, const ChaveAtendimento &chave,
                                                CacheConsulta &cache);

// The pick lists' SELECTs (CODIGO, NOME) for AbreListaEscolha.
// "Selecione um Nº de Atendimento": the depositor's services that are not closed, with their state.
QString SqlListaAtendimentos(const ChaveDepositante &chave, const QString &servidor);
// "Selecione um Nº de Ordem de Expedição": the open orders in no service (also those without lines).
QString SqlListaOrdens(const ChaveDepositante &chave, const QString &servidor);

// One item of an order: its lines of that item summed.
struct ItemOrdem {
    QString codigo;
    QString descricao;
    QString unidadeMedida;
    Decimal quantidade;
    QString matricula;   // ORDEMEXP.MATR_EMISSAO_OE
    QDate emissao;       // ORDEMEXP.DATA_EMISSAO_OE
};
QString SqlItensOrdem(const ChaveDepositante &chave, const QString &ordem, const QString &servidor);
// The items of the order whose lines name an item of ENGAITCD, ordered by the item.
std::vector<ItemOrdem> ItensOrdem(const PostoEstoque &posto, const ChaveDepositante &chave, const QString &ordem);

}   // namespace atendimento
}   // namespace zq
