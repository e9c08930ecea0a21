#include "shell/Inicio.h"

#include "core/db/Conversoes.h"
#include "core/forms/AtivacaoJanelas.h"

#include "shell/ArquivoConexao.h"
#include "core/forms/Guarda.h"
#include "core/forms/Encerramento.h"
#include "core/forms/Erros.h"
#include "core/forms/Mensagens.h"
#include "core/db/Sessao.h"
#include "platform/Aplicacao.h"
#include "platform/Termino.h"
#include "shell/CargaSessao.h"
#include "shell/MDIMainLog.h"
#include "shell/mdiMain.h"
#include "shell/frmSplash.h"

#include "zq_version.h"

#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QMainWindow>
#include <QThread>

#include <cstdio>
#include <unistd.h>

namespace zq {

namespace {

const QString NomeTrava = QStringLiteral("zqlog.lock");

void cedeAoSistema() { QCoreApplication::processEvents(); }

// Leaves the event loop when one runs. Asked outside one, Qt would make every later local loop
// (a modal dialog's) return at once.
void saiDoLaco(int codigo)
{
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(codigo);
}

}   // namespace

LinhaComando LeLinhaComando(const QString &linha)
{
    LinhaComando l;
    l.arquivo = linha.left(20);
    l.empresa = linha.mid(20, 2);
    l.modulo = linha.mid(22, 8);
    l.usuario = (linha.mid(30, 15) + QString(15, QLatin1Char(' '))).left(15);
    return l;
}

QString NomeArquivoConexao(const QString &colunas)
{
    const QString nome = SemBrancosFinais(colunas);
    if (nome.trimmed().isEmpty() || nome.contains(QLatin1Char('/')) || nome.contains(QLatin1Char('\\'))
        || nome.contains(QLatin1String("..")))
        return {};
    for (const QChar c : nome)
        if (c.unicode() < 0x20)
            return {};
    return nome;
}

Programa::Programa() = default;

Programa::~Programa()
{
    if (m_cursorOcupado)
        QApplication::restoreOverrideCursor();
    delete m_janela;
    delete m_login;
    if (m_trava) {
        // This object was the run: its end and its context go with it.
        defineFimPrograma({});
        sessao().limpa();
    }
}

bool Programa::travaCopiaUnica(const QString &pasta)
{
    const QString folder = pasta.isEmpty() ? pastaExecucaoUsuario() : pasta;
    auto trava = std::make_unique<QLockFile>(QDir(folder).filePath(NomeTrava));
    // Never stale by age; a lock whose process is gone (a crashed run) is taken over.
    trava->setStaleLockTime(0);
    if (!trava->tryLock(0))
        return false;
    m_trava = std::move(trava);
    defineFimPrograma([this]() { fimPorErro(); });
    return true;
}

FimInicio Programa::termina(int codigo)
{
    m_encerrado = true;
    m_codigo = codigo;
    if (m_cursorOcupado) {
        QApplication::restoreOverrideCursor();
        m_cursorOcupado = false;
    }
    return FimInicio::Encerrado;
}

void Programa::fimPorErro()
{
    termina(1);
    if (auto *principal = qobject_cast<mdiMain *>(m_janela.data()))
        principal->fechaPorErro();
    else if (m_janela)
        m_janela->close();
    if (m_login)
        m_login->hide();
    saiDoLaco(1);
}

FimInicio Programa::Main(const ParametrosInicio &p)
{
    Sessao &s = sessao();
    const QString linha = p.argumentos.join(QLatin1Char(' '));

    if (!linha.trimmed().isEmpty()) {
        // Started by another module.
        const LinhaComando l = LeLinhaComando(linha);
        s.MatriculaUsuario = l.usuario;
        s.EmpresaLogada = l.empresa;
        s.ArquivoConexao = l.arquivo;
        s.ModuloChamador = l.modulo;

        // The file must be a plain name of the program's folder.
        const QString nome = NomeArquivoConexao(l.arquivo);
        const QString caminho = nome.isEmpty() ? QString() : localizaArquivo(p.pastaPrograma, nome);
        if (caminho.isEmpty()) {
            Informa(TextoVerifiqueParametros);
            return termina(1);
        }
        try {
            LeArquivoConexao(caminho);   // a file without lines: "Arquivo inválido", then the login
        } catch (const ErroExecucao &) {
            Informa(TextoVerifiqueParametros);
            return termina(1);
        }
        QApplication::setOverrideCursor(Qt::BusyCursor);
        m_cursorOcupado = true;
    }

    if (!travaCopiaUnica(p.pastaTrava)) {
        mensagens().mostra({TipoCaixa::Exclamacao, tituloAplicacao() + TextoSegundaCopia, {}});
        return termina(1);
    }
    cedeAoSistema();

    if (s.StringConexao.isEmpty())
        return inicioSozinho(p.pastaPrograma, !linha.trimmed().isEmpty());

    try {
        s.BancoDados = dao::Database::open(s.StringConexao);
    } catch (const ErroExecucao &e) {
        MostraErro(e);
        return termina(1);
    }
    cedeAoSistema();

    if (!CarregaSessao())
        return termina(1);
    RegistraVersao(QStringLiteral(ZQ_APPLICATION_CODE));
    try {
        LiberaBloqueios();
        AtualizaEstatisticasPrograma(sessao().banco());
    } catch (const std::exception &e) {
        if (TrataErro(e) == Reacao::Fatal)
            return termina(1);
    }
    cedeAoSistema();

    mostraJanelaPrincipal();
    if (m_cursorOcupado) {
        QApplication::restoreOverrideCursor();
        m_cursorOcupado = false;
    }
    return FimInicio::JanelaPrincipal;
}

mdiMain *Programa::mostraJanelaPrincipal()
{
    auto *janela = qobject_cast<mdiMain *>(m_janela.data());
    if (!janela) {
        janela = new mdiMain;
        janela->setAttribute(Qt::WA_DeleteOnClose);
        m_janela = janela;
        janela->show();
    } else {
        janela->mostraAposLogin();
    }
    return janela;
}

FimInicio Programa::inicioSozinho(const QString &pasta, bool comLinhaComando)
{
    frmSplash splash;
    splash.mostra();
    cedeAoSistema();

    auto *login = new MDIMainLog(pasta, comLinhaComando);
    m_login = login;
    // The login's load closes the splash and gives the normal pointer back.
    splash.close();
    if (m_cursorOcupado) {
        QApplication::restoreOverrideCursor();
        m_cursorOcupado = false;
    }
    QObject::connect(login, &MDIMainLog::identificado, login, [this] { mostraPrincipal(); });
    QObject::connect(login, &MDIMainLog::encerrado, login, [this](int codigo) {
        termina(codigo);
        saiDoLaco(codigo);
    });
    login->show();
    if (!login->carrega() || m_encerrado)
        return termina(m_codigo);
    return FimInicio::Identificacao;
}

void Programa::mostraPrincipal()
{
    const bool nova = !m_janela;
    mdiMain *janela = mostraJanelaPrincipal();
    if (nova) {
        // "&Volta" after this login: the login shows itself again, as the user left it but for
        // the password.
        QObject::connect(janela, &mdiMain::mostraLogin, janela, [this] {
            if (m_login)
                m_login->mostraNovamente();
        });
    }
    if (m_login)
        m_login->hide();
}

void Programa::instalaPedidoDeTermino()
{
    aoPedidoDeTermino([this]() {
        // A second request while the first gives back (a reconnection's wait) adds nothing.
        if (!m_atendendoPedido)
            atendePedidoDeTermino();
    });
}

void Programa::atendePedidoDeTermino()
{
    m_atendendoPedido = true;
    if (auto *principal = qobject_cast<mdiMain *>(m_janela.data()))
        principal->devolveAoTermino();
    else
        LiberaRecursos();   // the login's or the start's connection: an open transaction at most
    // The ordinary end returns 0 (the main window or the login closed) unless the run already
    // ended with a code of its own (an error's end, a refused start).
    const int codigo = m_encerrado ? m_codigo : 0;
    if (m_trava)
        m_trava->unlock();
    std::fflush(nullptr);
    ::_exit(codigo);
}

int executa(int argc, char **argv)
{
    AplicacaoGuardada app(argc, argv);
    AtivaJanelasSozinho();   // the keyboard focus also on a screen without a window manager
    QStringList argumentos;
    for (int i = 1; i < argc; ++i)
        argumentos << QString::fromLocal8Bit(argv[i]);
    Programa programa;
    programa.instalaPedidoDeTermino();
    if (programa.Main({argumentos, pastaPrograma(), pastaExecucaoUsuario()}) == FimInicio::Encerrado)
        return programa.codigoSaida();
    const int r = app.exec();
    return programa.encerrado() ? programa.codigoSaida() : r;
}

}   // namespace zq
