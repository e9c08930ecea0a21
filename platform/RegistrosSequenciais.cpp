#include "platform/RegistrosSequenciais.h"

#include "platform/Cp1252.h"

namespace zq {

QStringList RegistrosSequenciais(const QByteArray &bytes)
{
    QStringList registros;
    if (bytes.isEmpty())
        return registros;
    QByteArrayView corpo(bytes);
    // The last record's own line end.
    if (corpo.endsWith("\r\n"))
        corpo.chop(2);
    else if (corpo.endsWith('\n'))
        corpo.chop(1);
    registros.reserve(corpo.size() / 64 + 1);
    qsizetype inicio = 0;
    for (qsizetype i = 0; i <= corpo.size(); ++i) {
        const bool fim = i == corpo.size();
        const char c = fim ? '\0' : corpo[i];
        if (!fim && c != ',' && c != '\n')
            continue;
        qsizetype ate = i;
        if (!fim && c == '\n' && ate > inicio && corpo[ate - 1] == '\r')
            --ate;
        registros << deCp1252(corpo.sliced(inicio, ate - inicio));
        inicio = i + 1;
    }
    return registros;
}

}   // namespace zq
