#include "core/forms/Guarda.h"

#include "core/forms/Encerramento.h"
#include "core/forms/Janela.h"
#include "platform/Aplicacao.h"
#include "platform/Dao.h"
#include "platform/Localidade.h"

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

namespace {

// The time zone and the locale Qt reads for the dead keys set before the application object is
// built (and starts its threads).
int &antesDaAplicacao(int &argc)
{
    DefineFusoHorario();
    DefineAmbienteUtf8();
    return argc;
}

}   // namespace

AplicacaoGuardada::AplicacaoGuardada(int &argc, char **argv) : QApplication(antesDaAplicacao(argc), argv)
{
    // The application object took the desktop's locale for the C library: its numbers go back to
    // the form every database driver reads and writes, its character set to UTF-8.
    FixaLocalidadeBiblioteca();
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
