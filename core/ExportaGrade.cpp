#include "core/ExportaGrade.h"

#include "core/Colunas.h"

#include <QFileInfo>
#include <QSaveFile>

namespace zq {

namespace {

constexpr int AlinhamentoDireita = 6;   // 6 to 9: right (9 general counts as right)

// Plain letters for the accented ones, blanks for the loose marks.
// TODO(unify): the conversions' TiraAcentos replaces this once it is in the tree.
QString semAcentos(QString texto)
{
    static const struct {
        const char16_t *de;
        char16_t para;
    } tabela[] = {
        {u"ãáâàä", u'a'}, {u"éêèë", u'e'}, {u"íîìï", u'i'}, {u"õóôòö", u'o'}, {u"úûùü", u'u'},
        {u"ñ", u'n'},     {u"ç", u'c'},    {u"ÃÁÂÀÄ", u'A'}, {u"ÉÊÈË", u'E'}, {u"ÍÎÌÏ", u'I'},
        {u"ÕÓÔÒÖ", u'O'}, {u"ÚÛÙÜ", u'U'}, {u"Ñ", u'N'},     {u"Ç", u'C'},    {u"~´^`¨", u' '},
    };
    for (QChar &c : texto)
        for (const auto &t : tabela)
            if (std::u16string_view(t.de).find(c.unicode()) != std::u16string_view::npos) {
                c = QChar(t.para);
                break;
            }
    return texto;
}

// The text in the ANSI code page of Windows (1252); a character it cannot hold becomes "?".
// TODO(unify): the platform's cp1252 codec replaces this once it is in the tree.
QByteArray paraAnsi(const QString &texto)
{
    static const char16_t altos[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
    };
    QByteArray out;
    out.reserve(texto.size());
    for (QChar c : texto) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(char(u));
            continue;
        }
        char b = '?';
        for (int i = 0; i < 32; ++i)
            if (altos[i] == u && u != 0) {
                b = char(0x80 + i);
                break;
            }
        out.append(b);
    }
    return out;
}

// A delimited cell that holds the delimiter, a quote or a line break goes between quotes, its
// quotes doubled, so that it stays one field; other cells stay as they are.
QString campoDelimitado(const QString &campo, const QString &delimitador)
{
    const QChar aspas = QLatin1Char('"');
    if (delimitador == QString(aspas))
        return campo;
    if (!campo.contains(delimitador) && !campo.contains(aspas) && !campo.contains(QLatin1Char('\n'))
        && !campo.contains(QLatin1Char('\r')))
        return campo;
    QString t = campo;
    t.replace(aspas, QStringLiteral("\"\""));
    return aspas + t + aspas;
}

}   // namespace

ClasseCelula ClasseDaCelula(const GradeExportavel &grade, int linha, int coluna)
{
    const int a = grade.alinhamento(linha, coluna);
    if (a >= AlinhamentoDireita)
        return ClasseCelula::Direita;
    if (a >= 1)
        return coluna == 0 ? ClasseCelula::Esquerda : ClasseCelula::EsquerdaComBranco;
    // Alignment 0: titles and the first column stay left; other cells follow row 1's cell.
    if (linha == 0 || coluna == 0)
        return ClasseCelula::Esquerda;
    if (grade.linhas() > 1 && grade.alinhamento(1, coluna) >= AlinhamentoDireita)
        return ClasseCelula::Direita;
    return ClasseCelula::EsquerdaComBranco;
}

QStringList LinhasExportacao(const GradeExportavel &grade, const OpcoesExportacao &opcoes, const QString &nomeArquivo)
{
    const bool delimitado = !opcoes.delimitador.isEmpty();
    QStringList linhas;
    if (delimitado && nomeArquivo.contains(QStringLiteral(".CSV"), Qt::CaseInsensitive))
        linhas << QStringLiteral("sep=") + opcoes.delimitador;

    const int nLinhas = grade.linhas();
    const int nColunas = grade.colunas();
    for (int r = 0; r < nLinhas; ++r) {
        QString linha;
        for (int c = 0; c < nColunas; ++c) {
            const int twips = grade.largura(c);
            if (twips <= 0)
                continue;
            QString texto = grade.texto(r, c);
            if (opcoes.semAcentos)
                texto = semAcentos(texto);
            const ClasseCelula classe = ClasseDaCelula(grade, r, c);
            const QString branco = classe == ClasseCelula::EsquerdaComBranco ? QStringLiteral(" ") : QString();
            if (delimitado) {
                linha += campoDelimitado(branco + texto, opcoes.delimitador) + opcoes.delimitador;
                continue;
            }
            // A line break inside a cell would split the row: it prints as a blank.
            texto.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
            const int largura = twips / 100 + 4;
            if (classe == ClasseCelula::Direita && !(r == 0 && c == 0))
                linha += AlinhaDireita(texto, largura);
            else
                linha += branco + AlinhaEsquerda(texto, largura);
        }
        linhas << linha;
    }
    return linhas;
}

bool GravaArquivoTexto(const QString &caminho, const QStringList &linhas, QString *erro)
{
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly)) {
        if (erro)
            *erro = arquivo.errorString();
        return false;
    }
    for (const QString &linha : linhas) {
        QByteArray bytes = paraAnsi(linha);
        bytes.append("\r\n");
        if (arquivo.write(bytes) != bytes.size()) {
            if (erro)
                *erro = arquivo.errorString();
            arquivo.cancelWriting();
            return false;
        }
    }
    if (!arquivo.commit()) {
        if (erro)
            *erro = arquivo.errorString();
        return false;
    }
    return true;
}

}   // namespace zq
