#include "shell/RegistroConexao.h"

#include "core/db/Comando.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "platform/Estacao.h"

#include "zq_version.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace zq {

namespace {

const QString Loopback = QStringLiteral("127.0.0.1");

// The station's row: the user and the application.
Condicoes chaveRegistro()
{
    Condicoes c;
    c.onde(QStringLiteral("CodigoMatricula"), Texto(sessao().MatriculaUsuario, 15))
        .onde(QStringLiteral("Aplicacao"), Texto(QStringLiteral(ZQ_APPLICATION_CODE), 15));
    return c;
}

}   // namespace

QString FormataIP(quint32 enderecoEmMemoria)
{
    unsigned char b[4];
    std::memcpy(b, &enderecoEmMemoria, 4);
    return QStringLiteral("%1.%2.%3.%4").arg(b[0]).arg(b[1]).arg(b[2]).arg(b[3]);
}

QString ObtemIPEstacao()
{
    QList<quint32> enderecos = EnderecosIPv4Estacao();
    // In numeric order of the address, so the lowest one other than the loopback is taken.
    std::sort(enderecos.begin(), enderecos.end(),
              [](quint32 a, quint32 b) { return qFromBigEndian(a) < qFromBigEndian(b); });
    for (const quint32 e : enderecos) {
        const QString texto = FormataIP(e);
        if (texto != Loopback)
            return texto;
    }
    return {};
}

void RegistraConexao(const QString &enderecoIP)
{
    dao::Database &db = sessao().banco();
    QDateTime agora = DataHoraServidor();
    agora.setTime(QTime(agora.time().hour(), agora.time().minute(), 0));
    const QString atualiza = Comando::alteracao(QStringLiteral("InfoConex"))
                                 .valor(QStringLiteral("Conexao"), Texto(enderecoIP, 15))
                                 .valor(QStringLiteral("DataAtual"), DataHora(agora))
                                 .onde(chaveRegistro())
                                 .sql();

    const dao::Recordset rs =
        db.openRecordset(Comando::selecao(QStringLiteral("CodigoMatricula"), QStringLiteral("InfoConex")).onde(chaveRegistro()).sql());
    if (!rs.isEmpty()) {
        db.execute(atualiza);
        return;
    }
    const QString insere = Comando::insercao(QStringLiteral("InfoConex"))
                               .valor(QStringLiteral("CodigoMatricula"), Texto(sessao().MatriculaUsuario, 15))
                               .valor(QStringLiteral("Aplicacao"), Texto(QStringLiteral(ZQ_APPLICATION_CODE), 15))
                               .valor(QStringLiteral("Conexao"), Texto(enderecoIP, 15))
                               .valor(QStringLiteral("DataAtual"), DataHora(agora))
                               .sql();
    try {
        db.execute(insere);
    } catch (const dao::DaoError &e) {
        // Another station of the same user wrote the row between the read and the insert.
        if (!e.isDuplicateKey())
            throw;
        db.execute(atualiza);
    }
}

void RemoveConexao() { sessao().banco().execute(Comando::exclusao(QStringLiteral("InfoConex")).onde(chaveRegistro()).sql()); }

}   // namespace zq
