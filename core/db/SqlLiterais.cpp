/*
 * Turns dates, clocks and text values into SQL fragments for each server kind, choosing the form
 * by comparing the kind with the servidor constants. leDataHora parses date and date-time texts
 * and checks every digit and the calendar before any literal is built, so a bad text raises
 * ErroExecucao instead of reaching the statement. The server clock is read by selecting an
 * expression from the 'PDRA' / 'PARAM-SIS' row of GRLATABS. On failure DataHoraServidor falls back
 * to the station clock and ObtemMilesimos to "001", while LeDataHoraServidor raises. The
 * one-argument overloads read the kind from sessao() on every call.
 */
#include "core/db/SqlLiterais.h"

#include <algorithm>

#include "core/db/Carimbos.h"
#include "core/db/Conversoes.h"
#include "core/db/Sessao.h"
#include "platform/DaoSuplementares.h"
#include "platform/Erro.h"

#include <QDate>
#include <QTime>

namespace zq {

namespace {

// "yyyy-MM-dd" and "HH:mm:ss", written by hand: these literals are written for every row.
QString isoData(const QDate &d)
{
    int a = 0, m = 0, dia = 0;
    d.getDate(&a, &m, &dia);
    // An invalid date, or a year that is not four digits long, goes to Qt's formatter, because the
    // hand-built path below writes exactly four year digits.
    if (!d.isValid() || a < 1000 || a > 9999)
        return d.toString(QStringLiteral("yyyy-MM-dd"));
    // Each character is '0' plus one decimal place. For 2024-03-07 the year gives 2, 0, 2, 4, the
    // month gives 0, 3 and the day gives 0, 7.
    const char16_t t[10] = {char16_t(u'0' + a / 1000), char16_t(u'0' + a / 100 % 10), char16_t(u'0' + a / 10 % 10),
                            char16_t(u'0' + a % 10),   u'-',
                            char16_t(u'0' + m / 10),   char16_t(u'0' + m % 10),
                            u'-',                      char16_t(u'0' + dia / 10),
                            char16_t(u'0' + dia % 10)};
    return QString(reinterpret_cast<const QChar *>(t), 10);
}

QString isoHora(const QTime &h)
{
    // An invalid time goes to Qt's formatter. A valid time has an hour from 0 to 23 and a minute
    // and second from 0 to 59, so two digits each are enough.
    if (!h.isValid())
        return h.toString(QStringLiteral("HH:mm:ss"));
    const int hh = h.hour(), mm = h.minute(), ss = h.second();
    const char16_t t[8] = {char16_t(u'0' + hh / 10), char16_t(u'0' + hh % 10), u':', char16_t(u'0' + mm / 10),
                           char16_t(u'0' + mm % 10), u':',                      char16_t(u'0' + ss / 10),
                           char16_t(u'0' + ss % 10)};
    return QString(reinterpret_cast<const QChar *>(t), 8);
}

// A date and time written from their own fields, never through a local time (a time a zone's
// gap skips would write nothing).
QString textoDataHora(const QDateTime &dh, const QString &formatoData, const QString &formatoHora)
{
    return dh.date().toString(formatoData) + QLatin1Char(' ') + dh.time().toString(formatoHora);
}

// Read on every call, so after a later login changes ServidorDados, every one-argument overload
// follows the new kind.
const QString &kindNow() { return sessao().ServidorDados; }

// SQLSERVER and SYBASESRV share the "+" concatenation, SUBSTRING, GETDATE() and the quoted
// yyyy/MM/dd date form.
bool ehServidorBarra(const QString &k) { return k == servidor::SQLSERVER || k == servidor::SYBASESRV; }

// Reads "DDMMYYYY" (and "HHMMSS" after it when present) as the regional "dd/MM/yyyy" would.
QDateTime leDataHora(const QString &texto, bool comHora)
{
    const QString t = texto.trimmed();
    // At least 8 characters are required, and the loop then requires the first 8 to be digits, or
    // the first 14 when a time is expected. A text shorter than 14 fails the size test inside the
    // loop, and characters past those positions are ignored.
    bool ok = t.size() >= 8;
    for (int i = 0; ok && i < (comHora ? 14 : 8); ++i)
        ok = i < t.size() && t[i].isDigit();
    QDate d;
    QTime h(0, 0, 0);
    if (ok) {
        // The fields are read in day, month, year order. "07032024" gives 7 March 2024, and
        // "07032024153005" adds 15:30:05.
        d = QDate(t.mid(4, 4).toInt(), t.mid(2, 2).toInt(), t.mid(0, 2).toInt());
        if (comHora)
            h = QTime(t.mid(8, 2).toInt(), t.mid(10, 2).toInt(), t.mid(12, 2).toInt());
    }
    // QDate and QTime reject fields out of range, so "31022024" raises here with the caller's
    // original text.
    if (!ok || !d.isValid() || !h.isValid())
        throw ErroExecucao(ErroTipoIncompativel, QStringLiteral("Type mismatch: ") + texto);
    return QDateTime(d, h);
}

}   // namespace

QString DataSQL(const QString &dataTexto) { return DataSQL(dataTexto, kindNow()); }

namespace {

// The server kinds with a date literal.
bool temLiteralData(const QString &k)
{
    // Every named kind has a date literal. Any other kind gives an empty string, not an error.
    return k == servidor::ACCESS || k == servidor::ORACLE || k == servidor::SYBASEANY || ehServidorBarra(k)
           || k == servidor::SQLBASE || k == servidor::SQLITE || k == servidor::POSTGRESQL;
}

}   // namespace

QString DataSQL(const QString &dataTexto, const QString &k)
{
    if (!temLiteralData(k))
        return QString();
    // The text is parsed only after the kind is known, so on an unknown kind even an invalid text
    // returns empty without raising.
    return DataSQL(leDataHora(dataTexto, false).date(), k);
}

QString DataSQL(const QDate &d, const QString &k)
{
    if (!temLiteralData(k))
        return QString();
    if (k == servidor::ACCESS)   // written from the date read, never from the caller's characters
        return QLatin1Char('#') + d.toString(QStringLiteral("MM/dd/yyyy")) + QLatin1Char('#');
    // For example, "07032024" becomes TO_DATE('07032024','DDMMYYYY').
    if (k == servidor::ORACLE)
        return QStringLiteral("TO_DATE('") + d.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral("','DDMMYYYY')");
    if (k == servidor::SYBASEANY)
        return QStringLiteral("DATE ('") + d.toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral("')");
    if (ehServidorBarra(k))
        return QLatin1Char('\'') + d.toString(QStringLiteral("yyyy/MM/dd")) + QLatin1Char('\'');
    // SQLBASE's date is written without quotes, as MM/dd/yyyy.
    if (k == servidor::SQLBASE)
        return d.toString(QStringLiteral("MM/dd/yyyy"));
    if (k == servidor::POSTGRESQL)
        return QStringLiteral("DATE '") + isoData(d) + QLatin1Char('\'');
    // SQLITE keeps dates as ISO text.
    return QLatin1Char('\'') + isoData(d) + QLatin1Char('\'');
}

QString DataHoraSQL(const QString &t) { return DataHoraSQL(t, kindNow()); }

QString DataHoraSQL(const QString &texto, const QString &k)
{
    // The same set of kinds as temLiteralData, checked before parsing, so an unknown kind returns
    // empty without reading the text.
    const bool conhecido = k == servidor::ORACLE || k == servidor::SYBASEANY || ehServidorBarra(k)
                           || k == servidor::SQLBASE || k == servidor::ACCESS || k == servidor::SQLITE
                           || k == servidor::POSTGRESQL;
    if (!conhecido)
        return QString();
    // Fourteen digits, DDMMYYYYHHMMSS, are required here, so a date with no time raises.
    const QDateTime dh = leDataHora(texto, true);
    if (k == servidor::ORACLE)
        return QStringLiteral("TO_DATE('") + textoDataHora(dh, QStringLiteral("ddMMyyyy"), QStringLiteral("HHmmss"))
               + QStringLiteral("','DDMMYYYY HH24MISS')");
    if (k == servidor::SYBASEANY)
        return QStringLiteral("DATETIME ('") + textoDataHora(dh, QStringLiteral("yyyy/MM/dd"), QStringLiteral("HH:mm:ss")) + QStringLiteral("')");
    if (ehServidorBarra(k))
        return QLatin1Char('\'') + textoDataHora(dh, QStringLiteral("yyyy/MM/dd"), QStringLiteral("HH:mm:ss")) + QLatin1Char('\'');
    if (k == servidor::SQLBASE)   // SQLBase's own timestamp string
        return QLatin1Char('\'') + dh.date().toString(QStringLiteral("yyyy-MM-dd-")) + dh.time().toString(QStringLiteral("HH.mm.ss")) + QLatin1Char('\'');
    if (k == servidor::ACCESS)
        return QLatin1Char('#') + textoDataHora(dh, QStringLiteral("MM/dd/yyyy"), QStringLiteral("HH:mm:ss")) + QLatin1Char('#');
    if (k == servidor::POSTGRESQL)
        return QStringLiteral("TIMESTAMP '") + isoData(dh.date()) + QLatin1Char(' ') + isoHora(dh.time()) + QLatin1Char('\'');
    // SQLITE compares dates as text: midnight is written as the bare date, so the lower bound of
    // a range ("from 00:00:00 of the first day") still takes the rows of a DATE column of that day.
    if (dh.time() == QTime(0, 0, 0))
        return QLatin1Char('\'') + isoData(dh.date()) + QLatin1Char('\'');
    // Any time other than midnight keeps its seconds. "07032024153005" becomes '2024-03-07
    // 15:30:05'.
    return QLatin1Char('\'') + isoData(dh.date()) + QLatin1Char(' ') + isoHora(dh.time()) + QLatin1Char('\'');
}

QString DataHoraMilSQL(const QString &t) { return DataHoraMilSQL(t, kindNow()); }

QString DataHoraMilSQL(const QString &texto, const QString &k)
{
    // The milliseconds are three digits; anything else never reaches the statement.
    const QString mil = texto.mid(14, 3);
    bool milOk = mil.size() == 3;
    for (QChar c : mil)
        milOk = milOk && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    // Three digits at position 14 and no more than 17 characters mean the text is exactly 17 long.
    // A plain 14-digit text fails here. The first 14 characters are still checked by leDataHora or
    // DataHoraSQL below.
    if (!milOk || texto.size() > 17)
        throw ErroExecucao(ErroTipoIncompativel, QStringLiteral("Type mismatch: ") + texto);
    // ORACLE and the slash servers drop the milliseconds: their literal is built from the first 14
    // characters only.
    if (k == servidor::ORACLE || ehServidorBarra(k))
        return DataHoraSQL(texto.left(14), k);
    if (k == servidor::SYBASEANY)
        return QStringLiteral("DATETIME ('") + textoDataHora(leDataHora(texto, true), QStringLiteral("yyyy/MM/dd"), QStringLiteral("HH:mm:ss"))
               + QLatin1Char('.') + mil + QStringLiteral("')");
    if (k == servidor::POSTGRESQL || k == servidor::SQLITE) {
        const QDateTime dh = leDataHora(texto, true);
        // "07032024153005123" on POSTGRESQL gives TIMESTAMP '2024-03-07 15:30:05.123'. SQLITE gets
        // the same text with only quotes around it.
        return (k == servidor::POSTGRESQL ? QStringLiteral("TIMESTAMP '") : QStringLiteral("'")) + isoData(dh.date())
               + QLatin1Char(' ') + isoHora(dh.time()) + QLatin1Char('.') + mil + QLatin1Char('\'');
    }
    // SQLBASE, ACCESS and unknown kinds get an empty string, but only after the milliseconds have
    // passed their check.
    return QString();
}

// Goes through the text form and the session's kind. An invalid QDate formats as empty text, which
// raises on any known kind.
QString DataSQL(const QDate &data) { return DataSQL(data.toString(QStringLiteral("ddMMyyyy"))); }
QString DataHoraSQL(const QDateTime &dh)
{
    // The HHmmss format drops any milliseconds the value carries.
    return DataHoraSQL(dh.date().toString(QStringLiteral("ddMMyyyy")) + dh.time().toString(QStringLiteral("HHmmss")));
}

QString DataAtualSQL() { return DataAtualSQL(kindNow()); }

namespace {

// The servers that evaluate one clock expression for both the date and the time.
QString relogioDoServidor(const QString &k)
{
    // On these kinds one expression carries both the date and the time, so DataAtualSQL and
    // HoraAtualSQL both return it.
    if (k == servidor::ORACLE)
        return QStringLiteral("SYSDATE");
    if (k == servidor::SYBASEANY)
        return QStringLiteral("NOW(*)");
    if (ehServidorBarra(k))
        return QStringLiteral("GETDATE()");
    return QString();
}

}   // namespace

QString DataAtualSQL(const QString &k)
{
    if (const QString r = relogioDoServidor(k); !r.isEmpty())
        return r;
    // SQLBASE and ACCESS take the station's date at the moment the SQL is built, not the server's.
    if (k == servidor::SQLBASE)
        return QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
    if (k == servidor::ACCESS)
        return QLatin1Char('#') + QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")) + QLatin1Char('#');
    if (k == servidor::POSTGRESQL)
        return QStringLiteral("CURRENT_DATE");
    if (k == servidor::SQLITE)
        return QStringLiteral("date('now','localtime')");
    return QString();
}

QString HoraAtualSQL() { return HoraAtualSQL(kindNow()); }

QString HoraAtualSQL(const QString &k)
{
    if (const QString r = relogioDoServidor(k); !r.isEmpty())
        return r;
    if (k == servidor::SQLBASE)
        return QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    // On POSTGRESQL the date and the time use different expressions: CURRENT_DATE for the date,
    // LOCALTIMESTAMP for the time.
    if (k == servidor::POSTGRESQL)
        return QStringLiteral("LOCALTIMESTAMP");
    if (k == servidor::SQLITE)
        return QStringLiteral("datetime('now','localtime')");
    return QString();
}

namespace {

QString linhaRelogio(const QString &expressao)
{
    // Every clock read selects from this one parameter row. When the row is absent the result is
    // empty, which LeDataHoraServidor raises on and ObtemMilesimos turns into "001".
    return QStringLiteral("SELECT ") + expressao + QStringLiteral("  FROM GRLATABS ")
           + QStringLiteral(" WHERE ATABS_TABELA = 'PDRA' ") + QStringLiteral("  AND  ATABS_CODIGO_ALFA = 'PARAM-SIS      ' ");
}

}   // namespace

namespace {

// The server's clock expression of a kind; empty for a kind without one.
QString expressaoRelogio(const QString &k, RelogioServidor relogio)
{
    if (k == servidor::ORACLE)
        return QStringLiteral(" DISTINCT SYSDATE as Agora ");
    if (k == servidor::SYBASEANY)
        return QStringLiteral(" DISTINCT NOW(*) as Agora ");
    if (ehServidorBarra(k))
        return QStringLiteral(" DISTINCT GETDATE() as Agora ");
    // Comando reads clock_timestamp(), which moves on within a transaction, cast to whole seconds.
    // Transacao reads LOCALTIMESTAMP(0), which stays fixed for the transaction.
    if (k == servidor::POSTGRESQL)
        return relogio == RelogioServidor::Comando ? QStringLiteral(" DISTINCT CAST(clock_timestamp() AS TIMESTAMP(0)) as Agora ")
                                                   : QStringLiteral(" DISTINCT LOCALTIMESTAMP(0) as Agora ");
    if (k == servidor::SQLITE)
        return QStringLiteral(" DISTINCT datetime('now','localtime') as Agora ");
    return {};
}

}   // namespace

QDateTime LeDataHoraServidor(dao::Database &banco, const QString &k, RelogioServidor relogio)
{
    return LeDataHoraServidor([&banco](const QString &sql) { return banco.openRecordset(sql); }, k, relogio);
}

QDateTime LeDataHoraServidor(const std::function<dao::Recordset(const QString &sql)> &le, const QString &k,
                             RelogioServidor relogio)
{
    QVariantList nenhum;
    // No extra columns are requested, so the local list only receives the clear.
    return LeDataHoraServidor(le, k, relogio, {}, nenhum);
}

bool RelogioComColunas(const QString &k) { return k == servidor::SQLITE || k == servidor::POSTGRESQL; }

QDateTime LeDataHoraServidor(const std::function<dao::Recordset(const QString &sql)> &le, const QString &k,
                             RelogioServidor relogio, const QStringList &colunas, QVariantList &valores)
{
    QString expr = expressaoRelogio(k, relogio);
    if (expr.isEmpty())
        throw ErroExecucao(ErroTipoIncompativel, QStringLiteral("Relógio do servidor indisponível para ") + k);
    // Extra columns are added only on SQLITE and POSTGRESQL. Asking for them on any other kind
    // raises before any statement is sent.
    if (!colunas.isEmpty()) {
        if (!RelogioComColunas(k))
            throw ErroExecucao(ErroTipoIncompativel, QStringLiteral("Relógio do servidor sem colunas para ") + k);
        for (const QString &c : colunas)
            expr += QStringLiteral(", ") + c + QLatin1Char(' ');   // sql-check: safe: the caller's columns, built by Comando
    }
    const dao::Recordset rs = le(linhaRelogio(expr));
    // valores is cleared before the row check, so when the row is missing the caller is left with
    // an empty list, not stale values.
    valores.clear();
    if (rs.eof())
        throw ErroExecucao(dao::ErrNoCurrentRecord, QStringLiteral("Parâmetro PDRA / PARAM-SIS ausente em GRLATABS"));
    const QVariant v = rs.value(QStringLiteral("Agora"));
    // Read as its date and time: a server time in the hour the station's zone skips is invalid
    // to Qt as a local time, but its date and time are the server's and every stamp is written
    // from them.
    const QDateTime dh = DataHoraLida(v);
    // Only the date is tested, so a server time that Qt holds as an invalid local time is still
    // returned.
    if (!dh.date().isValid())
        throw ErroExecucao(ErroTipoIncompativel, QStringLiteral("Type mismatch: ") + v.toString());
    // Agora is the first select item, so the caller's columns follow it at positions 1, 2 and so
    // on, in the order given. Two columns are read from rs.value(1) and rs.value(2).
    for (qsizetype i = 0; i < colunas.size(); ++i)
        valores << rs.value(int(i) + 1);
    return dh;
}

namespace {

// The station's clock, held as the server's is: its date and time.
QDateTime relogioEstacao()
{
    const QDateTime agora = QDateTime::currentDateTime();
    return DataHoraCampos(agora.date(), agora.time());
}

}   // namespace

QDateTime DataHoraServidor(dao::Database &banco, const QString &k)
{
    // Any exception, including a missing parameter row or a kind without a clock, falls back to
    // the station clock, and the caller gets no sign of it.
    try {
        return LeDataHoraServidor(banco, k);
    } catch (...) {
        return relogioEstacao();
    }
}

QDateTime DataHoraServidor()
{
    // With no open connection the station clock is used without trying the server.
    if (!sessao().BancoDados)
        return relogioEstacao();
    return DataHoraServidor(*sessao().BancoDados, kindNow());
}

QString ObtemMilesimos()
{
    const QString &k = kindNow();
    QString expr;
    // Each kind reads three characters from the server. On ORACLE they are taken from a random
    // number, on the others from the current time.
    if (k == servidor::ORACLE)
        expr = QStringLiteral(" DISTINCT SUBSTR(ABS(DBMS_RANDOM.RANDOM),3,3) as Agora ");
    else if (ehServidorBarra(k))
        expr = QStringLiteral(" DISTINCT datePART(ms,getdate()) as Agora ");
    else if (k == servidor::SYBASEANY)
        expr = QStringLiteral(" DISTINCT substr(dateformat(NOW(*), 'ss.SSS'), 4,3) as Agora ");
    else if (k == servidor::POSTGRESQL)
        expr = QStringLiteral(" DISTINCT TO_CHAR(CLOCK_TIMESTAMP(), 'MS') as Agora ");
    else if (k == servidor::SQLITE)
        expr = QStringLiteral(" DISTINCT substr(strftime('%f','now'),4,3) as Agora ");
    // SQLBASE, ACCESS, an unknown kind and a session without a connection all get "001" without
    // running a query.
    if (expr.isEmpty() || !sessao().BancoDados)
        return QStringLiteral("001");
    try {
        const dao::Recordset rs = sessao().BancoDados->openRecordset(linhaRelogio(expr));
        if (rs.eof())
            return QStringLiteral("001");
        return rs.text(QStringLiteral("Agora"));
    } catch (...) {
        return QStringLiteral("001");
    }
}

QString ConcatenaSQL() { return ConcatenaSQL(kindNow()); }
// Only SQLSERVER and SYBASESRV use "+". Every other kind, an unknown one included, gets "||".
QString ConcatenaSQL(const QString &k) { return ehServidorBarra(k) ? QStringLiteral("+") : QStringLiteral("||"); }
QString SubstringSQL() { return SubstringSQL(kindNow()); }
QString SubstringSQL(const QString &k)
{
    return ehServidorBarra(k) ? QStringLiteral("SUBSTRING(") : QStringLiteral("SUBSTR(");
}

QString DataComoTextoSQL(const QString &coluna, int tamanho) { return DataComoTextoSQL(coluna, tamanho, kindNow()); }

QString DataComoTextoSQL(const QString &coluna, int tamanho, const QString &k)
{
    // Any tamanho other than 6 counts as a day. The slash servers instead cut the first tamanho
    // characters of CONVERT style 112, which is yyyymmdd.
    const bool mes = tamanho == 6;
    if (ehServidorBarra(k))
        return QStringLiteral("SUBSTRING(CONVERT(CHAR,%1,112),1,%2)").arg(coluna).arg(tamanho);
    if (k == servidor::SYBASEANY)
        return QStringLiteral("CAST(DATEFORMAT(%1, '%2') as CHAR)")
            .arg(coluna, mes ? QStringLiteral("YYYYMM") : QStringLiteral("YYYYMMDD"));
    if (k == servidor::SQLITE)
        return QStringLiteral("strftime('%1', %2)").arg(mes ? QStringLiteral("%Y%m") : QStringLiteral("%Y%m%d"), coluna);
    // SQLBase and Access know no TO_CHAR: the ODBC escapes give the same digits as a number.
    if (k == servidor::SQLBASE || k == servidor::ACCESS) {
        // The one placeholder fills both places where %1 appears. For 2024-03-07, anoMes evaluates
        // to 202403, and the day form to 202403*100+7 = 20240307.
        const QString anoMes = QStringLiteral("{fn YEAR(%1)}*100+{fn MONTH(%1)}").arg(coluna);
        return mes ? anoMes : QStringLiteral("(%1)*100+{fn DAYOFMONTH(%2)}").arg(anoMes, coluna);
    }
    // ORACLE, POSTGRESQL and any kind not handled above use TO_CHAR.
    return QStringLiteral("TO_CHAR(%1, '%2')").arg(coluna, mes ? QStringLiteral("YYYYMM") : QStringLiteral("YYYYMMDD"));
}

QString TiraAspas(QString &texto)
{
    // The apostrophe is replaced by a blank, not doubled, so the length stays the same and a
    // padded width stays exact.
    texto.replace(QLatin1Char('\''), QLatin1Char(' '));
    return texto;
}

QString TiraAspas(const QString &texto)
{
    QString t = texto;
    return TiraAspas(t);
}

QString TrocaPorBranco(QString &texto, const QString &procurado)
{
    // An empty search text would match at every position, so the text is returned unchanged.
    if (procurado.isEmpty())
        return texto;
    // Searching on from the blanked position ends even when the sought text begins with a blank.
    for (qsizetype i = texto.indexOf(procurado); i >= 0; i = texto.indexOf(procurado, i + 1))
        texto[i] = QLatin1Char(' ');
    return texto;
}

QString PreencheTexto(const QString &valor, int largura)
{
    // A negative width turns off padding and cutting, and only the apostrophe guard is applied.
    if (largura < 0)
        return TiraAspas(valor);
    // One allocation: the blanks first, then the text over them with its apostrophes blanked.
    QString t(largura, QLatin1Char(' '));
    // n, from dao::wholeUnitsWithin, bounds the copy, and positions from n on keep their blanks.
    const qsizetype n = dao::wholeUnitsWithin(valor, largura);
    const QChar *de = valor.constData();
    QChar *para = t.data();
    for (qsizetype i = 0; i < n; ++i)
        para[i] = de[i] == QLatin1Char('\'') ? QLatin1Char(' ') : de[i];
    return t;
}

QString PreencheNumero(const QString &valor, int largura)
{
    // The zeros go in front, then the last largura characters are kept. "42" at width 5 gives
    // "00042", and "123456" at width 4 gives "3456".
    QString t = (QString(largura, QLatin1Char('0')) + TiraAspas(valor)).right(largura);
    // A cut from the front that took the first half of a pair leaves no half of it behind.
    if (!t.isEmpty() && t.front().isLowSurrogate())
        t.front() = QLatin1Char('0');
    return t;
}

void RecusaNulo(const QString &texto)
{
    if (texto.contains(QChar(0)))
        throw ErroExecucao(ErroArgumentoInvalido,
                           QStringLiteral("Texto com caractere nulo (código 0) não pode ser gravado no banco de dados"));
}

QString TextoSQL(const QString &valor, int largura)
{
    // Checked before anything is quoted, so no partial literal is ever built.
    RecusaNulo(valor);
    // TextoSQL("AB", 4) gives 'AB  ', with the quotes outside the padded width.
    return QLatin1Char('\'') + PreencheTexto(valor, largura) + QLatin1Char('\'');
}

QString NumeroCodigoSQL(const QString &valor, int largura)
{
    RecusaNulo(valor);
    return QLatin1Char('\'') + PreencheNumero(valor, largura) + QLatin1Char('\'');
}

QString LivreSQL(const QString &valor)
{
    RecusaNulo(valor);
    // No width is applied: the whole text is kept, with its apostrophes blanked.
    return QLatin1Char('\'') + TiraAspas(valor) + QLatin1Char('\'');
}

}   // namespace zq
