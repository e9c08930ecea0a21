#include "platform/Processos.h"

#include <QProcess>

namespace zq {

namespace {

class ProcessosQt : public Processos
{
public:
    bool inicia(const QString &programa, const QStringList &argumentos, const QString &pasta) override
    {
        QProcess p;
        p.setProgram(programa);
        p.setArguments(argumentos);
        if (!pasta.isEmpty())
            p.setWorkingDirectory(pasta);
        p.setStandardInputFile(QProcess::nullDevice());
        return p.startDetached();
    }
};

Processos *instalado = nullptr;

}   // namespace

Processos &processos()
{
    static ProcessosQt qt;
    return instalado ? *instalado : qt;
}

void defineProcessos(Processos *p) { instalado = p; }

bool AbreDocumento(const QString &caminho) { return processos().inicia(AbridorDocumentos, {caminho}); }

}   // namespace zq
