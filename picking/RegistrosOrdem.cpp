#include "picking/RegistrosOrdem.h"

#include "core/db/Conversoes.h"
#include "core/db/SqlLiterais.h"

#include <QDate>

namespace zq {

QString CampoLiteral(const QString &registro, int coluna, int largura)
{
    return TiraAspas(registro.mid(coluna - 1, largura).leftJustified(largura, QLatin1Char(' ')));
}

QString CampoAparado(const QString &registro, int coluna, int largura)
{
    const QString t = CampoLiteral(registro, coluna, largura).trimmed();
    return t.rightJustified(largura, QLatin1Char('0')).right(largura);
}

bool EhNumeroArquivo(const QString &texto)
{
    const QString t = texto.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        ++i;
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
    return digito;
}

QString NumeroOrdem(const QString &depositante, const QString &notaFiscal)
{
    return depositante.rightJustified(5, QLatin1Char('0'), true) + notaFiscal.rightJustified(10, QLatin1Char('0')).mid(5, 5);
}

bool DataEmissaoValida(const QString &d)
{
    if (d.size() != 8)
        return false;
    for (const QChar c : d)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    const int ano = d.mid(4, 4).toInt();
    return ano >= 1 && QDate(ano, d.mid(2, 2).toInt(), d.left(2).toInt()).isValid();
}

QString DataEmissaoTexto(const QString &d)
{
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
    p.numeroOrdem = NumeroOrdem(depositante, p.notaFiscal);
    p.cliente = CampoAparado(r, 14, 5);
    p.tipoCliente = CampoLiteral(r, 19, 1);
    const QString data = CampoLiteral(r, 20, 8);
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

}   // namespace

bool RegistroP2::quantidadeValida() const
{
    return EhNumeroArquivo(quantidadeTexto) && !numeroDoCampo(quantidadeTexto).ehNegativo();
}

Decimal RegistroP2::quantidade() const { return numeroDoCampo(quantidadeTexto) * Decimal::deUnidades(1, 3); }

Decimal RegistroP2::valor() const
{
    if (!EhNumeroArquivo(valorTexto))
        return Decimal();
    return numeroDoCampo(valorTexto) * Decimal::deUnidades(1, 2);
}

}   // namespace zq
