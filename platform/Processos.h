#pragma once
// Starting other programs: help documents, the calculator, batch files, the calling module.
// A program is started detached with its arguments as a list, never through a shell, so a path
// with blanks or shell characters reaches the program as one argument. Tests install a double.

#include <QString>
#include <QStringList>

namespace zq {

class Processos
{
public:
    virtual ~Processos() = default;
    // Starts 'programa' with 'argumentos' in 'pasta' (empty: the current folder) and does not
    // wait for it. False when it could not be started.
    virtual bool inicia(const QString &programa, const QStringList &argumentos, const QString &pasta = {}) = 0;
};

// The starter in use: QProcess unless a test installed another.
Processos &processos();
// Installs another starter (tests); nullptr restores the real one. Not owned.
void defineProcessos(Processos *p);

// The desktop's opener, which opens a document with the program the desktop associates with it.
inline const QString AbridorDocumentos = QStringLiteral("xdg-open");

// Opens a document with the desktop's opener. False when the opener could not be started.
bool AbreDocumento(const QString &caminho);

}   // namespace zq
