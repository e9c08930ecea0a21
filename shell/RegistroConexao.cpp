#include "shell/RegistroConexao.h"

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

QString chaveRegistro()
{
    return QStringLiteral(" WHERE CodigoMatricula = ") + TextoSQL(sessao().MatriculaUsuario, 15)
           + QStringLiteral(" AND Aplicacao = ") + TextoSQL(QStringLiteral(ZQ_APPLICATION_CODE), 15);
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
    const QString momento = DataHoraSQL(agora);
    const QString endereco = TextoSQL(enderecoIP, 15);

    const QString atualiza = QStringLiteral("UPDATE InfoConex SET Conexao = ") + endereco
                             + QStringLiteral(", DataAtual = ") + momento + chaveRegistro();

    const dao::Recordset rs = db.openRecordset(QStringLiteral("SELECT CodigoMatricula FROM InfoConex") + chaveRegistro());
    if (!rs.isEmpty()) {
        db.execute(atualiza);
        return;
    }
    const QString insere = QStringLiteral("INSERT INTO InfoConex (CodigoMatricula, Aplicacao, Conexao, DataAtual) VALUES (")
                           + TextoSQL(sessao().MatriculaUsuario, 15) + QStringLiteral(", ")
                           + TextoSQL(QStringLiteral(ZQ_APPLICATION_CODE), 15) + QStringLiteral(", ") + endereco
                           + QStringLiteral(", ") + momento + QStringLiteral(")");
    try {
        db.execute(insere);
    } catch (const dao::DaoError &e) {
        // Another station of the same user wrote the row between the read and the insert.
        if (!e.isDuplicateKey())
            throw;
        db.execute(atualiza);
    }
}

void RemoveConexao() { sessao().banco().execute(QStringLiteral("DELETE FROM InfoConex") + chaveRegistro()); }

}   // namespace zq
