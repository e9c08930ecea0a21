#pragma once
// A program-starter double: records every start and answers with a scripted result.

#include "platform/Processos.h"

#include <QList>

namespace zq::test {

class ScriptedStarter : public Processos
{
public:
    struct Inicio {
        QString programa;
        QStringList argumentos;
        QString pasta;
    };

    ScriptedStarter() { defineProcessos(this); }
    ~ScriptedStarter() override { defineProcessos(nullptr); }

    bool inicia(const QString &programa, const QStringList &argumentos, const QString &pasta) override
    {
        started.append({programa, argumentos, pasta});
        return succeeds;
    }

    QList<Inicio> started;
    bool succeeds = true;
};

}   // namespace zq::test
