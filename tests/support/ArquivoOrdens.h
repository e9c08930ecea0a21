#pragma once
// Order files of the tests and benchmarks, written record by record and field by field at the
// columns the import reads, in code page 1252 with CRLF (or LF) line ends.
//
//     ArquivoOrdens a;
//     a.p1({.nota = QStringLiteral("0000012345")})
//      .p2({.nota = QStringLiteral("0000012345"), .linha = QStringLiteral("01"), .item = QStringLiteral("ITEM1"),
//           .quantidade = ArquivoOrdens::milesimos(2500)});
//     a.grava(pasta + QStringLiteral("/nf1.txt"));
//
// A field is written as given, blank-padded (or cut) to its width; the numeric fields take the
// texts of `milesimos` and `centesimos` (zero-filled) or anything a test wants to try. `registro`
// adds a record as raw text (a "P3", a comma, an empty line); `semFimFinal` leaves the last
// record without its line end. `ordem` writes an OrdemTeste as its P1 and P2 records.

#include "Ordens.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zq::test {

struct P1Arquivo {
    QString nota = QStringLiteral("0000000001");   // columns 4-13
    QString cliente = QStringLiteral("00100");     // 14-18
    QString tipoCliente = QStringLiteral("C");     // 19
    QString emissao = QStringLiteral("20240110");  // 20-27, YYYYMMDD
    QString transportadora = QStringLiteral("00200");   // 35-39
    QString redespacho = QStringLiteral("00000");       // 40-44
    QString endereco = QStringLiteral("00");            // 45-46
};

struct P2Arquivo {
    QString nota = QStringLiteral("0000000001");   // columns 4-13
    QString linha = QStringLiteral("01");          // 14-15
    QString item = QStringLiteral("ITEM1");        // 16-31
    QString aplicacao;                             // 36-50
    QString quantidade = QStringLiteral("00000001000");   // 51-61, thousandths
    QString valor = QStringLiteral("000000001000");       // 74-85, hundredths
};

class ArquivoOrdens
{
public:
    enum class FimLinha { CRLF, LF };
    explicit ArquivoOrdens(FimLinha fim = FimLinha::CRLF) : m_fim(fim) {}

    static QString p1Texto(const P1Arquivo &p);
    static QString p2Texto(const P2Arquivo &p);
    // "00000012345" for 12345 thousandths; 12 digits of hundredths.
    static QString milesimos(long long milesimos);
    static QString centesimos(long long centesimos);

    ArquivoOrdens &p1(const P1Arquivo &p) { return registro(p1Texto(p)); }
    ArquivoOrdens &p2(const P2Arquivo &p) { return registro(p2Texto(p)); }
    ArquivoOrdens &registro(const QString &texto);
    // The order's P1 and one P2 per line (quantities and values from the order's database texts).
    ArquivoOrdens &ordem(const OrdemTeste &o);
    ArquivoOrdens &semFimFinal()
    {
        m_semFimFinal = true;
        return *this;
    }

    const QStringList &registros() const { return m_registros; }
    QByteArray bytes() const;
    // Writes the bytes (the folder must exist).
    void grava(const QString &caminho) const;

private:
    FimLinha m_fim;
    QStringList m_registros;
    bool m_semFimFinal = false;
};

}   // namespace zq::test
