#pragma once
// SQL literals per server kind, the server clock, the apostrophe guard and the fill rules.
// Every value that enters SQL text goes through these builders; no window quotes a value by hand.
// Each function reads the login context's ServidorDados unless a kind is passed explicitly.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace zq {

namespace dao {
class Database;
class Recordset;
}

namespace servidor {
inline const QString ORACLE = QStringLiteral("ORACLE");
inline const QString SYBASEANY = QStringLiteral("SYBASEANY");
inline const QString SYBASESRV = QStringLiteral("SYBASESRV");
inline const QString SQLSERVER = QStringLiteral("SQLSERVER");
inline const QString SQLBASE = QStringLiteral("SQLBASE");
inline const QString ACCESS = QStringLiteral("ACCESS");
inline const QString SQLITE = QStringLiteral("SQLITE");
inline const QString POSTGRESQL = QStringLiteral("POSTGRESQL");
}   // namespace servidor

// Date literal of a "DDMMYYYY" text. A text that is no valid date raises ErroExecucao 13.
QString DataSQL(const QString &dataTexto);
QString DataSQL(const QString &dataTexto, const QString &servidor);
QString DataSQL(const QDate &data, const QString &servidor);
// Date-time literal of a "DDMMYYYYHHMMSS" text.
QString DataHoraSQL(const QString &dataHoraTexto);
QString DataHoraSQL(const QString &dataHoraTexto, const QString &servidor);
// Date-time literal of a 17-character text with milliseconds ("DDMMYYYYHHMMSS" and three digits).
// Any other text raises ErroExecucao 13: no character of the caller's text is copied unchecked.
QString DataHoraMilSQL(const QString &texto);
QString DataHoraMilSQL(const QString &texto, const QString &servidor);
// Literals of QDate/QDateTime values (built through the texts above).
QString DataSQL(const QDate &data);
QString DataHoraSQL(const QDateTime &dataHora);

// Server expressions for the current date and time.
QString DataAtualSQL();
QString DataAtualSQL(const QString &servidor);
QString HoraAtualSQL();
QString HoraAtualSQL(const QString &servidor);

// The server's clock, read from the 'PDRA' / 'PARAM-SIS' row; the client's clock, silently,
// when it cannot be read.
QDateTime DataHoraServidor();
// The same read through a given connection for its server kind (a station other than the login's).
QDateTime DataHoraServidor(dao::Database &banco, const QString &servidor);
// Which clock the server reads: the transaction's (PostgreSQL's LOCALTIMESTAMP stays fixed for a
// whole transaction) or the statement's own (clock_timestamp()).
enum class RelogioServidor { Transacao, Comando };
// The server's clock through a given connection, raising its error instead of falling back:
// DaoError from the statement, ErroExecucao when the clock row is missing or unreadable, or the
// kind has no clock expression. The stock postings read their stamp with it. A time in the hour
// the station's zone skips comes back with the server's date and time, which Qt holds as an
// invalid local time: write it from date() and time() (the literal builders, TextoDataHoraDigitos).
QDateTime LeDataHoraServidor(dao::Database &banco, const QString &servidor,
                             RelogioServidor relogio = RelogioServidor::Transacao);
// The same read through a reader of the caller's (a station that records its statements).
QDateTime LeDataHoraServidor(const std::function<dao::Recordset(const QString &sql)> &le, const QString &servidor,
                             RelogioServidor relogio = RelogioServidor::Transacao);
// Whether the clock's statement takes further columns of the caller's (LeDataHoraServidor with
// columns): on the kinds whose select list holds a subquery beside DISTINCT (SQLite, PostgreSQL).
bool RelogioComColunas(const QString &servidor);
// The server's clock and further columns in the same statement: each column SQL the caller built
// through Comando ("(<subquery>) AS <name>"), its value in `valores` in that order. A posting reads
// its stamp and what it checks under its locks in one round trip. Only where RelogioComColunas;
// raises as the read without columns does.
QDateTime LeDataHoraServidor(const std::function<dao::Recordset(const QString &sql)> &le, const QString &servidor,
                             RelogioServidor relogio, const QStringList &colunas, QVariantList &valores);
// Three characters read from the server ("001" on any failure).
QString ObtemMilesimos();

// Inline fragments.
QString ConcatenaSQL();                    // "||", or "+" on SQLSERVER and SYBASESRV
QString ConcatenaSQL(const QString &servidor);
QString SubstringSQL();                    // "SUBSTR(" or "SUBSTRING("
QString SubstringSQL(const QString &servidor);
// A date-time column read as text "YYYYMMDD" (tamanho 8) or "YYYYMM" (tamanho 6); on SQLBASE and
// ACCESS the same digits as a number (year times 100 plus month, times 100 plus day).
QString DataComoTextoSQL(const QString &coluna, int tamanho = 8);
QString DataComoTextoSQL(const QString &coluna, int tamanho, const QString &servidor);

// Apostrophe guard: every apostrophe becomes a blank, in place; returns the result too.
QString TiraAspas(QString &texto);
QString TiraAspas(const QString &texto);   // for temporaries
// Each occurrence of 'procurado' blanked at its first character, in place.
QString TrocaPorBranco(QString &texto, const QString &procurado);

// A text bound for an SQL literal holding a NUL character raises ErroExecucao 5: the drivers end
// the statement's text at a NUL, so the literal would lose its closing quote and the rest of the
// statement. Every literal builder (these and the statement builder's values) calls it.
void RecusaNulo(const QString &texto);

// Fill rules. Text codes: guarded, blank-padded and cut to the width.
QString PreencheTexto(const QString &valor, int largura);
// Numeric codes: guarded, zero-filled in front and cut to the last 'largura' characters.
QString PreencheNumero(const QString &valor, int largura);
// The same, between apostrophes, ready for the statement.
QString TextoSQL(const QString &valor, int largura);
QString NumeroCodigoSQL(const QString &valor, int largura);
// Free text of any length, guarded and quoted, not padded.
QString LivreSQL(const QString &valor);

}   // namespace zq
