#pragma once
// The Windows ANSI code page of the program's text files (connection files and the like).
// Qt built without ICU has no codec for it, so the table lives here.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace zq {

// Bytes of the code page to text. Every byte has a character: the five bytes the code page
// leaves undefined read as the control characters of the same number, as Windows reads them.
QString deCp1252(QByteArrayView bytes);

// Text to bytes of the code page. A character the code page cannot hold makes the result
// empty and *ok false; *ok is true otherwise.
QByteArray paraCp1252(const QString &texto, bool *ok = nullptr);

// Text to bytes of the code page, as Windows writes a text file: a character the code page cannot
// hold is one "?", also one beyond U+FFFF (a surrogate pair) and a lone half of a pair.
QByteArray paraCp1252Substituindo(const QString &texto);

// True when every character of the text has a byte in the code page.
bool cabeEmCp1252(const QString &texto);

}   // namespace zq
