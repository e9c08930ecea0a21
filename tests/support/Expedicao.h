#pragma once
// Shipping data of the tests and benchmarks: items with a default location, a package size and
// a gross weight; open or closed orders of one depositor with their lines (through the order
// builder, see Ordens.h); services holding them (see Atendimentos.h); volumes and their ties to
// shipping volumes; a client's alternative address. Values are written padded to their column
// widths, through the statement builder, for the server kind given.
//
//     MontaExpedicao(banco(), kind)
//         .item(QStringLiteral("A"), QStringLiteral("A-01"), 12)
//         .item(QStringLiteral("B"), QStringLiteral("B-02"), 12)
//         .ordem(QStringLiteral("0000000001"), {{"A", "25"}, {"B", "5"}})
//         .atendimento(QStringLiteral("1"), {QStringLiteral("0000000001")});
//
// Defaults: company "01", unit "01", depositor "00001", client "C"-"00100", carrier "00200".

#include "Atendimentos.h"
#include "Ordens.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <initializer_list>

namespace zq::test {

class MontaExpedicao
{
public:
    MontaExpedicao(dao::Database &db, const QString &servidor, const QString &depositante = QStringLiteral("00001"),
                   const QString &empresa = QStringLiteral("01"), const QString &unidade = QStringLiteral("01"));

    // An item's five rows (ItemExemplo, InsereItem) with the default location given (no ADMAPEST
    // row when 'localizacao' is null), the package size as VNDAVITM holds it ("0012", or any text)
    // and the gross weight (database text).
    MontaExpedicao &item(const QString &codigo, const QString &localizacao, const QString &embalagem = QStringLiteral("0012"),
                         const QString &pesoBruto = QStringLiteral("5.050"));
    MontaExpedicao &item(const QString &codigo, const QString &localizacao, int embalagem)
    {
        return item(codigo, localizacao, QString::number(embalagem).rightJustified(4, QLatin1Char('0')));
    }

    struct Linha {
        const char *item;
        const char *quantidade;   // database text ("25", "10.5")
    };
    // An order of the depositor with its lines (LINHA_OE "01" upwards), open unless 'encerrada',
    // carried by the carrier 'T' of that code.
    MontaExpedicao &ordem(const QString &numero, std::initializer_list<Linha> linhas, bool encerrada = false,
                          const QString &transportadora = QStringLiteral("00200"));
    // A service of the depositor holding the orders.
    MontaExpedicao &atendimento(const QString &numero, const QStringList &ordens,
                                atendimento::Estado estado = atendimento::Estado::AImprimir);
    // A volume row as the generation writes it (user "OUTRO", 01/03/2024 10:00).
    MontaExpedicao &volume(const QString &ordem, const QString &numero, const QString &item, const QString &quantidade,
                           const QString &pesoBruto = QStringLiteral("0"));
    // A tie of a volume to a shipping volume (ORDEMEXPVOLVV).
    MontaExpedicao &vinculo(const QString &ordem, const QString &numero);
    // An order's notes as stored rows (ORDEMEXPOBS), LINHA "01" upwards, each text as given.
    MontaExpedicao &observacao(const QString &ordem, const QStringList &linhas);
    // An alternative address of a client (SUPAENDR), in the city and state given.
    MontaExpedicao &enderecoAlternativo(const QString &cliente, const QString &endereco, const QString &cidade,
                                        const QString &uf, const QString &tipo = QStringLiteral("C"));

    // A manifest of the carrier holding the orders (header and ROMANEIODET rows, as the manifest
    // window writes them: user "OUTRO", 05/03/2024 09:00), with the dates other modules set
    // written directly (invalid: NULL).
    struct DatasManifesto {
        QDateTime impressao, confirmacao, encerramento;
    };
    MontaExpedicao &romaneio(const QString &numero, const QStringList &ordens, const DatasManifesto &datas = {},
                             const QString &transportadora = QStringLiteral("00200"));
    // An order of a manifest confirmed (ROMANEIODET.DATA_CONFIRMACAO), as arrives from elsewhere.
    MontaExpedicao &confirmaNoRomaneio(const QString &ordem, const QDateTime &quando = QDateTime(QDate(2024, 3, 6), QTime(8, 0)));

    ConstrutorOrdens &ordens() { return m_ordens; }

private:
    dao::Database &m_db;
    QString m_servidor;
    QString m_depositante;
    QString m_empresa;
    QString m_unidade;
    ConstrutorOrdens m_ordens;
};

// The manifest rows: "number order" of every ROMANEIODET row (trailing blanks cut), by number
// and order; and the header numbers of ROMANEIO, by number.
QStringList OrdensEmRomaneios(dao::Database &db);
QStringList Romaneios(dao::Database &db);

// The notes rows of an order, "LINHA|OBSERVACAO" as stored, by LINHA.
QStringList ObservacoesDaOrdem(dao::Database &db, const QString &ordem);

// The volumes of an order: "number item quantity" (quantity as "12.000"), by number.
QStringList VolumesDaOrdem(dao::Database &db, const QString &ordem);

}   // namespace zq::test
