#pragma once
// The text of a PDF file's first page as pdftotext lays it out (empty when the tool fails), for
// the tests that print a report to a PDF file and read it back.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace zq::test {

inline QString TextoPdfPagina1(const QString &arquivo)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QStringLiteral("1"),
                                          QStringLiteral("-l"), QStringLiteral("1"), arquivo, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

}   // namespace zq::test
