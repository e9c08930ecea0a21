#include "masterdata/HistoricoLog.h"

namespace zq {

QString DataLog(const QString &t)
{
    if (t.trimmed().isEmpty())
        return {};
    return t.mid(6, 2) + QLatin1Char('/') + t.mid(4, 2) + QLatin1Char('/') + t.left(4);
}

QString HoraLog(const QString &t)
{
    if (t.trimmed().isEmpty())
        return {};
    return t.left(2) + QLatin1Char(':') + t.mid(2, 2) + QLatin1Char(':') + t.mid(4, 2);
}

QDateTime DataHoraLida(const QVariant &valor)
{
    if (valor.isNull())
        return {};
    if (valor.typeId() == QMetaType::QDateTime)
        return valor.toDateTime();
    const QString texto = valor.toString().trimmed();
    QDateTime dh = QDateTime::fromString(texto.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dh.isValid())
        dh = QDateTime::fromString(texto.left(19), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    if (!dh.isValid())
        dh = QDateTime(QDate::fromString(texto.left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    return dh;
}

}   // namespace zq
