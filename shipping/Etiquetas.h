#pragma once
// Labels of a service's volumes: the selection the label window lists and writes, the template
// reader, the placeholders, and the label run that fills the template once per volume into a new
// label file of the print folder and hands that file to the print batch. No widget here: the
// window turns the run's outcome into its messages.
//
// The print folder (shipping/PastaImpressao.h) holds the template "MODETIQT.TXT" and the batch
// "ZYMZQCOPY.BAT". The batch is a shell script started by /bin/sh, detached and not awaited, in
// the print folder, with the label file's full path as its one argument ($1). What the template
// holds and what the batch does with the file lie outside the program.

#include "core/db/Decimal.h"
#include "picking/Atendimentos.h"
#include "stock/PostoEstoque.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <functional>
#include <vector>

namespace zq {

class PastaImpressao;

namespace etiquetas {

using atendimento::ChaveAtendimento;
using atendimento::ChaveDepositante;

inline const QString NomeModelo = QStringLiteral("MODETIQT.TXT");
inline const QString NomeLote = QStringLiteral("ZYMZQCOPY.BAT");
// The interpreter of the print batch.
inline const QString InterpretadorLote = QStringLiteral("/bin/sh");

// ---- Template reader ---------------------------------------------------------------------------

// The fields of a template, as the comma-delimited input reads them: each field is the text up to
// the next comma or the end of its line, leading blanks dropped; a field that begins with a double
// quote comes without its quotes, up to the closing quote, commas included (what follows the
// closing quote up to the next comma is passed over); an empty line gives one empty field. Lines
// end with CR LF, LF or CR.
QStringList CamposModelo(const QString &texto);

// ---- Placeholders ------------------------------------------------------------------------------

// What one label says.
struct DadosEtiqueta {
    QString numeroNF;        // ORDEMEXP.NUMERO_NFF as stored
    QDate emissao;           // ORDEMEXP.DATA_EMISSAO_OE
    QString nomeCliente;     // the customer's AEMPR_RAZAO_SOCIAL
    QString descricao;       // AITCD_DESCRICAO
    QString codigoExterno;   // ADFIT_COD_EXTERNO as stored; empty without a VNDADFIT row
    QString nomeTransportadora;
    int sequencia = 0;       // the volume's place in its order, from 1
    int totalVolumes = 0;    // the order's volumes
    QString item;            // ORDEMEXPVOL.COD_ITEM
};

// The placeholders, in the order a field is searched for them.
extern const QStringList Marcadores;

// The field with the first placeholder it holds (in the order of `Marcadores`, case-sensitive)
// replaced at its first occurrence; a field without one comes back unchanged.
QString PreencheCampo(const QString &campo, const DadosEtiqueta &d);

// ---- Selection ---------------------------------------------------------------------------------

struct SelecaoEtiquetas {
    ChaveAtendimento servico;   // the depositor's key and the service number
    QString ordemInicial;       // 10 digits
    QString ordemFinal;         // 10 digits
};

// The list groups by carrier, customer and order; the run takes carrier, order and volume.
enum class OrdemSelecao { Lista, Etiquetas };

struct VolumeEtiqueta {
    QString unidade;
    QString ordem;
    QString numeroNF;
    QString tipoTransportadora;
    QString transportadora;
    QDate emissao;
    QString tipoCliente;
    QString cliente;
    QString nomeCliente;   // as stored
    QString item;
    Decimal pesoBruto;     // of one unit
    Decimal quantidade;
    QString volume;
    QString descricao;     // as stored
    QString unidadeMedida;
};

QString SqlSelecao(const SelecaoEtiquetas &s, OrdemSelecao ordem, const QString &servidor);
std::vector<VolumeEtiqueta> Selecao(const PostoEstoque &posto, const SelecaoEtiquetas &s, OrdemSelecao ordem);

// "Selecione um Nº de Atendimento": the depositor's services that have at least one volume, with
// their state texts, by number.
QString SqlListaAtendimentos(const ChaveDepositante &chave, const QString &servidor);
// "Selecione um Nº de Ordem de Expedição": the service's orders that have volumes (CODIGO the
// number, NOME the issue date), by number.
QString SqlListaOrdens(const ChaveAtendimento &servico, const QString &servidor);

// The number of volumes of an order (COUNT(*) of its ORDEMEXPVOL rows).
int TotalVolumes(const PostoEstoque &posto, const ChaveDepositante &chave, const QString &ordem);
// The item's ADFIT_COD_EXTERNO as stored; empty when the item has no VNDADFIT row.
QString CodigoExterno(const PostoEstoque &posto, const QString &item);

// ---- The label run -----------------------------------------------------------------------------

// The label file's name without extension: "ET", the day and the month (the server's date), the
// hour and the minute (the workstation's clock), each as two digits: 15 March at 14:07 gives
// "ET15031407".
QString BaseArquivoEtiquetas(const QDate &dataServidor, const QTime &horaEstacao);

// The workstation's clock of the label file name; a test installs a fixed one (empty: the real).
void defineHoraEstacao(std::function<QTime()> relogio);

enum class Desfecho {
    PastaInvalida,   // the print folder is not a folder: nothing done
    SemVolumes,      // the selection is empty: no file, no batch
    SemOrientacao,   // the template is missing, unreadable or blank (no file written), or the batch
                     // is missing or did not start (the label file stays)
    Geradas,         // the label file was written and the batch started
};

struct ResultadoEtiquetas {
    Desfecho desfecho = Desfecho::SemVolumes;
    QString arquivo;    // the label file written (also when the batch did not start)
    int etiquetas = 0;  // labels written
    // A template that exists but could not be read: the file and the system's reason, as a file
    // failure words them (ErroArquivo::aviso); empty otherwise.
    QString motivo;
};

// The run: the selection in the run's order; the template read once (missing, unreadable or
// blank: SemOrientacao before any file is made); a new label file ("_2", "_3" ... when the name
// is taken), the template filled once per volume, the file closed, then the batch started. A
// missing batch (errors 53 and 52) or one that did not start ends the run with SemOrientacao,
// the label file complete and no batch started. Errors 3021, 3376 and the disconnected object
// met in a volume's look-ups are passed over; any other error (a label file that cannot be
// created or written: ErroArquivo) is raised, the label file removed, no batch started.
ResultadoEtiquetas GeraEtiquetas(const PostoEstoque &posto, const PastaImpressao &pasta, const SelecaoEtiquetas &s);

}   // namespace etiquetas
}   // namespace zq
