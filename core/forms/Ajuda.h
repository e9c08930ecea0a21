#pragma once
// Help documents: the folder "HELP" inside the program's folder holds one document per
// function code, named by the code with ".DOC", ".TXT", ".PDF" or ".CHM" (the general help is
// "ZymZQ"). Folder and file names are matched without regard to letter case.

#include <QString>

namespace zq {

// The document that F1 opens for a code: the first of .DOC, .TXT, .PDF, .CHM that exists.
// Empty when the code is blank, the folder is missing or empty, or no document exists.
QString DocumentoAjuda(const QString &codigo);

// Opens the help document of the code with the desktop's opener. Nothing happens when there
// is none; a failed start shows the standard error box with "Erro na Instalação do Aplicativo".
void MostraAjuda(const QString &codigo);

}   // namespace zq
