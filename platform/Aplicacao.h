#pragma once
// Where the program lives and what it finds there: its folder (the executable's, or the one
// named by ZQLOG_HOME), files in it looked up without regard to case as Windows does, and the
// per-user folder of run-time files.

#include <QString>
#include <QStringList>

namespace zq {

// The program's folder: $ZQLOG_HOME when set and not empty, else the executable's folder.
// Always absolute.
QString pastaPrograma();

// The path of the file 'nome' in 'pasta', matched without regard to case; empty when the
// folder holds no such entry. 'nome' is a plain name (no folder part).
QString localizaArquivo(const QString &pasta, const QString &nome);

// The "*.INI" files of the folder (extension in any case), sorted by name without regard to case.
QStringList arquivosConexao(const QString &pasta);

// A folder of run-time files that only this user can reach (created when missing).
QString pastaExecucaoUsuario();

// Names the system's zone file in TZ when TZ is not set (a TZ of the user's stays). Every
// date-time the driver hands over is made a local time, and without TZ the C library looks at
// /etc/localtime again for each one (a file system call per value of a grid of many thousand
// rows). Changing the environment is safe only while no other thread runs: called first thing,
// before the application object (which starts threads of its own) exists.
void DefineFusoHorario();

}   // namespace zq
