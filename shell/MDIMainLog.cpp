#include "shell/MDIMainLog.h"

#include <algorithm>

#include "ui_MDIMainLog.h"

#include "shell/ArquivoConexao.h"
#include "core/forms/Erros.h"
#include "core/forms/Foco.h"
#include "core/forms/Janela.h"
#include "core/forms/JanelasModais.h"
#include "core/forms/Mensagens.h"
#include "core/db/Sessao.h"
#include "shell/CargaSessao.h"
#include "shell/Senha.h"
#include "shell/frmAltSen.h"
#include "shell/frmConfiguracao.h"


#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace zq {

int IndiceArquivoPorTecla(const QStringList &arquivos, int codigo)
{
    if (arquivos.isEmpty())
        return -1;
    const int ultimo = codigo <= 'Z' ? 'Z' : 'z';
    for (int c = codigo; c <= ultimo; ++c) {
        const QChar procurado = QChar(c).toUpper();
        for (int i = 0; i < arquivos.size(); ++i)
            if (!arquivos[i].isEmpty() && arquivos[i][0].toUpper() == procurado)
                return i;
    }
    return int(arquivos.size()) - 1;
}

MDIMainLog::MDIMainLog(const QString &pasta, bool comLinhaComando, QWidget *parent)
    : QMainWindow(parent), Formulario(this), ui(std::make_unique<Ui::MDIMainLog>()), m_pasta(pasta),
      m_comLinhaComando(comLinhaComando)
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    ui->flConexao->definePadrao(QStringLiteral("*.INI"));
    ui->flConexao->installEventFilter(this);
    ui->cboEmpresa->installEventFilter(this);
    ui->cboEmpresa->setInsertPolicy(QComboBox::InsertAlphabetically);

    campo(ui->flConexao).aoEntrar([this] {
        if (ui->flConexao->isEnabled())
            atualizaLista();
    });
    campo(ui->txtNome).aoEnter([this] {
        PintaTexto(ui->lblNome, CorChaveAceita);
        ui->txtSenha->setFocus(Qt::OtherFocusReason);
    });
    campo(ui->txtSenha).aoEnter([this] { enterSenha(); }).aoSair([this] { dica(QString()); });
    campo(ui->cboEmpresa).aoEnter([this] { validaLogin(); });

    connect(ui->flConexao, &QListWidget::itemDoubleClicked, this, [this] { protege([this] { abreArquivo(); }); });
    conecta(ui->cmdAlterarSenha, [this] { alteraSenha(); });
    conecta(ui->mnuConfigurar, [this] { configura(); });
    connect(ui->mnuSair, &QAction::triggered, this, [this] { fecha(); });
}

MDIMainLog::~MDIMainLog() = default;

bool MDIMainLog::event(QEvent *e)
{
    // Centred when shown as well: a screen without a window manager never activates it. And
    // recorded as the active window as it shows: the only connection file is opened right after
    // (carrega), before the window system activates the login, and the error box of a refused
    // open names the login as its program as every later box does.
    if (e->type() == QEvent::Show || e->type() == QEvent::WindowActivate) {
        setWindowTitle(tituloAplicacao() + QStringLiteral(" - Versão ") + TextoVersao());
        centraliza();
        ativacao();
    }
    return QMainWindow::event(e);
}

void MDIMainLog::centraliza()
{
    if (const QScreen *tela = screen() ? screen() : QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        r.moveCenter(tela->availableGeometry().center());
        move(r.topLeft());
    }
}

bool MDIMainLog::atualizaLista()
{
    try {
        if (ui->flConexao->pasta().isEmpty())
            ui->flConexao->definePasta(m_pasta);
        else
            ui->flConexao->atualiza();
    } catch (const ErroExecucao &) {
        ui->flConexao->clear();   // a folder that cannot be read offers no file
    }
    if (ui->flConexao->count() == 0) {
        Critico(TextoSemConexoes, {});
        termina(1);
        return false;
    }
    return true;
}

bool MDIMainLog::carrega()
{
    if (!atualizaLista())
        return false;
    if (ui->flConexao->count() == 1 && !m_unicoAberto) {
        m_unicoAberto = true;
        ui->flConexao->setCurrentRow(0);
        ui->flConexao->item(0)->setSelected(true);
        abreArquivo();
    }
    return !m_encerrado;
}

void MDIMainLog::abreArquivo()
{
    Sessao &s = sessao();
    const QString nome = ui->flConexao->arquivo();
    if (nome.isEmpty())
        return;
    Ampulheta ampulheta;
    bool lido = true;
    if (!m_comLinhaComando) {
        s.ArquivoConexao = nome;
        try {
            lido = LeArquivoConexao(QDir(m_pasta).filePath(nome));
        } catch (const ErroExecucao &e) {
            MostraErro(e);
            ui->flConexao->setFocus(Qt::OtherFocusReason);
            return;
        }
        dica(QStringLiteral("Conectando ao Servidor de Banco de Dados ") + s.ServidorDados + QStringLiteral(". Aguarde..."));
    } else {
        dica(QStringLiteral("Carregando programa. Aguarde..."));
    }

    if (s.StringConexao.isEmpty()) {
        if (lido)
            Informa(TextoArquivoInvalido);
        ui->flConexao->setFocus(Qt::OtherFocusReason);
        return;
    }

    if (s.StringConexao.trimmed() == ConexaoNaoConfigurada) {
        ui->flConexao->setEnabled(false);
        PintaTexto(ui->lblConexao, CorChaveAceita);
        ui->mnuConfigurar->setEnabled(true);
        dica(QString());
        return;
    }

    try {
        std::unique_ptr<dao::Database> banco = dao::Database::open(s.StringConexao);
        if (s.BancoDados)
            s.BancoDados->close();
        s.BancoDados = std::move(banco);
    } catch (const ErroExecucao &e) {
        // The list stays open: another file may be picked, or "&Sair".
        dica(QString());
        MostraErro(e);
        ui->flConexao->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_conectado = true;
    ui->flConexao->setEnabled(false);
    PintaTexto(ui->lblConexao, CorChaveAceita);
    for (QWidget *w : {static_cast<QWidget *>(ui->txtNome), static_cast<QWidget *>(ui->txtSenha),
                       static_cast<QWidget *>(ui->cmdAlterarSenha), static_cast<QWidget *>(ui->cboEmpresa)})
        w->setEnabled(true);
    if (!s.EmpresaLogada.isEmpty()) {
        ui->cboEmpresa->clear();
        ui->cboEmpresa->addItem(s.EmpresaLogada);
    }
    dica(QString());
    ui->txtNome->setFocus(Qt::OtherFocusReason);
}

bool MDIMainLog::eventFilter(QObject *o, QEvent *e)
{
    if (o == ui->flConexao && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        int codigo = 0;
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
            codigo = 13;
        else if (!k->text().isEmpty())
            codigo = k->text()[0].unicode();
        if (codigo == 0 || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;   // arrows and the like move in the list
        teclaLista(codigo);
        return true;
    }
    if (o == ui->cboEmpresa) {
        if (e->type() == QEvent::MouseButtonDblClick) {
            validaLogin();
            return true;
        }
        if (e->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(e);
            if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab || k->key() == Qt::Key_Return
                || k->key() == Qt::Key_Enter)
                return false;
            // Any other key shows the entry after the selected one: the company comes from the list.
            if (ui->cboEmpresa->currentIndex() + 1 < ui->cboEmpresa->count())
                ui->cboEmpresa->setCurrentIndex(ui->cboEmpresa->currentIndex() + 1);
            return true;
        }
    }
    return QMainWindow::eventFilter(o, e);
}

void MDIMainLog::teclaLista(int codigo)
{
    if (codigo <= 64 || codigo > 122) {
        abreArquivo();
        return;
    }
    const int i = IndiceArquivoPorTecla(ui->flConexao->arquivos(), codigo);
    if (i >= 0) {
        ui->flConexao->setCurrentRow(i);
        ui->flConexao->item(i)->setSelected(true);
    }
}

CamposLogin MDIMainLog::campos() const
{
    return {ui->txtNome->text(), ui->txtSenha->text(), ui->cboEmpresa->currentText()};
}

void MDIMainLog::aplica(const CamposLogin &c)
{
    ui->txtNome->setText(c.nome);
    ui->txtSenha->setText(c.senha);
    if (c.empresa.isEmpty())
        ui->cboEmpresa->clear();
}

void MDIMainLog::mostraNovamente()
{
    ui->txtSenha->clear();
    show();
    raise();
    activateWindow();
    ui->txtSenha->setFocus(Qt::OtherFocusReason);
}

void MDIMainLog::enterSenha()
{
    PintaTexto(ui->lblSenha, CorChaveAceita);
    CamposLogin c = campos();
    QStringList empresas;
    const FimPasso fim = m_identificacao.LeEmpresas(c, empresas);
    ui->txtSenha->setText(c.senha);
    switch (fim) {
    case FimPasso::Recusa:
        // The padded password stays in the box, selected: what is typed next replaces it.
        recusa(ui->txtSenha);
        return;
    case FimPasso::SemConexao:
        ui->flConexao->setFocus(Qt::OtherFocusReason);
        return;
    case FimPasso::Encerrar:
        termina(1);
        return;
    case FimPasso::Falha:
        aplica(c);
        ui->txtNome->setFocus(Qt::OtherFocusReason);
        return;
    case FimPasso::Sucesso:
        break;
    }
    setWindowTitle(tituloAplicacao() + QLatin1Char(' ') + TextoVersao());
    // The company chosen before (a login again after "&Volta") stays chosen while it is offered.
    const QString anterior = ui->cboEmpresa->currentText();
    ui->cboEmpresa->clear();
    empresas.sort();
    ui->cboEmpresa->addItems(empresas);
    ui->cboEmpresa->setCurrentIndex(std::max(0, ui->cboEmpresa->findText(anterior)));
    ui->cboEmpresa->setFocus(Qt::OtherFocusReason);
}

void MDIMainLog::validaLogin()
{
    PintaTexto(ui->lblEmpresa, CorChaveAceita);
    CamposLogin c = campos();
    QString nomeEmpresa;
    const FimPasso fim = m_identificacao.ValidaLogin(c, &nomeEmpresa);
    if (fim == FimPasso::Encerrar) {
        termina(1);
        return;
    }
    aplica(c);
    if (fim != FimPasso::Sucesso) {
        ui->txtNome->setFocus(Qt::OtherFocusReason);
        return;
    }
    const int i = ui->cboEmpresa->findText(c.empresa);
    if (i >= 0)
        ui->cboEmpresa->setCurrentIndex(i);
    ui->lblNomeEmpresa->setText(nomeEmpresa);
    emit identificado();
}

void MDIMainLog::alteraSenha()
{
    Ampulheta ampulheta;
    ui->cmdAlterarSenha->setEnabled(false);
    // The window takes no input while the change is open; the change stays usable.
    centralWidget()->setEnabled(false);
    menuBar()->setEnabled(false);
    auto *troca = new frmAltSen(this, ui->txtNome->text(), NormalizaSenha(ui->txtSenha->text()),
                                [this] { return m_identificacao.registraFalha() == FimPasso::Encerrar; });
    m_trocaSenha = troca;
    connect(troca, &frmAltSen::fechada, this, [this](const QString &novaSenha, bool encerrar) {
        centralWidget()->setEnabled(true);
        menuBar()->setEnabled(true);
        ui->cmdAlterarSenha->setEnabled(true);
        ui->txtSenha->setText(novaSenha);
        if (encerrar)
            termina(1);
    });
    troca->show();
}

void MDIMainLog::configura()
{
    frmConfiguracao editor(m_pasta, this);
    editor.exec();
}

void MDIMainLog::termina(int codigo)
{
    if (m_encerrado)
        return;
    m_encerrado = true;
    if (m_trocaSenha)
        m_trocaSenha->close();
    if (m_conectado && sessao().BancoDados)
        sessao().BancoDados->close();
    {
        const FechamentoForcado fim(this);   // the run ends: also behind a modal window
        close();
    }
    emit encerrado(codigo);
}

void MDIMainLog::fecha()
{
    if (ModalAcima(this))
        return;   // a handler goes on behind its open modal window
    termina(0);
}

void MDIMainLog::closeEvent(QCloseEvent *e)
{
    // Closing the window in any state ends the run.
    QMainWindow::closeEvent(e);
    if (!m_encerrado)
        termina(0);
}

}   // namespace zq
