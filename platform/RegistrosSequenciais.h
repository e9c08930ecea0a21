#pragma once
// Comma-separated sequential input of the order files: the bytes read in code page 1252 (never
// as UTF-8), split into records at every comma and every line end (CRLF or LF). Double quotes
// are ordinary characters.
//
// An empty line, a second line end after the last record or nothing after a comma is an empty
// record, which the reader keeps for the caller to reject; the line end of the last record
// itself is no extra line. A file without bytes has no record.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zq {

QStringList RegistrosSequenciais(const QByteArray &bytes);

}   // namespace zq
