#pragma once
// The pieces of SQL the query windows build from their selection band: range conditions on
// text codes, numeric codes and a type joined to its code, date-time bounds of a date range,
// and a calendar day or month of a date-time column with its GROUP BY form. Each piece is written
// for the server kind given (the consult's kind) and takes every value through the literal
// builders. A statement built by Comando takes its ranges and date bounds as conditions of its
// own (Condicoes::ondeFaixaTexto, ondeFaixaCodigo, ondeFaixaTipoCodigo, ondeLimitesData); the
// company range and the date bounds here are their text.

#include <QString>

namespace zq {

// "coluna >= 'inicio' AND coluna <= 'fim'", both padded to the width (TextoSQL).
QString FaixaTextoSQL(const QString &coluna, const QString &inicio, const QString &fim, int largura);
// The same for a numeric code kept as text (NumeroCodigoSQL).
QString FaixaNumeroSQL(const QString &coluna, const QString &inicio, const QString &fim, int largura);
// A company range: the type column joined to the code column ("+" or "||" for the kind),
// between the type letter and the code of each end, the code padded to its width.
QString FaixaTipoCodigoSQL(const QString &colunaTipo, const QString &colunaCodigo, const QString &tipoInicio,
                           const QString &codigoInicio, const QString &tipoFim, const QString &codigoFim,
                           int largura, const QString &servidor);

// The bounds of a date range on a date-time column: "coluna >= <first instant of the start day>"
// when the start field is filled, "coluna <= <last instant of the end day>" when the end field is
// filled, joined by AND; empty when both are empty. The fields hold "DDMMYYYY".
QString LimitesDataSQL(const QString &coluna, const QString &inicio, const QString &fim, const QString &servidor);

// A day ("YYYYMMDD", tamanho 8) or month ("YYYYMM", tamanho 6) of a date-time column, selected
// under an alias: "<expression> AS alias".
QString DiaOuMesSQL(const QString &coluna, int tamanho, const QString &alias, const QString &servidor);
// What the GROUP BY lists for that column: the alias on SYBASEANY, the expression elsewhere.
QString AgrupaDiaOuMesSQL(const QString &coluna, int tamanho, const QString &alias, const QString &servidor);

// The sum of a decimal expression, kept with its decimals in every row of a grouped read: SQLite's
// ODBC driver types a computed column by the first row it returns, so a whole first sum would cut
// the decimals of every sum after it. "SUM(expressao)", cast to REAL on SQLite.
QString SomaSQL(const QString &expressao, const QString &servidor);

// A condition appended to a WHERE clause: " AND " and the condition, nothing when it is empty.
QString ECondicao(const QString &condicao);

}   // namespace zq
