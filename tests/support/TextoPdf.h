#pragma once
// The text of a PDF file's first page as pdftotext lays it out (empty when the tool fails), for
// the tests that print a report to a PDF file and read it back.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace zq::test {

// The text of the whole file, or what the options ask for (pdftotext's own options).
inline QString textoPdf(const QString &arquivo, const QStringList &opcoes = {})
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), opcoes + QStringList{arquivo, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline QString TextoPdfPagina1(const QString &arquivo)
{
    return textoPdf(arquivo, {QStringLiteral("-layout"), QStringLiteral("-f"), QStringLiteral("1"),
                              QStringLiteral("-l"), QStringLiteral("1")});
}

}   // namespace zq::test
