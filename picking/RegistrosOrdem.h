#pragma once
// The records of an order file: "P1", the invoice header, and "P2", an invoice line, read by
// column (counted from 1). A field lying wholly or partly past the end of a short record reads
// as blanks.
//
// A field "trimmed and zero-padded to n" has its blanks around it removed, is left-padded with
// zeros and keeps its rightmost n characters; a field taken "verbatim" is the characters of its
// columns, blank-padded to its width. Every text taken from the file passes the apostrophe guard.

#include "core/db/Decimal.h"

#include <QDate>
#include <QString>

namespace zq {

// The columns 'coluna'..'coluna'+'largura'-1 of the record, blank-padded to the width.
QString CampoLiteral(const QString &registro, int coluna, int largura);
// The columns trimmed, zero-filled in front, the rightmost 'largura' characters.
QString CampoAparado(const QString &registro, int coluna, int largura);

// The numeric test of the file's fields: digits with an optional leading sign, blanks around
// them and the decimal comma ("12,5") pass; an empty or blank field, "." and anything else fail.
bool EhNumeroArquivo(const QString &texto);

// The order number of an invoice: the depositor followed by characters 6-10 of the invoice.
QString NumeroOrdem(const QString &depositante, const QString &notaFiscal);

// "DDMMYYYY" is a real calendar date (eight digits, year from 1).
bool DataEmissaoValida(const QString &ddmmaaaa);
// The date of a valid DDMMYYYY text (an invalid date otherwise).
QDate DataEmissao(const QString &ddmmaaaa);
// The date text as the number format "00/00/0000" shows it: "29/02/2023" for eight digits; any
// other text as it stands.
QString DataEmissaoTexto(const QString &ddmmaaaa);

struct RegistroP1 {
    QString notaFiscal;       // 4-13, trimmed and zero-padded to 10
    QString numeroOrdem;      // depositor + characters 6-10 of the invoice
    QString cliente;          // 14-18, trimmed and zero-padded to 5
    QString tipoCliente;      // 19, verbatim
    QString emissao;          // 20-27 YYYYMMDD rearranged as DDMMYYYY
    QString transportadora;   // 35-39, trimmed and zero-padded to 5
    QString redespacho;       // 40-44, trimmed and zero-padded to 5 ("00000" when blank)
    QString endereco;         // 45-46, verbatim

    static RegistroP1 le(const QString &registro, const QString &depositante);
};

struct RegistroP2 {
    QString notaFiscal;       // 4-13, trimmed and zero-padded to 10
    QString linha;            // 14-15, trimmed and zero-padded to 2
    QString item;             // 16-31, verbatim
    QString aplicacao;        // 36-50, verbatim
    QString quantidadeTexto;  // 51-61 as they stand
    QString valorTexto;       // 74-85 as they stand

    static RegistroP2 le(const QString &registro);

    // The quantity reads as a number and is not negative.
    bool quantidadeValida() const;
    // Thousandths / 1000, exact. Only for a valid quantity.
    Decimal quantidade() const;
    // Hundredths / 100, exact; 0 when the text does not read as a number.
    Decimal valor() const;
};

}   // namespace zq
