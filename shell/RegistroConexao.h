#pragma once
// The connection register: one InfoConex row per user and application, with the station's IPv4
// address and the time of the main window's last activation. The main window writes it at every
// activation and deletes it when the program ends or hands back to the calling module.

#include <QString>
#include <QtGlobal>

namespace zq {

inline const QString ContextoIPEstacao = QStringLiteral("Erro obtendo o IP da estação");

// The four bytes of an address, in memory order, as decimal numbers joined by "."
// (the bytes C0 A8 00 0A give 192.168.0.10).
QString FormataIP(quint32 enderecoEmMemoria);

// The station's lowest IPv4 address other than "127.0.0.1"; empty when it has none.
QString ObtemIPEstacao();

// Writes the row of MatriculaUsuario and this application: the address blank-padded to 15 and
// the server's clock to the minute. Throws dao::DaoError.
void RegistraConexao(const QString &enderecoIP);

// Deletes the row of MatriculaUsuario and this application. Throws dao::DaoError.
void RemoveConexao();

}   // namespace zq
