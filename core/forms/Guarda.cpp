#include "core/forms/Guarda.h"

#include "core/forms/Encerramento.h"
#include "core/forms/Janela.h"
#include "platform/Dao.h"

#include <QAbstractButton>
#include <QAction>
#include <stdexcept>

namespace zq {

std::optional<Reacao> Protege(const std::function<void()> &f, const TratamentoErro &t)
{
    const TratamentoErro copia = t;   // the handler may destroy the window that holds 't'
    try {
        f();
        return std::nullopt;
    } catch (const std::exception &e) {
        return TrataErro(e, copia);
    } catch (...) {
        return TrataErro(std::runtime_error("Unknown exception"), copia);
    }
}

void conecta(QAbstractButton *botao, const QObject *contexto, std::function<void()> f, const TratamentoErro &t)
{
    QObject::connect(botao, &QAbstractButton::clicked, contexto, [f = std::move(f), t] { Protege(f, t); });
}

void conecta(QAction *entrada, const QObject *contexto, std::function<void()> f, const TratamentoErro &t)
{
    QObject::connect(entrada, &QAction::triggered, contexto, [f = std::move(f), t] { Protege(f, t); });
}

void TrataErroEscapado(const std::exception &erro)
{
    static bool encerrando = false;
    try {
        MostraErro(erro);
        if (encerrando)
            return;
        encerrando = true;
        EncerraPorErro();
        encerrando = false;
    } catch (...) {
        encerrando = false;   // the report itself failed: nothing more can be done here
    }
}

AplicacaoGuardada::AplicacaoGuardada(int &argc, char **argv) : QApplication(argc, argv)
{
    // Every date-time the driver hands over is made a local time, and without TZ the C library
    // looks at /etc/localtime again for each one (a file system call per value of a grid of many
    // thousand rows). Naming that same file once spares the look; a TZ of the user's stays.
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
    // The hourglass while the database layer opens a lost connection again.
    dao::Database::setReconnectObserver(AmpulhetaReconexao);
}

bool AplicacaoGuardada::notify(QObject *receptor, QEvent *evento)
{
    try {
        return QApplication::notify(receptor, evento);
    } catch (const std::exception &e) {
        TrataErroEscapado(e);
    } catch (...) {
        TrataErroEscapado(std::runtime_error("Unknown exception"));
    }
    return false;
}

}   // namespace zq
