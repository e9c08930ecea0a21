/*
 * Finds the program's folder, looks files up by name without regard to case, lists the connection
 * files and prepares a per-user runtime folder. DefineFusoHorario only touches the environment.
 */
#include "platform/Aplicacao.h"

#include "platform/Erro.h"
#include "platform/ListasArquivos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <unistd.h>

namespace zq {

QString pastaPrograma()
{
    // A non-empty ZQLOG_HOME wins and is made absolute, relative to the current directory when it
    // is relative.
    const QString home = qEnvironmentVariable("ZQLOG_HOME");
    if (!home.isEmpty())
        return QDir(home).absolutePath();
    return QCoreApplication::applicationDirPath();
}

QString localizaArquivo(const QString &pasta, const QString &nome)
{
    if (nome.isEmpty())
        return {};
    const QDir dir(pasta);
    // The exact name is tried first, and then every entry, hidden and system ones included, is
    // compared ignoring case. When several entries match, the first in listing order is used.
    if (QFileInfo::exists(dir.filePath(nome)))
        return dir.filePath(nome);
    const QStringList todos = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &f : todos)
        if (f.compare(nome, Qt::CaseInsensitive) == 0)
            return dir.filePath(f);
    return {};
}

QStringList arquivosConexao(const QString &pasta)
{
    try {
        return ArquivosDaPasta(pasta, QStringLiteral("*.ini"));
    } catch (const ErroExecucao &) {
        // A listing error yields an empty list rather than propagating.
        return {};
    }
}

QString pastaExecucaoUsuario()
{
    QString pasta = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Without a runtime location the folder is a per-uid one under the temp folder, for example
    // zqlog-1000 for uid 1000.
    if (pasta.isEmpty())
        pasta = QDir::tempPath() + QStringLiteral("/zqlog-") + QString::number(getuid());
    QDir().mkpath(pasta);
    // Owner-only permissions are set on every call, also when the folder already existed.
    QFile::setPermissions(pasta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return pasta;
}

void DefineFusoHorario()
{
    // A TZ that is already set, even an empty one, is left as it is.
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
}

}   // namespace zq
