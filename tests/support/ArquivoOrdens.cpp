/*
 * Builds the fixed-column records of an order file as text, keeps them in order in m_registros and
 * encodes them in code page 1252 with the chosen line end. p1Texto and p2Texto place each field at
 * its column through poe. ordem turns a test order into one P1 record and one P2 per line, and
 * unidades converts the order's decimal texts into zero-filled whole thousandths or hundredths.
 * Records are added first; bytes and grava only read them.
 */
#include "ArquivoOrdens.h"

#include "platform/Cp1252.h"

#include <QFile>
#include <stdexcept>

namespace zq::test {

namespace {

// Places 'valor' at 'coluna' (from 1), blank-padded or cut to 'largura'.
void poe(QString &registro, int coluna, int largura, const QString &valor)
{
    // Pads the record with blanks up to the field's end first so the replace lands at the right
    // column. For example "P2" becomes "P2 " before column 3 is written.
    if (registro.size() < coluna - 1 + largura)
        registro = registro.leftJustified(coluna - 1 + largura, QLatin1Char(' '));
    // Truncating leftJustified both pads a short value and cuts a long one, so each field keeps
    // exactly its width.
    registro.replace(coluna - 1, largura, valor.leftJustified(largura, QLatin1Char(' '), true));
}

// Throws on a text that does not parse instead of writing a wrong field.
long long unidades(const QString &texto, int escala)
{
    const std::optional<Decimal> d = Decimal::lePonto(texto);
    if (!d)
        throw std::invalid_argument("not a number: " + texto.toStdString());
    // Removing the point from the text written with 'escala' decimals leaves the value in units of
    // 10^-escala, e.g. "2.500" at scale 3 becomes 2500.
    const QString t = d->textoSQL(escala).remove(QLatin1Char('.'));
    return t.toLongLong();
}

}   // namespace

QString ArquivoOrdens::p1Texto(const P1Arquivo &p)
{
    QString r = QStringLiteral("P1");
    poe(r, 3, 1, QString());
    poe(r, 4, 10, p.nota);
    poe(r, 14, 5, p.cliente);
    poe(r, 19, 1, p.tipoCliente);
    poe(r, 20, 8, p.emissao);
    // Columns 28-34 are written blank so the carrier field starts at column 35.
    poe(r, 28, 7, QString());
    poe(r, 35, 5, p.transportadora);
    poe(r, 40, 5, p.redespacho);
    poe(r, 45, 2, p.endereco);
    return r;
}

QString ArquivoOrdens::p2Texto(const P2Arquivo &p)
{
    QString r = QStringLiteral("P2");
    poe(r, 3, 1, QString());
    poe(r, 4, 10, p.nota);
    poe(r, 14, 2, p.linha);
    poe(r, 16, 16, p.item);
    poe(r, 32, 4, QString());
    poe(r, 36, 15, p.aplicacao);
    poe(r, 51, 11, p.quantidade);
    poe(r, 62, 12, QString());
    poe(r, 74, 12, p.valor);
    return r;
}

// Zero-fills to 11 digits, the width of the quantity field; centesimos fills 12, the width of the
// value field.
QString ArquivoOrdens::milesimos(long long m) { return QString::number(m).rightJustified(11, QLatin1Char('0')); }

QString ArquivoOrdens::centesimos(long long c) { return QString::number(c).rightJustified(12, QLatin1Char('0')); }

ArquivoOrdens &ArquivoOrdens::registro(const QString &texto)
{
    m_registros << texto;
    return *this;
}

ArquivoOrdens &ArquivoOrdens::ordem(const OrdemTeste &o)
{
    P1Arquivo c;
    c.nota = o.notaFiscal;
    c.cliente = o.cliente;
    c.tipoCliente = o.tipoCliente;
    c.emissao = o.emissao.toString(QStringLiteral("yyyyMMdd"));
    c.transportadora = o.transportadora;
    c.redespacho = o.redespacho;
    c.endereco = o.endereco;
    p1(c);
    for (const LinhaTeste &l : o.linhas) {
        P2Arquivo d;
        d.nota = o.notaFiscal;
        d.linha = l.linha;
        d.item = l.item;
        d.aplicacao = l.aplicacao;
        d.quantidade = milesimos(unidades(l.quantidade, 3));
        d.valor = centesimos(unidades(l.valor, 2));
        p2(d);
    }
    return *this;
}

QByteArray ArquivoOrdens::bytes() const
{
    // One line end, CRLF or LF, is chosen for the whole file.
    const QByteArray fim = m_fim == FimLinha::CRLF ? QByteArray("\r\n") : QByteArray("\n");
    QByteArray out;
    for (int i = 0; i < m_registros.size(); ++i) {
        bool ok = true;
        // Any character outside code page 1252 clears ok, and the whole file is then refused.
        out += paraCp1252(m_registros[i], &ok);
        if (!ok)
            throw std::invalid_argument("record not in code page 1252");
        // Every record gets a line end, except the last one when semFimFinal was set.
        if (i + 1 < m_registros.size() || !m_semFimFinal)
            out += fim;
    }
    return out;
}

void ArquivoOrdens::grava(const QString &caminho) const
{
    QFile f(caminho);
    // The file is truncated on open; a failure either to open or to write throws with the path.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes()) < 0)
        throw std::runtime_error("cannot write " + caminho.toStdString());
}

}   // namespace zq::test
