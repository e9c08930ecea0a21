#pragma once
// Conversions between the screen and the database: numbers read from text, numbers written
// into SQL as fixed texts with "." as the decimal mark,
// two-digit years, month names and last days, and the small text and folder procedures the
// windows share.
//
// Procedures marked "in place" change the caller's variable and return the result too; each
// has a twin taking a const text for temporaries.

#include "core/db/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace zq {

// ---- Numbers ------------------------------------------------------------------------------

// A number read from text. The last of "." and "," in the text is the decimal mark; with ","
// last, "." groups thousands ("1.234,56" is 1234.56, "1234.56" is 1234.56, "1.234" is 1.234).
// Like the program's lenient reading of typed text, blanks are skipped and reading stops where
// the text stops being a number ("1,234.56" is 1; "abc" is 0).
Decimal TextoParaNumero(const QString &valor);
Decimal TextoParaNumero(const Decimal &valor);
// A currency value (4 decimals). The text must be a number by the rule of the number texts
// below; otherwise ErroExecucao 13.
Decimal TextoParaMoeda(const QString &valor);
Decimal TextoParaMoeda(const Decimal &valor);

// Number texts for SQL: the value rounded to the column's decimals (halves away from zero),
// no grouping, no blanks, and "." as the decimal mark whatever sessao().SeparadorDecimal says
// ("1234.500"): the text goes unquoted into the statement, where a "," would split a VALUES
// list or a SET clause on every server. SeparadorDecimal only tells how numbers read back as
// text are to be understood.
//
// From text: an empty text, or one holding a character other than digits, "." and "," (and "-"
// for the signed NumeroSQL*), gives the zero text ("0.000"); so does any negative value for the
// QuantidadeSQL* family. When both "." and "," occur, "." groups thousands and "," marks the
// decimals; when only one occurs, it is the decimal mark ("12.5" and "12,5" are both 12.5). A
// text that passes the character test but is no number raises ErroExecucao 13.
//
// Quantities shown in fields ("1.234" is one thousand two hundred thirty-four) must travel as
// Decimal, read with Decimal::leRegional: the text rule above cannot tell grouping from decimals.
//
// A value wider than the column's text (13 characters for 13x2, 18 for 18x3...) raises
// ErroExecucao 6 instead of losing digits.
QString NumeroSQL13x2(const QString &valor);
QString NumeroSQL13x2(const Decimal &valor);
QString NumeroSQL18x3(const QString &valor);
QString NumeroSQL18x3(const Decimal &valor);
QString QuantidadeSQL18x3(const QString &valor);
QString QuantidadeSQL18x3(const Decimal &valor);
QString QuantidadeSQL12x3(const QString &valor);
QString QuantidadeSQL12x3(const Decimal &valor);
QString QuantidadeSQL10x4(const QString &valor);
QString QuantidadeSQL10x4(const Decimal &valor);
QString QuantidadeSQL18x4(const QString &valor);
QString QuantidadeSQL18x4(const Decimal &valor);
QString QuantidadeSQL13x2(const QString &valor);
QString QuantidadeSQL13x2(const Decimal &valor);
QString QuantidadeSQL18x2(const QString &valor);
QString QuantidadeSQL18x2(const Decimal &valor);

// a - b x q, q being a / b cut towards zero; exact. 0 means a is a whole multiple of b.
// A divisor of 0 raises ErroExecucao 11.
Decimal RestoDivisao(const Decimal &dividendo, const Decimal &divisor);

// ---- Dates --------------------------------------------------------------------------------

// "DDMMYY" completed to "DDMMYYYY": years sorting below "90" are 20YY, the others 19YY. Any
// other length comes back unchanged. In place.
QString AjustaSeculo(QString &data);
QString AjustaSeculo(const QString &data);
// The same for "MMYY" (to "MMYYYY") and "YY" (to "YYYY"). In place.
QString AjustaSeculoMesAno(QString &texto);
QString AjustaSeculoMesAno(const QString &texto);
// A date or date-time column as the drivers hand it over: a QDateTime, a QDate, or ISO text
// ("yyyy-MM-dd HH:mm:ss", with "T" between, or the date alone). Invalid when the value is null,
// blank or unreadable. Read by its date and time, as DataHoraCampos (core/db/Carimbos.h) holds
// them: valid also for an hour the station's zone skips (the midnight that starts daylight saving
// in some zones), which a local time would make invalid. Write the value with the texts below,
// never with QDateTime::toString.
QDateTime DataHoraLida(const QVariant &valor);
// The date of such a value, read without a local time in between (no time-zone look-up per
// value: a grid of many thousand rows reads a date per cell). Invalid as DataHoraLida is.
QDate DataLida(const QVariant &valor);
// "dd/MM/yyyy", digit by digit; empty for an invalid date.
QString TextoDataBarras(const QDate &data);
// "dd/MM/yyyy HH:mm:ss" (or "dd/MM/yyyy HH:mm" without the seconds) from the value's own date
// and time, with no local-time look-up; empty when its date is invalid.
QString TextoDataHoraBarras(const QDateTime &dataHora, bool segundos = true);
// "yyyyMMddHHmmss" from the value's own date and time, as the journal, the closing and the logs
// keep a stamp (the date in the first eight digits, the time in the last six): a server time that
// the station's zone skips still writes whole. Empty when its date is invalid.
QString TextoDataHoraDigitos(const QDateTime &dataHora);
// "Janeiro" ... "Dezembro"; empty for an invalid date.
QString NomeMes(const QDate &data);
// The last day of the date's month.
QDate UltimoDiaMes(const QDate &data);

// ---- Texts and folders --------------------------------------------------------------------

// The text cut to a width of 'largura' UTF-16 units (a field's or a column's), between whole
// characters only: a character beyond U+FFFF (an emoji) that the width would split is left out
// whole. Every cut of typed text to a width goes through here (the fields' own lengths are kept
// by the form kit, core/forms/CamposInteiros.h).
QString CortaInteiro(const QString &texto, qsizetype largura);

// Places of a text as a code page writes it, one byte a place: one per character, a character
// beyond U+FFFF (two UTF-16 units) and a lone half of one included. A fixed layout (the
// fixed-width export, the label file, a report's columns, a string of fixed positions) counts its
// widths in these (core/reports/Colunas.h).
qsizetype PosicoesTexto(const QString &texto);
// How many UTF-16 units the text's first 'posicoes' places take: all of them when it has no more.
qsizetype UnidadesDasPosicoes(const QString &texto, qsizetype posicoes);

// Only the characters 0-9, in their order.
QString SoDigitos(const QString &texto);
// What SemBrancosFinais takes off the end of a text: blanks only (fixed-width columns come back
// padded; a tab or a line end stays), or any white space (blanks, tabs, line ends).
enum class BrancosFinais { Espacos, TodoEspaco };
// The text without its trailing blanks, or without any trailing white space.
QString SemBrancosFinais(QString texto, BrancosFinais quais = BrancosFinais::Espacos);
// Every control character (code below 32) becomes a blank; the length does not change. In place.
QString TiraControles(QString &texto);
QString TiraControles(const QString &texto);
// Every "&" removed. In place.
QString TiraEComercial(QString &texto);
QString TiraEComercial(const QString &texto);
// Accented letters made plain (case kept), the loose marks ~ ´ ^ ` ¨ blanked. In place.
QString TiraAcentos(QString &texto);
QString TiraAcentos(const QString &texto);
// TiraAcentos, and the symbols ! @ # $ % & * \ | ? { } [ ] £ ¢ § ª º ° blanked. In place.
QString TiraAcentosSimbolos(QString &texto);
QString TiraAcentosSimbolos(const QString &texto);
// Every backslash doubled. In place.
QString DobraBarras(QString &caminho);
QString DobraBarras(const QString &caminho);
// Every doubled backslash made single, from the left ("\\\\" gives "\\"). In place.
QString SimplificaBarras(QString &caminho);
QString SimplificaBarras(const QString &caminho);
// Position (from 1) of the first occurrence, case-sensitive; 0 when absent.
int PosicaoTexto(const QString &procurado, const QString &texto);
// The part before the first delimiter; the text keeps what follows it. Without the delimiter:
// an empty result and the text unchanged. In place on 'texto'.
QString ProximoItem(QString &texto, const QString &delimitador, Qt::CaseSensitivity modo = Qt::CaseSensitive);
// The text split at every delimiter. 'limite' -1: no limit; otherwise at most that many
// pieces, the last holding the rest of the text unsplit. An empty text gives no pieces.
QStringList Separa(const QString &texto, const QString &delimitador, int limite = -1,
                   Qt::CaseSensitivity modo = Qt::CaseSensitive);
// True when the file or folder exists (a "*" or "?" in the last name: when anything matches).
bool ExisteCaminho(const QString &caminho);
// True when the folder does not exist.
bool CaminhoAusente(const QString &caminho);
// Address line of a fixed-width address: street 1-40, number 41-45, complement 46-55,
// district 56-85, as "street,number complement - district".
QString FormataEndereco(const QString &endereco);

}   // namespace zq
