// A stub report printed to a PDF file; its text read back with poppler's pdftotext.

#include "core/reports/Relatorio.h"
#include "core/db/Sessao.h"
#include "Impressao.h"
#include "ScriptedMessages.h"
#include "ScriptedPrintDialog.h"
#include "TextoPdf.h"

#include <QFile>
#include <QRegularExpression>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

using namespace zq;
using zq::test::textoPdf;

namespace {

struct Palavra {
    QString texto;
    double xMin, yMin, xMax;
};

}   // namespace

TEST(RelatorioPdf, TheFirstPageCarriesTheHeaderInItsColumns)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString arquivo = dir.filePath(QStringLiteral("relatorio.pdf"));
    zq::test::ScriptedMessages msgs;
    zq::test::ScriptedPrintDialog dialogo;
    dialogo.target = std::make_shared<DestinoPdf>(arquivo);
    sessao().NomeEmpresaLogada = QStringLiteral("EMPRESA DE TESTE LTDA");

    Relatorio rel;
    ASSERT_TRUE(rel.abre(OrientacaoPaisagem));
    // A4 landscape in 8-point type holds a few dozen lines; the header alone must fit.
    EXPECT_GT(rel.linhasPorPagina(), 40);
    EXPECT_LT(rel.linhasPorPagina(), 80);
    rel.defineCabecalho([&rel] {
        rel.cabecalhoPadrao(QStringLiteral("1.1.5-. Consulta conexões ativas"), QStringLiteral("RELAÇÃO DE CONEXÕES ATIVAS"));
        rel.linhaVazia();
        rel.imprime(1, QStringLiteral("MATRÍCULA"));
        rel.linha(17, QStringLiteral("ESTAÇÃO"));
        rel.regua();
        return 9;
    });
    const int entradas = rel.linhasPorPagina() + 5;   // two pages
    for (int i = 1; i <= entradas; ++i) {
        rel.quebra(1);
        rel.imprime(1, QStringLiteral("USUARIO%1").arg(i, 3, 10, QLatin1Char('0')));
        rel.imprimeDireita(151, 5, QString::number(i));
        rel.fimLinha();
    }
    rel.encerra();
    sessao().NomeEmpresaLogada.clear();
    EXPECT_TRUE(msgs.shown.isEmpty());

    ASSERT_TRUE(QFile::exists(arquivo));
    const QString info = textoPdf(arquivo, {});
    ASSERT_FALSE(info.isNull()) << "pdftotext failed";
    EXPECT_EQ(info.count(QLatin1Char('\f')), 2) << "two pages";

    // The words of the first page with their boxes; a column is the width of one character.
    const QString html = textoPdf(arquivo, {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                            QStringLiteral("-l"), QStringLiteral("1")});
    const QRegularExpression re(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>"));
    QList<Palavra> palavras;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        palavras.append({m.captured(4), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble()});
    }
    ASSERT_FALSE(palavras.isEmpty()) << html.toStdString();
    const Palavra zq = palavras.first();
    ASSERT_EQ(zq.texto, QStringLiteral("ZQ"));
    const double largura = (zq.xMax - zq.xMin) / 2;
    // The column and the line (by the top of the word) of the first word holding a text.
    auto posicao = [&](const QString &texto) {
        for (const Palavra &p : palavras)
            if (p.texto == texto)
                return std::pair<int, double>(int(std::lround((p.xMin - zq.xMin) / largura)) + 1, p.yMin);
        return std::pair<int, double>(0, 0);
    };
    const auto pagina = posicao(QStringLiteral("PÁGINA"));
    const auto numero = posicao(QStringLiteral("1"));
    const auto titulo = posicao(QStringLiteral("RELAÇÃO"));
    const auto data = posicao(QStringLiteral("DATA"));
    EXPECT_EQ(pagina.first, 139);
    EXPECT_EQ(numero.first, 155);
    EXPECT_EQ(titulo.first, 1);
    EXPECT_EQ(data.first, 133);
    EXPECT_NEAR(pagina.second, zq.yMin, 0.5);
    EXPECT_NEAR(numero.second, zq.yMin, 0.5);
    EXPECT_NEAR(data.second, titulo.second, 0.5);
    EXPECT_GT(titulo.second, zq.yMin + 5);
    // The 155 columns stand centred on the paper (A4 landscape, 842 points wide).
    const double direita = zq.xMin + 155 * largura;
    EXPECT_NEAR(zq.xMin, 842 - direita, 2.0);
}
