#include "core/reports/ExportaGrade.h"

#include "core/reports/Colunas.h"
#include "core/db/Conversoes.h"
#include "core/grid/Grade.h"
#include "platform/Arquivos.h"
#include "platform/Cp1252.h"
#include "platform/Erro.h"

namespace zq {

namespace {

constexpr int AlinhamentoDireita = 6;   // 6 to 9: right (9 general counts as right)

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

int LeituraGrade::linhas() const { return m_grade.rows(); }
int LeituraGrade::colunas() const { return m_grade.cols(); }
QString LeituraGrade::texto(int linha, int coluna) const { return m_grade.textMatrix(linha, coluna); }
int LeituraGrade::alinhamento(int linha, int coluna) const { return m_grade.cellAlignment(linha, coluna); }
int LeituraGrade::largura(int coluna) const { return m_grade.colWidth(coluna); }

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
                TiraAcentos(texto);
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
    QByteArray bytes;
    for (const QString &linha : linhas)
        bytes += paraCp1252Substituindo(linha) + "\r\n";   // one "?" per character beyond the code page
    try {
        // A temporary file renamed over the old one, with the rights of any file the user saves.
        GravaArquivo(caminho, bytes, PermissoesArquivoUsuario());
        return true;
    } catch (const ErroArquivo &e) {
        if (erro)
            *erro = e.aviso();   // worded as every failed save
        return false;
    } catch (const ErroExecucao &e) {
        if (erro)
            *erro = e.descricao();
        return false;
    }
}

}   // namespace zq
