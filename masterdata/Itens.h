#pragma once
// The item tables' statements: the item master ENGAITCD, its engineering (ENGAITDT), stock
// planning (ADMAPEST) and sales (VNDAVITM) rows of a company and unit, its fiscal row (VNDADFIT),
// and the reads of the item register and of its code tables. Plain functions: no widget.
//
// Value rules of every write: texts blank-padded to their column with apostrophes blanked;
// weights, volume and area with three decimals and "." as the decimal mark whatever the
// connection file's separator; counts as 4-digit texts ("0012"); the fixed defaults of the
// columns the register does not keep.

#include "core/db/BloqueioItem.h"
#include "core/db/Decimal.h"
#include "platform/Dao.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace zq::itens {

// An item that is no longer in the item master (deleted by another station since it was shown).
using zq::TextoItemNaoCadastrado;

// An item as the register's fields hold it after their checks.
struct RegistroItem {
    QString codigo;          // 16
    QString codigoPonte;     // 16
    QString descricao;       // 55
    QString unidMedida;      // 4, GRLAUNIM
    QString status;          // 2, GRLASTDC
    QString comcCode;        // 10, GRLACOMC
    QString armazenagem;     // 40 (AITCD_DESC_EMB)
    Decimal volume, peso, area;
    QString procedencia;     // 1, GRLAPROC
    QString comprador, coordenador, planejador;   // of the commodity code, as GRLACOMC holds them
    Decimal pallet;          // packages per storage unit
    QString especie;         // 4, GRLAESVO
    Decimal quantidade;      // units per package
    QString familiaVendas;   // 10, GRLAFAVE
    QString codigoExterno;   // 16
    QString codigoBarras;    // 16
    Decimal pesoLiquido, pesoBruto;
};

// The company and unit of the per-company rows.
struct Escopo {
    QString empresa;   // 2
    QString unidade;   // 8
};

// A count as stored: the last four characters of "0000" and the whole part ("0012" for 12,5).
QString TextoContagem(const Decimal &valor);
// The item code as every statement uses it: apostrophes blanked, blank-padded and cut to 16.
QString CodigoItem(const QString &codigo);

// --- inserts, with the fixed defaults
QString InsereItem(const RegistroItem &r);                                  // ENGAITCD, 11 columns
QString InsereEngenharia(const RegistroItem &r, const Escopo &e);           // ENGAITDT, 11
QString InserePlanejamento(const RegistroItem &r, const Escopo &e);         // ADMAPEST, 26
// VNDAVITM, 27; 'ultimaAtualizacao' is the server's date "YYYYMMDD".
QString InsereVendas(const RegistroItem &r, const Escopo &e, const QString &ultimaAtualizacao);
QString InsereFiscal(const RegistroItem &r);                                // VNDADFIT, 12

// --- changes of what the register keeps
QString AlteraItem(const RegistroItem &r);
QString AlteraEngenharia(const RegistroItem &r, const Escopo &e);     // AITDT_PROCEDENCIA
QString AlteraPlanejamento(const RegistroItem &r, const Escopo &e);   // APEST_PALLET
QString AlteraVendas(const RegistroItem &r, const Escopo &e);         // AVITM_ESPECIE, AVITM_EMBALAGEM
QString AlteraFiscal(const RegistroItem &r);                          // family, codes, weights

// --- reads
QString LeituraItem(const QString &codigo);
QString LeituraEngenharia(const QString &codigo, const Escopo &e);
QString LeituraPlanejamento(const QString &codigo, const Escopo &e);
QString LeituraVendas(const QString &codigo, const Escopo &e);
QString LeituraFiscal(const QString &codigo);
// The items beyond 'codigo' in code order (proximo: greater, ascending; else less, descending).
QString LeituraVizinhoItem(bool proximo, const QString &codigo);

// --- delete
// The guard reads, each one count aliased TITULOS (a missing row or NULL counts 0): the
// references VIEWDELITEM counts, the order lines, volumes and service plans of the company and
// unit, and the item's engineering, stock-planning and sales rows in any other company or unit
// (the item master and its fiscal row go for the item as a whole).
QStringList GuardasExclusaoItem(const QString &codigo, const Escopo &e);
// The deletes of an item, in the order they run in one transaction.
QStringList Exclusoes(const QString &codigo, const Escopo &e);

// The program code of the item register's lock rows (the user's locks of the program's codes are
// released at every login and on the fatal path).
inline const QString ProgramaCadastroItens = QStringLiteral("ZYMZQITEM");

enum class DesfechoExclusao {
    Excluido,    // the item's rows are deleted
    Associado,   // the guard counted references: nothing deleted
    Bloqueado,   // another user holds the item's lock (a posting under way): nothing deleted
};

// The delete of an item as one unit against the stock postings of other stations. The item's
// lock row (GRLALOCK, the postings' item lock) is taken first, committed: a posting that holds
// it refuses the delete, and a posting that comes later is refused while the delete runs. Under
// the lock, the guard reads (GuardasExclusaoItem) and the deletes (Exclusoes) run in one
// transaction, so that a reference committed before the lock was taken is counted. The lock row
// is deleted at every end. Database failures raise DaoError, after the rollback and the release.
// 'aposBloqueio' runs once the lock is held (tests hold the delete there while another station
// acts).
DesfechoExclusao ExcluiItem(dao::Database &db, const QString &codigo, const Escopo &e, const QString &matricula,
                            const std::function<void()> &aposBloqueio = {});

// --- operation log (LOGALOGI)
// One log row: 'operacao' "I", "A" or "E"; date and time from the one server reading given.
QString InsereLog(const QString &codigo, const QString &operacao, const Escopo &e, const QString &matricula,
                  const QDateTime &servidor);
// The item's log as its viewer reads it: date, time, operation and user, distinct rows, not
// ordered.
QString LeituraLog(const QString &codigo, const Escopo &e);

// --- result grid
// The items of the company and unit that have all five rows, ordered by code; the columns
// aliased CodigoItem, Descricao, CodPonte, ComcCode, Procedencia, Status, UnidMedida, PesoEstq,
// VolumeEstq, Armazenagem, Pallet, Area, FamVendas, CodBarras, CodExterno, Especie, QtdEmb,
// PesoLiq, PesoBruto.
QString ConsultaItens(const Escopo &e);

// The code tables the register's fields check against.
enum class TabelaCodigo { Commodity, Procedencia, Status, Unidade, FamiliaVendas, Especie };
struct DefinicaoCodigo {
    const char *tabela;
    const char *chave;
    int largura;
    const char *descricao;   // the column shown beside the field
};
const DefinicaoCodigo &Definicao(TabelaCodigo t);
// The row of a code (blank-padded to the table's width); the commodity read also lists its
// buyer, coordinator and planner, the package-kind read its weight.
QString LeituraCodigo(TabelaCodigo t, const QString &codigo);
// The SELECT of a pick list over a code table (or the items): Codigo and Nome, ordered by 1.
QString ListaCodigos(TabelaCodigo t);
QString ListaItens();

}   // namespace zq::itens
