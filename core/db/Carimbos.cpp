#include "core/db/Carimbos.h"

#include "core/db/Conversoes.h"
#include "platform/DaoLeitura.h"

namespace zq {

QDateTime DataHoraCampos(const QDate &data, const QTime &hora) { return dao::stampOf(data, hora); }

QDateTime CarimboLido(const QVariant &valor)
{
    const QDateTime dh = DataHoraLida(valor);
    if (dh.isValid() || valor.isNull() || (valor.typeId() != QMetaType::QDateTime && valor.toString().trimmed().isEmpty()))
        return dh;
    return DataHoraCampos(QDate(1900, 1, 1), QTime(0, 0));
}

}   // namespace zq
