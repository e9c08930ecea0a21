/*
 * Reads the fixed-column records of an order file. CampoLiteral and CampoAparado cut fields out by
 * column, the date helpers check and reshape the DDMMYYYY emission text, and RegistroP1::le and
 * RegistroP2::le fill the records through these helpers. The P2 quantity and value stay as text.
 * They become Decimal only when asked, through numeroArquivo, which reads the common shape of
 * sign, digits and comma directly and hands any other shape to EhNumeroArquivo and
 * TextoParaNumero.
 */
#include "picking/RegistrosOrdem.h"

#include "core/db/Conversoes.h"
#include "core/db/SqlLiterais.h"

#include <QDate>

#include <algorithm>
#include <optional>

namespace zq {

QString CampoLiteral(const QString &registro, int coluna, int largura)
{
    // Blanks first, then what the record holds of the field, its apostrophes blanked.
    QString t(std::max(largura, 0), QLatin1Char(' '));
    // Columns are counted from 1, so a column of 0 or less reads from the record's start.
    const qsizetype de = std::max(coluna - 1, 0);
    // n is how much of the field the record really holds. A record of 20 characters with coluna 19
    // and largura 5 gives de 18 and n 2, so the last three of the five stay blank. A start past
    // the end clamps n to 0 and the field is all blanks.
    const qsizetype n = std::clamp<qsizetype>(registro.size() - de, 0, t.size());
    const QChar *origem = registro.constData() + de;
    QChar *para = t.data();
    for (qsizetype i = 0; i < n; ++i)
        para[i] = origem[i] == QLatin1Char('\'') ? QLatin1Char(' ') : origem[i];
    return t;
}

QString CampoAparado(const QString &registro, int coluna, int largura)
{
    const QString literal = CampoLiteral(registro, coluna, largura);
    const QStringView t = QStringView(literal).trimmed();
    // Nothing was trimmed, so the verbatim text is already the answer.
    if (t.size() == literal.size())
        return literal;
    // The trimmed text goes right-aligned into a field of zeros, so "  12 " of width 5 becomes
    // "00012".
    QString r(literal.size(), QLatin1Char('0'));
    std::copy(t.begin(), t.end(), r.data() + (r.size() - t.size()));
    return r;
}

bool EhNumeroArquivo(const QString &texto)
{
    const QString t = texto.trimmed();
    int i = 0;
    // A sign is accepted only in the first position after trimming.
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        ++i;
    // virgula lets one comma through; a second comma, a dot or a blank inside the number fails.
    bool digito = false, virgula = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digito = true;
        else if (c == QLatin1Char(',') && !virgula)
            virgula = true;
        else
            return false;
    }
    // At least one digit is needed, so "", "+" and "," alone fail.
    return digito;
}

}   // namespace zq

// By its qualified name: the service unit has an order-number function of this name.
QString zq::NumeroOrdem(const QString &depositante, const QString &notaFiscal)
{
    // The depositor is cut or left-padded to 5 characters. The invoice is left-padded to 10 (never
    // cut) before characters 6-10 are taken. Depositor "12" with invoice "0000123456" gives
    // "00012" + "23456".
    return depositante.rightJustified(5, QLatin1Char('0'), true) + notaFiscal.rightJustified(10, QLatin1Char('0')).mid(5, 5);
}

namespace zq {

QDate DataEmissao(const QString &d)
{
    // Only eight characters, all digits, can make a date; anything else gives the invalid QDate.
    if (d.size() != 8)
        return QDate();
    int n[8];
    for (int i = 0; i < 8; ++i) {
        if (d[i] < QLatin1Char('0') || d[i] > QLatin1Char('9'))
            return QDate();
        n[i] = d[i].unicode() - u'0';
    }
    // Digits 0-1 are the day, 2-3 the month and 4-7 the year. "29022023" asks for 29/02/2023,
    // which QDate reports as invalid; a year of 0000 is turned away before QDate sees it.
    const int ano = n[4] * 1000 + n[5] * 100 + n[6] * 10 + n[7];
    if (ano < 1)
        return QDate();
    return QDate(ano, n[2] * 10 + n[3], n[0] * 10 + n[1]);
}

bool DataEmissaoValida(const QString &d) { return DataEmissao(d).isValid(); }

QString DataEmissaoTexto(const QString &d)
{
    // Any non-digit, or a length other than eight, returns the text untouched; only eight digits
    // get the slashes.
    for (const QChar c : d)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return d;
    if (d.size() != 8)
        return d;
    return d.left(2) + QLatin1Char('/') + d.mid(2, 2) + QLatin1Char('/') + d.mid(4, 4);
}

RegistroP1 RegistroP1::le(const QString &r, const QString &depositante)
{
    RegistroP1 p;
    p.notaFiscal = CampoAparado(r, 4, 10);
    // The order number is built from the invoice already trimmed and zero-filled to 10.
    p.numeroOrdem = NumeroOrdem(depositante, p.notaFiscal);
    p.cliente = CampoAparado(r, 14, 5);
    p.tipoCliente = CampoLiteral(r, 19, 1);
    const QString data = CampoLiteral(r, 20, 8);
    // The file holds YYYYMMDD, so "20230415" is rearranged to "15042023".
    p.emissao = data.mid(6, 2) + data.mid(4, 2) + data.left(4);
    p.transportadora = CampoAparado(r, 35, 5);
    p.redespacho = CampoAparado(r, 40, 5);
    p.endereco = CampoLiteral(r, 45, 2);
    return p;
}

RegistroP2 RegistroP2::le(const QString &r)
{
    RegistroP2 p;
    p.notaFiscal = CampoAparado(r, 4, 10);
    p.linha = CampoAparado(r, 14, 2);
    p.item = CampoLiteral(r, 16, 16);
    p.aplicacao = CampoLiteral(r, 36, 15);
    // Quantity and value are kept as text; quantidadeValida, quantidade and valor parse them when
    // called.
    p.quantidadeTexto = CampoLiteral(r, 51, 11);
    p.valorTexto = CampoLiteral(r, 74, 12);
    return p;
}

namespace {

// A field that passed the numeric test, read as a number (a leading "+" is no part of it).
Decimal numeroDoCampo(const QString &texto)
{
    QString t = texto.trimmed();
    if (t.startsWith(QLatin1Char('+')))
        t.remove(0, 1);
    return TextoParaNumero(t);
}

// The field as a number of 10^-escala units: nullopt when it fails the numeric test. The usual
// shape (a sign, digits, a comma between digits) is read here at once; any other that passes
// the test goes through the general reader.
std::optional<Decimal> numeroArquivo(const QString &texto, int escala)
{
    const QStringView t = QStringView(texto).trimmed();
    qsizetype i = 0;
    bool negativo = false;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        negativo = t[i++] == QLatin1Char('-');
    long long unidades = 0;
    // decimais stays -1 until a comma is seen, then counts the digits after it.
    int inteiros = 0, decimais = -1;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c >= u'0' && c <= u'9') {
            // Digits on both sides of the comma build one integer, so "12,50" gives 1250 with 2
            // decimals.
            unidades = unidades * 10 + (c - u'0');
            if (decimais >= 0)
                ++decimais;
            else
                ++inteiros;
        } else if (c == u',' && decimais < 0) {
            decimais = 0;
        } else {
            return std::nullopt;
        }
    }
    // The direct reading is abandoned when there are more than 17 digits in all, no digit before
    // the comma, a comma with nothing after it, or a scale beyond Decimal::EscalaMaxima. Shapes
    // such as ",5", "12," and an empty field then fall to the numeric test.
    if (inteiros + std::max(decimais, 0) > 17 || inteiros == 0 || decimais == 0 || escala + decimais > Decimal::EscalaMaxima) {
        if (!EhNumeroArquivo(texto))
            return std::nullopt;
        // The general reader's number is multiplied by one unit of 10^-escala.
        return numeroDoCampo(texto) * Decimal::deUnidades(1, escala);
    }
    // "1250" at escala 3 gives 1250 thousandths, that is 1.250. "12,5" gives 125 at scale 4, that
    // is 0.0125.
    return Decimal::deUnidades(negativo ? -unidades : unidades, escala + std::max(decimais, 0));
}

}   // namespace

bool RegistroP2::quantidadeValida() const
{
    const std::optional<Decimal> q = numeroArquivo(quantidadeTexto, 3);
    // A text that does not read as a number, or a negative one, is invalid; zero passes.
    return q && !q->ehNegativo();
}

// An unreadable quantity falls back to the default Decimal(), as valor does for the value.
Decimal RegistroP2::quantidade() const { return numeroArquivo(quantidadeTexto, 3).value_or(Decimal()); }

Decimal RegistroP2::valor() const { return numeroArquivo(valorTexto, 2).value_or(Decimal()); }

}   // namespace zq
