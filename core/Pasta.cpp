#include "core/Pasta.h"

#include <QCoreApplication>
#include <QDir>

namespace zq {

QString PastaPrograma()
{
    const QString home = qEnvironmentVariable("ZQLOG_HOME");
    if (!home.isEmpty())
        return QDir(home).absolutePath();
    return QCoreApplication::applicationDirPath();
}

}   // namespace zq
