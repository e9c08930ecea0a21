#include "picking/frmMovZQImp.h"

#include "core/db/Conversoes.h"
#include "core/db/Sessao.h"
#include "core/db/SqlLiterais.h"
#include "core/dialogs/frmBuscaCDT.h"
#include "core/dialogs/frmGridAll.h"
#include "core/forms/Erros.h"
#include "core/forms/Menu.h"
#include "core/forms/Mensagens.h"
#include "core/lookups/Consultas.h"
#include "picking/ImportacaoOrdens.h"
#include "picking/RelatorioOcorrencias.h"
#include "platform/Impressora.h"
#include "stock/CamposDepositante.h"
#include "stock/Depositantes.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace zq {

namespace {

const QString PerguntaTodos =
    QStringLiteral("Deseja importar todos os arquivos no subdirectorio selecionado?.\n\r");

}   // namespace

frmMovZQImp::frmMovZQImp(QWidget *parent) : JanelaFilha(parent)
{
    ui.setupUi(this);
    {
        // A run's failed database call (a full disk) is a message and the window goes on.
        TratamentoErro t = tratamento();
        t.segueFalhaDeChamada = true;
        defineTratamento(t);
    }
    {
        Ampulheta ampulheta;
        defineLegenda(QStringLiteral("Importação de Ordens de Expedição"), EmpresaNaLegenda::Nome15);
    }
    ui.File1->definePadrao(QStringLiteral("*.TXT"));

    RegistraCamposDepositante(*this, {ui.txtUnidade, ui.lblUnidade, ui.txtTipoEmpresa, ui.txtCódigoEmpresa, ui.lblCódigoEmpresa,
                                      ui.lblNomeEmpresa},
                              nullptr);
    // Here a unit of blanks takes the default unit on entering too; an accepted depositor moves
    // on to the drive list.
    campo(ui.txtUnidade).aoEntrar([this] {
        if (ui.txtUnidade->text().trimmed().isEmpty())
            ui.txtUnidade->setText(ObtemUnidadePadrao());
    });
    campo(ui.txtCódigoEmpresa).proximo({ui.Drive1});

    // The lists start on the current folder.
    const QString inicio = QDir::currentPath();
    ui.Drive1->defineVolume(inicio);
    try {
        ui.Dir1->definePasta(inicio);
        ui.File1->definePasta(ui.Dir1->pasta());
    } catch (const ErroExecucao &e) {
        MostraErro(e, ContextoDispositivo + inicio);
    }
    connect(ui.Drive1, &ListaVolumes::volumeMudou, this, [this](const QString &raiz) { protege([&] { mudaVolume(raiz); }); });
    connect(ui.Dir1, &ListaPastas::pastaMudou, this, [this](const QString &caminho) { protege([&] { mudaPasta(caminho); }); });
    // Enter on the folder already open moves on to its files as for any other folder.
    connect(ui.Dir1, &ListaPastas::pastaReaberta, this, [this](const QString &caminho) { protege([&] { mudaPasta(caminho); }); });
    connect(ui.Dir1, &ListaPastas::pastaInacessivel, this, [this](const QString &caminho, const ErroExecucao &e) {
        MostraErro(e, ContextoDispositivo + caminho);
        ui.Dir1->setFocus(Qt::OtherFocusReason);
    });
    connect(ui.File1, &ListaArquivos::arquivoEscolhido, this, [this] { escolheArquivo(); });

    conecta(ui.cmdProcessar, [this] { processa(); });
    conecta(ui.cmdLimpar, [this] { limpa(); });
    connect(ui.cmdFim, &QPushButton::clicked, this, [this] { fecha(); });

    ui.txtUnidade->setFocus(Qt::OtherFocusReason);
}

frmMovZQImp::~frmMovZQImp() = default;

// --- lists --------------------------------------------------------------------------------------

void frmMovZQImp::mudaVolume(const QString &raiz)
{
    try {
        ui.Dir1->definePasta(raiz);
    } catch (const ErroExecucao &e) {
        MostraErro(e, ContextoDispositivo + raiz);
        ui.Drive1->setFocus(Qt::OtherFocusReason);
        return;
    }
    ui.Dir1->setEnabled(true);
    ui.Dir1->setFocus(Qt::OtherFocusReason);
}

void frmMovZQImp::mudaPasta(const QString &caminho)
{
    try {
        ui.File1->definePasta(caminho);
    } catch (const ErroExecucao &e) {
        ui.File1->clear();
        MostraErro(e, ContextoDispositivo + caminho);
        ui.Dir1->setFocus(Qt::OtherFocusReason);
        return;
    }
    ui.File1->setEnabled(true);
    ui.File1->setFocus(Qt::OtherFocusReason);
}

void frmMovZQImp::escolheArquivo()
{
    const QString nome = ui.File1->arquivo();
    if (nome.isEmpty())
        return;
    m_arquivo = ui.File1->pasta() + QLatin1Char('/') + nome;
    ui.cmdProcessar->setEnabled(true);
}

void frmMovZQImp::atualizaArquivos()
{
    try {
        ui.File1->atualiza();
    } catch (const ErroExecucao &e) {
        ui.File1->clear();
        MostraErro(e, ContextoDispositivo + ui.File1->pasta());
    }
}

// --- occurrence list ----------------------------------------------------------------------------

void frmMovZQImp::IncluiOcorrencia(const QString &texto)
{
    QListWidget &l = *ui.lstOcorrências;
    if (l.count() >= MaximoOcorrencias)
        l.clear();
    l.addItem(texto + QLatin1Char('.'));
    l.scrollToBottom();
    l.repaint();
}

// --- buttons ------------------------------------------------------------------------------------

bool frmMovZQImp::ConsisteCampos()
{
    try {
        if (!consisteCampos({ui.txtUnidade, ui.txtTipoEmpresa, ui.txtCódigoEmpresa}))
            return false;
        if (!ExisteCaminho(ui.Dir1->pasta()))
            return falha(QStringLiteral("Diretório inválido. Verifique e corrija"), ui.Dir1);
        if (Pergunta(PerguntaTodos)) {
            m_arquivo.clear();   // every file of the folder
            return true;
        }
        return !m_arquivo.isEmpty();
    } catch (const std::exception &e) {
        MostraErro(e);
        return false;
    }
}

void frmMovZQImp::processa()
{
    ui.cmdLimpar->setEnabled(false);
    ui.cmdFim->setEnabled(false);
    const auto desiste = [this] {
        ui.cmdLimpar->setEnabled(true);
        ui.cmdFim->setEnabled(true);
    };
    if (!ConsisteCampos())
        return desiste();

    // The report goes straight to the printer: a station with nothing to print on is told before
    // anything is read or renamed.
    std::unique_ptr<RelatorioOcorrencias> relatorio;
    if (ui.ChkImpNFS->isChecked()) {
        try {
            impressora().conferePodeImprimir();
        } catch (const ErroExecucao &e) {
            MostraErro(e);
            return desiste();
        }
        const EntradaMenu *entrada = EntradaMenuPorNome(QStringLiteral("mnuMovZQImp"));
        relatorio = std::make_unique<RelatorioOcorrencias>(CabecalhoOcorrencias{
            entrada ? entrada->legenda : QString(), ui.txtUnidade->text(), ui.txtCódigoEmpresa->text(), ui.lblNomeEmpresa->text()});
        relatorio->prepara();
    }

    m_emExecucao = true;
    habilitaTela(false);
    {
        Ampulheta ampulheta;
        repaint();
        executa(relatorio.get());
    }
    if (relatorio) {
        try {
            relatorio->imprime(QString(), TipoOcorrencia::Fim);
        } catch (const std::exception &e) {
            // Every file was committed and renamed already; the job is lost.
            TratamentoErro t;
            t.impressao = true;
            if (TrataErro(e, t) == Reacao::Fatal) {
                m_emExecucao = false;
                return;
            }
        }
    }
    atualizaArquivos();
    mostraProgresso(QString());
    habilitaTela(true);
    m_emExecucao = false;
    m_arquivo.clear();
}

// The import of the chosen file, or of every order file of the folder, for the login's station.
void frmMovZQImp::executa(RelatorioOcorrencias *relatorio)
{
    ImportacaoOrdens importacao(PostoEstoque::daSessao(), ui.txtUnidade->text(), ui.txtCódigoEmpresa->text());
    importacao.saida = [this, relatorio](const Ocorrencia &o) {
        IncluiOcorrencia(o.texto);
        if (relatorio && o.tipo != TipoOcorrencia::Fim)
            relatorio->imprime(o.relatorio, o.tipo);
    };
    int arquivoAtual = 0;
    importacao.progresso = [this, &arquivoAtual](const ProgressoImportacao &p) {
        // A new file: the one before it has its new extension and leaves the file list.
        if (p.arquivo != arquivoAtual) {
            if (arquivoAtual != 0)
                atualizaArquivos();
            arquivoAtual = p.arquivo;
        }
        mostraProgresso(QStringLiteral("Arquivo %1 de %2: %3\nRegistros lidos: %4")
                            .arg(p.arquivo)
                            .arg(p.arquivos)
                            .arg(p.caminho)
                            .arg(p.registros));
    };
    if (m_arquivo.isEmpty()) {
        importacao.executa(ui.File1->pasta());
    } else {
        const QFileInfo escolhido(m_arquivo);
        importacao.executa(escolhido.path(), escolhido.fileName());
    }
}

void frmMovZQImp::mostraProgresso(const QString &texto)
{
    ui.lblProgresso->setText(texto);
    // The window stays painted during a run; its controls are disabled, so nothing typed or
    // clicked meanwhile acts.
    QCoreApplication::processEvents();
}

// During a run every field, list, check box and button is disabled.
void frmMovZQImp::habilitaTela(bool sim)
{
    for (QWidget *w : std::initializer_list<QWidget *>{ui.txtUnidade, ui.txtCódigoEmpresa, ui.Drive1, ui.Dir1, ui.File1, ui.ChkImpNFS,
                                                       ui.lstOcorrências, ui.cmdProcessar, ui.cmdLimpar, ui.cmdFim})
        w->setEnabled(sim);
}

void frmMovZQImp::limpa()
{
    ui.lstOcorrências->clear();
    ui.txtUnidade->clear();
    ui.lblNomeEmpresa->clear();
    ui.txtTipoEmpresa->setText(QStringLiteral("D"));
    ui.txtCódigoEmpresa->setText(QStringLiteral("00000"));
    restauraRotulos();
    ui.txtUnidade->setFocus(Qt::OtherFocusReason);
}

void frmMovZQImp::closeEvent(QCloseEvent *e)
{
    // A run ends before its window closes.
    if (m_emExecucao) {
        e->ignore();
        return;
    }
    JanelaFilha::closeEvent(e);
}

}   // namespace zq
