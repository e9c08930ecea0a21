#pragma once
// The program's folder: where the connection files, the help documents and the programs the
// module starts are found. ZQLOG_HOME names it when set; otherwise the executable's folder.

#include <QString>

namespace zq {

QString PastaPrograma();

}   // namespace zq
