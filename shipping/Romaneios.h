#pragma once
// Load manifests: the header (ROMANEIO) and the orders (ROMANEIODET) of the list of shipping
// orders one carrier takes away from one unit, see schema/tables/60_romaneio.sql. No widget here:
// the manifest window calls these functions and turns the outcomes into its messages.
//
// Every write runs on a station, one transaction per unit of work. Putting an order on a manifest
// takes the order's row first (atendimento::SeguraOrdem) and inserts only while the whole
// admission rule still holds, so an order sits on at most one manifest even when two stations
// add it at once; the header is inserted in the transaction of the manifest's first order, so no
// header is left without orders. The number is only proposed: a new number that another station
// has opened meanwhile is not joined (the outcome proposes the next one).

#include "core/db/Comando.h"
#include "core/db/Decimal.h"
#include "core/lookups/CacheConsulta.h"
#include "picking/Atendimentos.h"
#include "stock/PostoEstoque.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

namespace zq::romaneio {

using atendimento::ChaveDepositante;

// A manifest's header key. The unit is blank-padded to 8, the number to 10 digits, the carrier
// code to 5 digits.
struct ChaveRomaneio {
    QString empresa;
    QString unidade;
    QString numero;
    QString tipoTransportadora = QStringLiteral("T");
    QString transportadora;

    // The five header key columns equal to the key, qualified by 'tabela' when given.
    Condicoes condicoes(const QString &tabela = {}) const;
};

// ---- Numbering ---------------------------------------------------------------------------------

// The carrier's manifest number in the company and unit: "ATU" the highest plus one (0000000001
// when none), "EFE" the highest itself (0000000000 when none); a highest value that is not 10
// characters long gives 0000000000 in both modes, and 9999999999 plus one too. A database error
// shows the error box and gives an empty text.
QString ObtemProxRomaneio(const PostoEstoque &posto, const QString &pEmpresa, const QString &pUnidade,
                          const QString &pTipoTransportadora, const QString &pCodigoTransportadora, const QString &pTipo);

// ---- States ------------------------------------------------------------------------------------

// The dates a manifest's state is read from (a null QDateTime: NULL; set when stored, whatever time
// it holds).
struct DatasRomaneio {
    QDateTime impressao;      // ROMANEIO.DATA_IMPRESSAO
    QDateTime confirmacao;    // ROMANEIO.DATA_CONFIRMACAO
    QDateTime encerramento;   // ROMANEIO.DATA_ENCERRAMENTO
};

enum class SituacaoLista {
    AImprimir,              // "A IMPRIMIR": not printed, confirmed nor closed
    AConfirmarEncerrar,     // "A CONFIRMAR/ENCERRAR": printed, and not both confirmed and closed
    ForaDaLista,            // confirmed or closed without printing, or printed, confirmed and closed
};
SituacaoLista Situacao(const DatasRomaneio &d);
// The text of the pick list ("A IMPRIMIR", "A CONFIRMAR/ENCERRAR"); empty out of the list.
QString TextoSituacao(SituacaoLista s);
inline bool Impresso(const DatasRomaneio &d) { return !d.impressao.isNull(); }
inline bool Encerrado(const DatasRomaneio &d) { return !d.encerramento.isNull(); }
// The cancel deletes a manifest only when it is neither printed nor confirmed by its header.
inline bool Cancelavel(const DatasRomaneio &d) { return d.impressao.isNull() && d.confirmacao.isNull(); }

// ---- Totals of an order ------------------------------------------------------------------------

struct TotaisOrdem {
    Decimal quantidade;
    Decimal volumes;
    Decimal pesoBruto;
    Decimal cubagem;   // only from items whose AITCD_VOLUME is above 0
};

// The order's totals from its volumes (a volume whose item is missing from ENGAITCD adds nothing).
// Errors of the read are raised to the caller.
TotaisOrdem LeTotaisOrdem(const PostoEstoque &posto, const ChaveDepositante &chave, const QString &ordem);
// The same, for the manifest window: an error shows the error box and gives the totals read so far.
TotaisOrdem ObtemTotaisOrdem(const PostoEstoque &posto, const ChaveDepositante &chave, const QString &ordem);

// ---- Candidates --------------------------------------------------------------------------------

// The filter of the candidate orders, as the window's fields hold them after their checks.
struct FiltroCandidatas {
    ChaveRomaneio romaneio;   // the number is not used
    QDate emissaoInicial;     // invalid: no bound
    QDate emissaoFinal;
    QString ufInicial, ufFinal;           // padded to 2
    QString cidadeInicial, cidadeFinal;   // padded to 30
    QString ordemInicial = QStringLiteral("0000000000");
    QString ordemFinal = QStringLiteral("9999999999");
};

// One order of either grid.
struct OrdemRomaneio {
    QString romaneio;   // the manifest rows only
    QString ordem;
    QString notaFiscal;
    QString tipoCliente, cliente, nomeCliente;
    QString uf, cidade, bairro;
    TotaisOrdem totais;
    QString tipoDepositante, depositante, nomeDepositante;
    QDate emissao;
    // The manifest rows only, read by CarimboLido (null: NULL).
    QDateTime impresso, confirmado, encerrado;
    // Hidden sort keys: the issue date and the three dates as "YYYYMMDD" ("00000000" when NULL),
    // the totals as "#######0" and "#######0.000".
    QString chaveEmissao() const;
    static QString chaveData(const QDateTime &d);
    QString chaveQuantidade() const;
    QString chaveVolumes() const;
    QString chavePeso() const;
    QString chaveCubagem() const;
};

struct Candidatas {
    std::vector<OrdemRomaneio> ordens;
    bool bancoDeuLinhas = false;   // the database gave rows, even if the address filter kept none
};

// The candidates' SELECT for the server kind.
QString SqlCandidatas(const FiltroCandidatas &f, const QString &servidor);
// The candidates: the address (character by character by code) between the UF and city bounds.
// Names and addresses through 'cache', emptied first.
Candidatas CarregaOrdensPendentes(const PostoEstoque &posto, const FiltroCandidatas &f, CacheConsulta &cache);

// ---- Pick lists --------------------------------------------------------------------------------

// The manifest numbers of the carrier (the key's number is not used) that can still be worked
// on: those "A IMPRIMIR" followed by those "A CONFIRMAR/ENCERRAR", as CODIGO and NOME.
QString SqlListaRomaneios(const ChaveRomaneio &chave, const QString &servidor);
// The carrier's orders a manifest may take (open, in a confirmed service not closed, on no
// manifest), as CODIGO and their issue date as NOME.
QString SqlListaOrdensRomaneio(const ChaveRomaneio &chave, const QString &servidor);

// ---- The manifest's orders ---------------------------------------------------------------------

struct OrdensDoRomaneio {
    std::vector<OrdemRomaneio> ordens;
    TotaisOrdem totais;          // volumes, gross weight and cubage added up (quantity too)
    bool confirmado = false;     // an order has ROMANEIODET.DATA_CONFIRMACAO
    bool encerrado = false;      // the header has DATA_ENCERRAMENTO
};
OrdensDoRomaneio CarregaRomaneio(const PostoEstoque &posto, const ChaveRomaneio &chave, CacheConsulta &cache);

// ---- Operations --------------------------------------------------------------------------------

// An order as the grids name it.
struct OrdemChave {
    QString tipoDepositante = QStringLiteral("D");
    QString depositante;
    QString ordem;
};

struct ResultadoAdicao {
    QStringList incluidas;     // orders now on the manifest
    QStringList recusadas;     // orders the admission rule refused (closed, taken meanwhile ...)
    bool outraEstacao = false; // the new number was opened by another station: nothing joined
    QString proximo;           // then: the next number proposed
    bool bloqueado = false;    // a locked record stopped the run
    QStringList falhas;        // orders whose transaction a failed database call rolled back
    QString motivoFalha;       // the first such failure's description
    // The connection was lost: the run stopped; the orders not gone through (the one it was on
    // included) are in 'interrompidas'. An order whose commit got no answer was read back: it is
    // in 'incluidas' when it is on the manifest, in 'desconhecidas' when it could not be read.
    bool conexaoPerdida = false;
    QStringList interrompidas;
    QStringList desconhecidas;
};

// Puts the orders on the manifest, one transaction each, with a fresh server time each. A failed
// database call rolls back that order only and the run goes on; a lost connection stops it, and
// the order whose commit got no answer is read back once the connection returns (OrdemIncluida).
// 'encontrado': the window's last fill found the manifest (a typed number reopened); when false
// and the header exists or its insert meets a duplicate key, nothing is joined.
ResultadoAdicao AdicionaOrdens(const PostoEstoque &posto, const ChaveRomaneio &chave, const std::vector<OrdemChave> &ordens,
                               bool encontrado);
// Whether the order is on the manifest (its ROMANEIODET row, by the whole key): the read-back of
// an add whose commit got no answer.
bool OrdemIncluida(const PostoEstoque &posto, const ChaveRomaneio &chave, const OrdemChave &ordem);

// The removal and the cancel take the rows of the orders they take off first
// (atendimento::SeguraOrdem): a closed order stays on its manifest, the record of the carrier
// that took it, and a closing of one of the orders either waits for them or comes before them.
enum class DesfechoRetirada {
    Retirada,          // the order went (and the header, when it was the last)
    Ausente,           // the order was not on the manifest any more
    UltimaConfirmada,  // the last order of a confirmed or closed manifest stays
    Encerrada,         // the order is closed: it stays
    Bloqueado,
};
DesfechoRetirada RetiraOrdem(const PostoEstoque &posto, const ChaveRomaneio &chave, const OrdemChave &ordem);

enum class DesfechoCancelamento {
    Cancelado,
    Recusado,    // printed, confirmed, closed or absent: nothing deleted
    Encerrada,   // an order of the manifest is closed: nothing deleted
    Bloqueado,
};
DesfechoCancelamento CancelaRomaneio(const PostoEstoque &posto, const ChaveRomaneio &chave);

// The print stamp: the user and the server clock, by the full header key. False when no header
// has the key.
bool CarimbaImpressao(const PostoEstoque &posto, const ChaveRomaneio &chave);

// The messages of the outcomes.
inline const QString TextoJaConfirmado = QStringLiteral("Romaneio já foi confirmado, não permite alteração.");
inline const QString TextoNaoCancela = QStringLiteral("Romaneio já foi impresso não será possível o cancelamento.");
inline const QString TextoUltimaConfirmada =
    QStringLiteral("Romaneio confirmado ou encerrado: a última Ordem de Expedição não pode ser excluída.");
inline const QString TextoCancelaEncerrada = QStringLiteral("Romaneio com Ordem de Expedição encerrada, não pode ser cancelado.");
inline const QString TextoRetiraEncerrada = QStringLiteral("Ordem de Expedição encerrada, não pode ser retirada do Romaneio.");
QString TextoOutraEstacao(const QString &numero, const QString &proximo);
QString TextoRecusadas(const QStringList &ordens);
// "Ordens de Expedição não incluídas no Romaneio por falha do banco de dados: " with the orders,
// then the database's reason in parentheses.
QString TextoFalhas(const QStringList &ordens, const QString &motivo);
// After a lost connection: the order whose commit got no answer and that could not be read back,
// and where the user looks it up once the server answers (this window's manifest grid and the
// manifest query list the orders of a manifest).
inline const QString TextoOrdensSituacaoDesconhecida = QStringLiteral(
    "Ordens de Expedição de situação desconhecida (verifique pelo número em 2.5-. Romaneio de Carga ou 3.3-. Romaneio de Carga)");
// The one message of an add stopped by a lost connection, see TextoExecucaoInterrompida; the
// orders of unknown state on a line of their own (TextoOrdensSituacaoDesconhecida) when any.
QString TextoAdicaoInterrompida(const QStringList &incluidas, const QStringList &naoIncluidas,
                                const QStringList &desconhecidas = {});

}   // namespace zq::romaneio
