/*
 * Converts between typed text, `Decimal` numbers, dates and SQL literal texts, and supplies text
 * and path helpers. Number texts for SQL all pass through `numeroSQL` with a column shape: a text
 * input is first screened for allowed characters and read by the `Decimal` rule, then negatives
 * are dropped for unsigned shapes, the value is written with "." and its length is checked against
 * the width. Most in-place procedures taking `QString&` have a const twin built by `naCopia` that
 * runs them on a copy. Failures raise `ErroExecucao` with `ErroEstouro` or `ErroTipoIncompativel`.
 */
#include "core/db/Conversoes.h"

#include "core/db/Carimbos.h"
#include "platform/DaoSuplementares.h"
#include "platform/Erro.h"

#include <QDir>
#include <QFileInfo>

namespace zq {

namespace {

// ---- Number texts for SQL -----------------------------------------------------------------

struct Coluna {
    // Compared with the length of the written text in `numeroSQL`, so a minus sign and the "." use
    // up positions that digits could otherwise take.
    int largura;       // characters of the text, sign and separator included
    int decimais;
    // When false, `numeroSQL` writes a negative value as a default `Decimal`, and the text
    // overload does not accept '-' at all.
    bool comSinal;     // NumeroSQL*: a minus sign makes a negative text
};

constexpr Coluna k13x2{13, 2, true};
constexpr Coluna k18x3{18, 3, true};
// The Q shapes back the QuantidadeSQL functions: all of them are unsigned.
constexpr Coluna kQ18x3{18, 3, false};
constexpr Coluna kQ12x3{12, 3, false};
constexpr Coluna kQ10x4{10, 4, false};
constexpr Coluna kQ18x4{18, 4, false};
constexpr Coluna kQ13x2{13, 2, false};
constexpr Coluna kQ18x2{18, 2, false};

[[noreturn]] void naoENumero(const QString &texto)
{
    throw ErroExecucao(ErroTipoIncompativel, QStringLiteral("Type mismatch: ") + texto);
}

[[noreturn]] void largoDemais(const QString &texto)
{
    throw ErroExecucao(ErroEstouro, QStringLiteral("Overflow: ") + texto);
}

// 't' read by the rule of the number texts: error 6 when it is a number too wide to hold,
// error 13 (naming 'original') when it is no number.
Decimal numeroDoTexto(const QString &original, const QString &t)
{
    // `largo` is tested before the optional, so a number too wide to hold reports overflow (6)
    // rather than type mismatch (13).
    bool largo = false;
    const std::optional<Decimal> d = Decimal::lePorRegra(t, &largo);
    if (largo)
        largoDemais(original);
    if (!d)
        naoENumero(original);
    return *d;
}

QString numeroSQL(const Decimal &valor, const Coluna &c)
{
    // Rounding to `c.decimais` happens inside `textoSQL`, so the width check below sees the text
    // exactly as it will be written.
    const Decimal v = (!c.comSinal && valor.ehNegativo()) ? Decimal() : valor;
    // Always ".": the text goes unquoted into the statement, where "," would split a VALUES
    // list or a SET clause on every server.
    const QString texto = v.textoSQL(c.decimais, QLatin1Char('.'));
    // The check is on characters, not on the NUMERIC precision: a too-long text raises error 6
    // naming both the value and the width.
    if (texto.size() > c.largura)
        throw ErroExecucao(ErroEstouro, QStringLiteral("Overflow: %1 is wider than %2 characters")
                                            .arg(v.paraTexto())
                                            .arg(c.largura));
    return texto;
}

QString numeroSQL(const QString &valor, const Coluna &c)
{
    const QString t = valor.trimmed();
    // An empty or blank text, or any character outside this set (e.g. "12a", or "-5" for an
    // unsigned shape), silently gives the default `Decimal`. Only a text made of allowed
    // characters that the number rule still rejects raises error 13, and that error names the
    // untrimmed `valor`.
    const QString aceitos = c.comSinal ? QStringLiteral("0123456789,.-") : QStringLiteral("0123456789,.");
    bool soAceitos = !t.isEmpty();
    for (QChar ch : t)
        soAceitos = soAceitos && aceitos.contains(ch);
    if (!soAceitos)
        return numeroSQL(Decimal(), c);
    return numeroSQL(numeroDoTexto(valor, t), c);
}

// ---- Text helpers -------------------------------------------------------------------------

QString semBrancosFinais(QString s)
{
    // Only ' ' is removed; a trailing tab or newline stays.
    while (!s.isEmpty() && s.back() == QLatin1Char(' '))
        s.chop(1);
    return s;
}

// One character for one, by two tables of the same length.
void troca(QString &texto, const QString &de, const QString &para)
{
    // Characters absent from `de` are kept; `para` must be at least as long as `de`, since it is
    // indexed by the position found in `de`.
    for (QChar &c : texto) {
        const qsizetype i = de.indexOf(c);
        if (i >= 0)
            c = para[i];
    }
}

// Paired position for position with `kSemAcento` (same length): each accented letter maps to its
// bare letter, and the five loose marks at the end map to blanks.
const QString kAcentuados = QStringLiteral("ãáâàäéêèëíîìïõóôòöúûùüñçÃÁÂÀÄÉÊÈËÍÎÌÏÕÓÔÒÖÚÛÙÜÑÇ~´^`¨");
const QString kSemAcento = QStringLiteral("aaaaaeeeeiiiiooooouuuuncAAAAAEEEEIIIIOOOOOUUUUNC     ");
const QString kSimbolos = QStringLiteral("!@#$%&*\\|?{}[]£¢§ªº°");

// The const twin of an in-place procedure: works on a copy.
template <QString (*Procedimento)(QString &)>
QString naCopia(const QString &texto)
{
    QString copia = texto;
    return Procedimento(copia);
}

// Reads a two-digit year by the century rule.
QString seculo(const QString &yy) { return (yy < QLatin1String("90") ? QStringLiteral("20") : QStringLiteral("19")) + yy; }

}   // namespace

// ---- Numbers ------------------------------------------------------------------------------

Decimal TextoParaNumero(const QString &valor)
{
    QString t;
    for (QChar c : valor)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            t += c;
    const qsizetype ponto = t.lastIndexOf(QLatin1Char('.'));
    const qsizetype virgula = t.lastIndexOf(QLatin1Char(','));
    // The separator that comes last decides the reading: in "1.234,5" the ',' (index 5) follows
    // the '.' (index 1), so the text is read the Brazilian way. With neither separator present,
    // both indexes are -1 and the "." reader is used.
    const bool regional = virgula > ponto;
    // The longest leading part that is a number; one too wide to hold is not cut shorter.
    for (qsizetype n = t.size(); n > 0; --n) {
        const QString parte = t.left(n);
        bool largo = false;
        const std::optional<Decimal> d = regional ? Decimal::leRegional(parte, &largo) : Decimal::lePonto(parte, &largo);
        // A too-wide prefix stops the search with error 6 instead of falling back to a shorter
        // prefix.
        if (largo)
            largoDemais(valor);
        if (d)
            return *d;
    }
    return Decimal();
}

Decimal TextoParaNumero(const Decimal &valor) { return valor; }

Decimal TextoParaMoeda(const QString &valor)
{
    // Unlike `TextoParaNumero`, a non-number raises error 13 instead of yielding a default, and
    // the result is rounded to 4 decimals.
    return numeroDoTexto(valor, valor).arredondado(4);
}

Decimal TextoParaMoeda(const Decimal &valor) { return valor.arredondado(4); }

QString NumeroSQL13x2(const QString &v) { return numeroSQL(v, k13x2); }
QString NumeroSQL13x2(const Decimal &v) { return numeroSQL(v, k13x2); }
QString NumeroSQL18x3(const QString &v) { return numeroSQL(v, k18x3); }
QString NumeroSQL18x3(const Decimal &v) { return numeroSQL(v, k18x3); }
QString QuantidadeSQL18x3(const QString &v) { return numeroSQL(v, kQ18x3); }
QString QuantidadeSQL18x3(const Decimal &v) { return numeroSQL(v, kQ18x3); }
QString QuantidadeSQL12x3(const QString &v) { return numeroSQL(v, kQ12x3); }
QString QuantidadeSQL12x3(const Decimal &v) { return numeroSQL(v, kQ12x3); }
QString QuantidadeSQL10x4(const QString &v) { return numeroSQL(v, kQ10x4); }
QString QuantidadeSQL10x4(const Decimal &v) { return numeroSQL(v, kQ10x4); }
QString QuantidadeSQL18x4(const QString &v) { return numeroSQL(v, kQ18x4); }
QString QuantidadeSQL18x4(const Decimal &v) { return numeroSQL(v, kQ18x4); }
QString QuantidadeSQL13x2(const QString &v) { return numeroSQL(v, kQ13x2); }
QString QuantidadeSQL13x2(const Decimal &v) { return numeroSQL(v, kQ13x2); }
QString QuantidadeSQL18x2(const QString &v) { return numeroSQL(v, kQ18x2); }
QString QuantidadeSQL18x2(const Decimal &v) { return numeroSQL(v, kQ18x2); }

Decimal RestoDivisao(const Decimal &dividendo, const Decimal &divisor)
{
    // The remainder is the dividend minus the divisor times the integer quotient: for 7 and 3,
    // with a quotient of 2, 7 − 3×2 = 1.
    return dividendo - divisor * dividendo.divisaoInteira(divisor);
}

// ---- Dates --------------------------------------------------------------------------------

QString AjustaSeculo(QString &data)
{
    // Only a 6-character "DDMMYY" text is changed, e.g. "DDMM89" becomes "DDMM2089"; any other
    // length is left as given. The argument is updated and also returned.
    if (data.size() == 6)
        data = data.left(4) + seculo(data.mid(4, 2));
    return data;
}

QString AjustaSeculo(const QString &data) { return naCopia<AjustaSeculo>(data); }

QString AjustaSeculoMesAno(QString &texto)
{
    // Handles "MMYY" (4 characters) and a bare "YY" (2 characters); any other length is left
    // unchanged.
    if (texto.size() == 4)
        texto = texto.left(2) + seculo(texto.mid(2, 2));
    else if (texto.size() == 2)
        texto = seculo(texto);
    return texto;
}

QString AjustaSeculoMesAno(const QString &texto) { return naCopia<AjustaSeculoMesAno>(texto); }

QDateTime DataHoraLida(const QVariant &valor)
{
    if (valor.isNull())
        return {};
    // A QDateTime keeps its date and time even as a local time the zone skips: read those.
    if (valor.typeId() == QMetaType::QDateTime) {
        const QDateTime lido = valor.toDateTime();
        // The value is rebuilt from its date and time through `DataHoraCampos`; an invalid time
        // becomes midnight, and an invalid date gives a null result.
        return lido.date().isValid() ? DataHoraCampos(lido.date(), lido.time().isValid() ? lido.time() : QTime(0, 0))
                                     : QDateTime();
    }
    if (valor.typeId() == QMetaType::QDate)
        return valor.toDate().isValid() ? DataHoraCampos(valor.toDate(), QTime(0, 0)) : QDateTime();
    // The date and the time read apart from the text.
    const QString texto = valor.toString().trimmed();
    // Text is read positionally: the first 10 characters as yyyy-MM-dd, then characters 11 to 18
    // as HH:mm:ss, but only after a ' ' or 'T' at index 10. A text such as "yyyy-MM-dd HH:mm"
    // fails the seconds format and falls back to midnight.
    const QDate data = QDate::fromString(texto.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!data.isValid())
        return {};
    // A time that cannot be read leaves the date at midnight.
    const QChar entre = texto.size() > 10 ? texto.at(10) : QChar();
    const QTime hora = entre == QLatin1Char(' ') || entre == QLatin1Char('T')
                           ? QTime::fromString(texto.mid(11, 8), QStringLiteral("HH:mm:ss"))
                           : QTime();
    return DataHoraCampos(data, hora.isValid() ? hora : QTime(0, 0));
}

QDate DataLida(const QVariant &valor)
{
    if (valor.isNull())
        return {};
    if (valor.typeId() == QMetaType::QDate)
        return valor.toDate();
    if (valor.typeId() == QMetaType::QDateTime)
        return valor.toDateTime().date();
    // ISO text: the date in front of any time ("yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss").
    return QDate::fromString(valor.toString().trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
}

QString TextoDataBarras(const QDate &data)
{
    if (!data.isValid())
        return {};
    // The buffer below holds exactly four year digits, so years outside 1..9999 are formatted by
    // Qt instead.
    if (data.year() < 1 || data.year() > 9999)
        return data.toString(QStringLiteral("dd/MM/yyyy"));
    // The buffer is pre-filled with '/' so indexes 2 and 5 stay slashes. `digitos` fills from the
    // right and zero-pads, so day 5 becomes "05".
    QString t(10, QLatin1Char('/'));
    const auto digitos = [&t](int pos, int valor, int largura) {
        for (int k = largura - 1; k >= 0; --k, valor /= 10)
            t[pos + k] = QLatin1Char(char('0' + valor % 10));
    };
    digitos(0, data.day(), 2);
    digitos(3, data.month(), 2);
    digitos(6, data.year(), 4);
    return t;
}

QString TextoDataHoraBarras(const QDateTime &dataHora, bool segundos)
{
    const QString data = TextoDataBarras(dataHora.date());
    if (data.isEmpty())
        return {};
    const QTime hora = dataHora.time();
    return data + QLatin1Char(' ') + hora.toString(segundos ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
}

QString TextoDataHoraDigitos(const QDateTime &dataHora)
{
    const QDate data = dataHora.date();
    if (!data.isValid())
        return {};
    return data.toString(QStringLiteral("yyyyMMdd")) + dataHora.time().toString(QStringLiteral("HHmmss"));
}

QString NomeMes(const QDate &data)
{
    static const QStringList nomes = {
        QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Março"),
        QStringLiteral("Abril"),   QStringLiteral("Maio"),      QStringLiteral("Junho"),
        QStringLiteral("Julho"),   QStringLiteral("Agosto"),    QStringLiteral("Setembro"),
        QStringLiteral("Outubro"), QStringLiteral("Novembro"),  QStringLiteral("Dezembro")};
    // Months 1..12 index the list at 0..11.
    return data.isValid() ? nomes[data.month() - 1] : QString();
}

QDate UltimoDiaMes(const QDate &data)
{
    if (!data.isValid())
        return QDate();
    return QDate(data.year(), data.month(), data.daysInMonth());
}

// ---- Texts and folders --------------------------------------------------------------------

QString SemBrancosFinais(QString texto, BrancosFinais quais)
{
    const bool todos = quais == BrancosFinais::TodoEspaco;
    qsizetype n = texto.size();
    while (n > 0 && (texto.at(n - 1) == QLatin1Char(' ') || (todos && texto.at(n - 1).isSpace())))
        --n;
    texto.truncate(n);
    return texto;
}

QString CortaInteiro(const QString &texto, qsizetype largura) { return texto.left(dao::wholeUnitsWithin(texto, largura)); }

qsizetype PosicoesTexto(const QString &texto)
{
    qsizetype n = 0;
    // Counts steps of `dao::unitsOfCharacterAt`, so the result counts characters as that function
    // divides them, not `QString` units.
    for (qsizetype i = 0; i < texto.size(); i += dao::unitsOfCharacterAt(texto, i))
        ++n;
    return n;
}

qsizetype UnidadesDasPosicoes(const QString &texto, qsizetype posicoes)
{
    qsizetype i = 0;
    // Stops at the end of the text, so asking for more positions than the text has gives
    // `texto.size()`.
    for (qsizetype n = 0; n < posicoes && i < texto.size(); ++n)
        i += dao::unitsOfCharacterAt(texto, i);
    return i;
}

QString SoDigitos(const QString &texto)
{
    QString out;
    for (QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out += c;
    return out;
}

QString TiraControles(QString &texto)
{
    for (QChar &c : texto)
        if (c.unicode() < 32)
            c = QLatin1Char(' ');
    return texto;
}

QString TiraControles(const QString &texto) { return naCopia<TiraControles>(texto); }

QString TiraEComercial(QString &texto)
{
    texto.remove(QLatin1Char('&'));
    return texto;
}

QString TiraEComercial(const QString &texto) { return naCopia<TiraEComercial>(texto); }

QString TiraAcentos(QString &texto)
{
    troca(texto, kAcentuados, kSemAcento);
    return texto;
}

QString TiraAcentos(const QString &texto) { return naCopia<TiraAcentos>(texto); }

QString TiraAcentosSimbolos(QString &texto)
{
    TiraAcentos(texto);
    // Runs after the accent pass; each symbol becomes a blank.
    troca(texto, kSimbolos, QString(kSimbolos.size(), QLatin1Char(' ')));
    return texto;
}

QString TiraAcentosSimbolos(const QString &texto) { return naCopia<TiraAcentosSimbolos>(texto); }

QString DobraBarras(QString &caminho)
{
    // `SimplificaBarras` undoes this pair by pair: a run of three backslashes becomes two.
    caminho.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return caminho;
}

QString DobraBarras(const QString &caminho) { return naCopia<DobraBarras>(caminho); }

QString SimplificaBarras(QString &caminho)
{
    caminho.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    return caminho;
}

QString SimplificaBarras(const QString &caminho) { return naCopia<SimplificaBarras>(caminho); }

int PosicaoTexto(const QString &procurado, const QString &texto)
{
    // The result is 1-based and 0 when nothing is found (-1 + 1). An empty `procurado` gives 1.
    return int(texto.indexOf(procurado, 0, Qt::CaseSensitive)) + 1;
}

QString ProximoItem(QString &texto, const QString &delimitador, Qt::CaseSensitivity modo)
{
    // When the delimiter is missing or empty, the result is empty and `texto` is left untouched,
    // which reads the same as an empty item found before a delimiter.
    const qsizetype i = delimitador.isEmpty() ? -1 : texto.indexOf(delimitador, 0, modo);
    if (i < 0)
        return QString();
    const QString item = texto.left(i);
    texto = texto.mid(i + delimitador.size());
    return item;
}

QStringList Separa(const QString &texto, const QString &delimitador, int limite, Qt::CaseSensitivity modo)
{
    QStringList pecas;
    if (texto.isEmpty() || limite == 0)
        return pecas;
    QString resto = texto;
    // A negative `limite` means no limit. Otherwise at most `limite` pieces are produced, with the
    // last holding the rest: "a;b;c" split on ";" with 2 gives "a" and "b;c". An empty text gives
    // no pieces at all.
    while (limite < 0 || pecas.size() < limite - 1) {
        const qsizetype i = delimitador.isEmpty() ? -1 : resto.indexOf(delimitador, 0, modo);
        if (i < 0)
            break;
        pecas << resto.left(i);
        resto = resto.mid(i + delimitador.size());
    }
    pecas << resto;
    return pecas;
}

bool ExisteCaminho(const QString &caminho)
{
    if (caminho.isEmpty())
        return false;
    const QFileInfo info(caminho);
    const QString nome = info.fileName();
    // Wildcards are honoured only in the last component, and the match includes hidden entries.
    if (nome.contains(QLatin1Char('*')) || nome.contains(QLatin1Char('?')))
        return !QDir(info.path()).entryList({nome}, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty();
    return info.exists();
}

bool CaminhoAusente(const QString &caminho)
{
    // Also true for an existing path that is a file rather than a folder.
    return caminho.isEmpty() || !QFileInfo(caminho).isDir();
}

QString FormataEndereco(const QString &endereco)
{
    // Reads four fixed fields at positions 0–39, 40–44, 45–54 and 55–84; only the first and third
    // lose trailing blanks. The result has the form "A,B C - D".
    return semBrancosFinais(endereco.mid(0, 40)) + QLatin1Char(',') + endereco.mid(40, 5) + QLatin1Char(' ')
           + semBrancosFinais(endereco.mid(45, 10)) + QStringLiteral(" - ") + endereco.mid(55, 30);
}

}   // namespace zq
