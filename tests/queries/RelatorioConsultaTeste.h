#pragma once
// What the query windows' tests read back besides the grid: the state of the frame's buttons,
// a click on an option, the report's lines as the recorder keeps them and the text of a PDF file.

#include "ColunasImpressas.h"

#include "core/db/Conversoes.h"

#include <QAbstractButton>
#include <QProcess>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace zq::test {

// "CIG": "&Consultar", "&Imprimir" and "&Gera Arq." enabled, each a "-" when it is off.
template <class Ui>
QString BotoesConsulta(const Ui &ui)
{
    return QString(ui.cmdConsultar->isEnabled() ? QLatin1Char('C') : QLatin1Char('-'))
           + (ui.cmdImprimir->isEnabled() ? QLatin1Char('I') : QLatin1Char('-'))
           + (ui.cmdGeraArq->isEnabled() ? QLatin1Char('G') : QLatin1Char('-'));
}

// A click on an option or a check box, where its mark and caption are.
inline void ClicaOpcao(QAbstractButton *b)
{
    ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
}

// A page as the recorder keeps it, without the blanks at the end of its lines.
inline QStringList LinhasAparadas(const QStringList &linhas)
{
    QStringList out;
    for (const QString &s : linhas)
        out << SemBrancosFinais(s);
    return out;
}

// The text of a PDF file laid out as printed (pdftotext), or of one page of it; empty when it
// cannot be read.
inline QString TextoPdf(const QString &arquivo, int pagina = 0)
{
    QStringList args{QStringLiteral("-layout")};
    if (pagina > 0)
        args << QStringLiteral("-f") << QString::number(pagina) << QStringLiteral("-l") << QString::number(pagina);
    args << arquivo << QStringLiteral("-");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

}   // namespace zq::test
