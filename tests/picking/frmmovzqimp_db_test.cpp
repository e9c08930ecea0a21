// The order import window on the demo database, driven by typing, Enter, F2 and clicks; the
// order files are written into a folder of the test's own.
//   Demo: unit 01; depositors 00001, 00002 and the inactive 00003; clients C 00001-00003;
//         carriers T 00001-00002.

#include "ImpressaoTexto.h"
#include "JanelaImportacaoTeste.h"
#include "ChamadorTeste.h"

#include "core/db/Decimal.h"
#include "core/dialogs/frmBuscaCDT.h"
#include "core/dialogs/frmGridAll.h"
#include "core/forms/Menu.h"
#include "core/grid/Grade.h"
#include "core/lookups/Consultas.h"
#include "shell/mdiMain.h"

#include <QAction>
#include <QMdiSubWindow>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace zq;
using zq::test::ArquivoOrdens;
using zq::test::ContaLinhasOrdens;
using zq::test::ContaOrdens;

namespace {

// The question box shown before every run. Tests compare it whole with the first box's text, so
// its punctuation and the trailing line-ending characters must match exactly.
const QString Pergunta = QStringLiteral("Deseja importar todos os arquivos no subdirectorio selecionado?.\n\r");

// Adds nothing: the window, its ui(), the message recorder msgs, the print recorder gravador, the
// folder pasta and the helpers informa, abrePasta, escolhe, processa, boa and status all come from
// the base fixture and the included test headers.
class ImportWindow : public test::JanelaImportacaoTeste
{
};

// A back-end with nowhere to print: a station without a printer.
class SemImpressora : public GravadorImpressao
{
public:
    // Reports that the station cannot print. A run with the print box ticked then stops with error
    // 482 before any file is read, as the test below checks.
    bool podeImprimir() const override { return false; }
};

TEST_F(ImportWindow, OpensOnTheUnitWithItsCaptionDefaultsAndHints)
{
    // Only the caption's prefix up to the demo company name is fixed; whatever follows the last
    // dash is not checked.
    EXPECT_TRUE(janela->windowTitle().startsWith(QStringLiteral("Importação de Ordens de Expedição - DEMO (ARMAZENS GERAIS) - ")))
        << janela->windowTitle().toStdString();
    EXPECT_EQ(foco(), ui().txtUnidade);
    EXPECT_EQ(ui().txtTipoEmpresa->text(), QStringLiteral("D"));
    EXPECT_FALSE(ui().txtTipoEmpresa->isVisible());
    EXPECT_EQ(ui().txtCódigoEmpresa->text(), QStringLiteral("00000"));
    EXPECT_FALSE(ui().ChkImpNFS->isChecked());
    EXPECT_EQ(ui().File1->padrao(), QStringLiteral("*.TXT"));
    EXPECT_EQ(ui().lblComentário->text(), QStringLiteral("Informe o Código da Unidade da Empresa. F2- Consulta Unidades."));
    EXPECT_EQ(ui().cmdProcessar->text(), QStringLiteral("&Processar Arquivo Texto"));
    EXPECT_EQ(ui().cmdProcessar->statusTip(), QStringLiteral("Importa lançamentos do arquivo texto de previsão de vendas"));
    EXPECT_EQ(ui().cmdLimpar->statusTip(), QStringLiteral("Limpa as ocorrências de processamento."));
    EXPECT_EQ(ui().cmdFim->statusTip(), QStringLiteral("Termina o programa"));
    // Tab order: unit, depositor, volume, folder, file, the three buttons.
    const QList<QWidget *> ordem{ui().txtUnidade, ui().txtCódigoEmpresa, ui().Drive1, ui().Dir1,
                                 ui().File1,      ui().cmdProcessar,      ui().cmdLimpar, ui().cmdFim};
    // For each pair, walks the focus chain from the earlier widget and skips hidden widgets and
    // those without Tab focus, such as the hidden txtTipoEmpresa. The first visible Tab-taking
    // widget reached must be the next one listed, so any other such widget between two listed ones
    // fails the check.
    for (int i = 1; i < ordem.size(); ++i) {
        QWidget *w = ordem[i - 1]->nextInFocusChain();
        while (w != ordem[i] && (!w->isVisible() || !(w->focusPolicy() & Qt::TabFocus)))
            w = w->nextInFocusChain();
        EXPECT_EQ(w, ordem[i]) << i;
    }
}

TEST_F(ImportWindow, FieldChecks)
{
    // One Enter into a field: the text typed, the warning expected (or none), where the focus
    // lands and what the field then holds. The steps share one window and run in order, so the
    // depositor steps rely on unit 01 having been accepted first.
    struct Passo {
        const char *nome;
        QLineEdit *campo;
        QString texto;
        QString mensagem;   // empty: no box
        QWidget *foco;
        QString escrito;    // what the field holds afterwards
    };
    // Worked results: "77" comes back padded with spaces to eight characters ("77      "); "9"
    // comes back zero-padded to five digits ("00009"); "1a" is left as typed. The inactive
    // depositor still shows a warning but, unlike the unknown one, lets the focus move on to
    // Drive1.
    const QList<Passo> passos{
        {"blank unit", ui().txtUnidade, QString(), QStringLiteral("Unidade inválida. Não pode estar em branco"), ui().txtUnidade, QString()},
        {"unknown unit", ui().txtUnidade, QStringLiteral("77"), QStringLiteral("Unidade não cadastrada. Verifique e corrija"), ui().txtUnidade,
         QStringLiteral("77      ")},
        {"unit", ui().txtUnidade, QStringLiteral("01"), QString(), ui().txtCódigoEmpresa, QStringLiteral("01      ")},
        {"non-numeric depositor", ui().txtCódigoEmpresa, QStringLiteral("1a"),
         QStringLiteral("Código de Empresa inválido. Deve ser > 0 e < 99999"), ui().txtCódigoEmpresa, QStringLiteral("1a")},
        {"unknown depositor", ui().txtCódigoEmpresa, QStringLiteral("9"), QStringLiteral("Empresa não cadastrada. Verifique e corrija"),
         ui().txtCódigoEmpresa, QStringLiteral("00009")},
        {"inactive depositor", ui().txtCódigoEmpresa, QStringLiteral("3"), QStringLiteral("Atenção, Empresa Inativa."), ui().Drive1,
         QStringLiteral("00003")},
        {"depositor", ui().txtCódigoEmpresa, QStringLiteral("1"), QString(), ui().Drive1, QStringLiteral("00001")},
    };
    for (const Passo &p : passos) {
        SCOPED_TRACE(p.nome);
        // Cleared per step so each step counts only the boxes its own Enter raised.
        msgs.clear();
        confirma(p.campo, p.texto);
        if (p.mensagem.isEmpty()) {
            EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();
        } else {
            ASSERT_EQ(msgs.shown.size(), 1);
            EXPECT_EQ(msgs.shown[0].texto, p.mensagem);
            EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::Aviso);
        }
        EXPECT_EQ(foco(), p.foco);
        EXPECT_EQ(p.campo->text(), p.escrito);
    }
    // The name label holds the last accepted depositor, 00001, and is not cleared by the refusals
    // before it.
    EXPECT_EQ(ui().lblNomeEmpresa->text(), QStringLiteral("DISTRIBUIDORA PAULISTA DE ALIMENTOS LTDA"));
    // The key labels turned red; a change of the unit takes both back.
    const auto vermelho = [](QLabel *l) { return l->palette().color(QPalette::WindowText) == QColor(Qt::red); };
    EXPECT_TRUE(vermelho(ui().lblUnidade));
    EXPECT_TRUE(vermelho(ui().lblCódigoEmpresa));
    // Typing alone, with no Enter, is enough to take both labels back from red.
    test::digita(ui().txtUnidade, QStringLiteral("02"));
    EXPECT_FALSE(vermelho(ui().lblUnidade));
    EXPECT_FALSE(vermelho(ui().lblCódigoEmpresa));
}

TEST_F(ImportWindow, TheUnitGetsTheDefaultUnitWhenItEntersBlank)
{
    const QString padrao = ObtemUnidadePadrao();
    // The focus is moved away and the unit emptied first, so that focusing the unit again is a
    // real focus-in on a blank field, which is what fills in the default.
    ui().cmdFim->setFocus();
    ui().txtUnidade->clear();
    test::foca(ui().txtUnidade);
    EXPECT_EQ(ui().txtUnidade->text(), padrao);
}

TEST_F(ImportWindow, F2OpensTheUnitListAndThePartnerPicker)
{
    test::foca(ui().txtUnidade);
    test::PressionaF2<frmGridAll>(*area, ui().txtUnidade, [this](frmGridAll &l) {
        // Waits until the list has finished filling, or until a box appeared, so that a failed
        // query is reported rather than the grid being read while still empty.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !l.preenchimentoPendente() || !msgs.shown.isEmpty(); }));
        EXPECT_EQ(l.windowTitle(), QStringLiteral("Selecione uma Unidade"));
        const Grade &g = *l.ui.grdconsulta;
        ASSERT_GE(g.rows(), 2);
        // Row 0 is the grid's header; row 1 is the first unit listed, and a double-click on it
        // both chooses it and closes the list.
        EXPECT_EQ(g.textMatrix(1, 0).trimmed(), QStringLiteral("01"));
        QPoint p;
        QWidget *w = l.ui.grdconsulta->localCelula(1, 0, &p);
        QTest::mouseDClick(w, Qt::LeftButton, {}, p);
    });
    // The unit's check ran once: the focus is on the depositor code, which no Enter reached.
    EXPECT_EQ(ui().txtUnidade->text(), QStringLiteral("01      "));
    EXPECT_EQ(foco(), ui().txtCódigoEmpresa);
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(QLatin1Char('|')).toStdString();

    test::PressionaF2<frmBuscaCDT>(*area, ui().txtCódigoEmpresa, [](frmBuscaCDT &b) {
        EXPECT_TRUE(b.ui.CheckTipo_1->isChecked());
        QTest::mouseClick(b.ui.cmdConsultar, Qt::LeftButton);
        // Looks for depositor 00002 in column 1 after the query and double-clicks it; the return
        // skips the failure added when no row matches.
        for (int l = 1; l < b.grade().rows(); ++l)
            if (b.grade().textMatrix(l, 1) == QLatin1String("00002")) {
                QPoint p;
                QWidget *w = b.grade().localCelula(l, 1, &p);
                QTest::mouseDClick(w, Qt::LeftButton, {}, p);
                return;
            }
        ADD_FAILURE() << "depositor 00002 not listed";
    });
    EXPECT_EQ(ui().txtCódigoEmpresa->text(), QStringLiteral("00002"));
    EXPECT_EQ(ui().lblNomeEmpresa->text(), QStringLiteral("COMERCIAL MINEIRA DE ELETRODOMÉSTICOS S.A."));
    EXPECT_EQ(foco(), ui().Drive1);
}

TEST_F(ImportWindow, AFolderThatCannotBeReadIsReportedAndTheFocusStaysOnTheFolderList)
{
    // The folder is created, listed, then deleted, so Dir1 still shows an entry for a folder that
    // no longer exists when it is double-clicked.
    const QString sumida = caminho(QStringLiteral("sumida"));
    QDir().mkpath(sumida);
    abrePasta(pasta.path());
    QDir(sumida).removeRecursively();
    msgs.clear();
    QListWidgetItem *item = nullptr;
    for (int i = 0; i < ui().Dir1->count(); ++i)
        if (ui().Dir1->item(i)->text().trimmed() == QStringLiteral("sumida"))
            item = ui().Dir1->item(i);
    ASSERT_NE(item, nullptr);
    emit ui().Dir1->itemDoubleClicked(item);
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::ErroPadrao);
    EXPECT_TRUE(msgs.shown[0].texto.contains(QStringLiteral("Dispositivo não esta pronto: ") + sumida)) << msgs.shown[0].texto.toStdString();
    // The refused folder change leaves Dir1 on the parent folder it was showing.
    EXPECT_EQ(ui().Dir1->pasta(), QDir(pasta.path()).absolutePath());
    EXPECT_EQ(foco(), ui().Dir1);
    EXPECT_EQ(fins, 0);
}

TEST_F(ImportWindow, ADoubleClickedFileIsChosenAndEnablesTheRun)
{
    // Each temporary QFile creates an empty file and is closed at the end of its statement. The
    // list shows only nf1.txt, so the *.TXT pattern matches regardless of case and the .doc file
    // is left out.
    QFile(caminho(QStringLiteral("nf1.txt"))).open(QIODevice::WriteOnly);
    QFile(caminho(QStringLiteral("outro.doc"))).open(QIODevice::WriteOnly);
    abrePasta(pasta.path());
    EXPECT_EQ(ui().File1->arquivos(), QStringList{QStringLiteral("nf1.txt")});
    // The run button stays disabled until a file is double-clicked.
    EXPECT_FALSE(ui().cmdProcessar->isEnabled());
    escolhe(QStringLiteral("nf1.txt"));
    EXPECT_EQ(janela->arquivoEscolhido(), QDir(pasta.path()).absolutePath() + QStringLiteral("/nf1.txt"));
    EXPECT_TRUE(ui().cmdProcessar->isEnabled());
}

TEST_F(ImportWindow, ABoxTickedOnAStationWithoutAPrinterRefusesTheRunBeforeReadingAnything)
{
    impressora().defineDestino(std::make_shared<SemImpressora>());
    QFile f(caminho(QStringLiteral("NF1.TXT")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A single line is enough here: the run must be refused before the file is read at all, so its
    // content is never checked.
    f.write("P3\r\n");
    f.close();
    informa();
    abrePasta(pasta.path());
    escolhe(QStringLiteral("NF1.TXT"));
    ui().ChkImpNFS->setChecked(true);
    msgs.clear();
    // Answered Yes, so the refusal comes after the question and before the folder's files are
    // read. NF1.TXT keeps its name and no occurrence is written.
    processa(Resposta::Sim);
    ASSERT_EQ(msgs.shown.size(), 2);
    EXPECT_EQ(msgs.shown[0].texto, Pergunta);
    EXPECT_EQ(msgs.shown[1].tipo, TipoCaixa::ErroPadrao);
    EXPECT_TRUE(msgs.shown[1].texto.contains(QStringLiteral("482"))) << msgs.shown[1].texto.toStdString();
    EXPECT_TRUE(existe(QStringLiteral("NF1.TXT")));
    EXPECT_TRUE(ocorrencias().isEmpty());
    EXPECT_TRUE(ui().cmdLimpar->isEnabled());
    EXPECT_TRUE(ui().cmdFim->isEnabled());
    EXPECT_EQ(fins, 0);
}

TEST_F(ImportWindow, AReportThatCannotBeDeliveredEndsTheProgramAfterTheFilesWereImported)
{
    // A printer that takes the job's pages but fails when the document is handed over.
    class FalhaEntrega : public GravadorImpressao
    {
    public:
        // The pages reach the recorder, but handing over the finished document throws error 482.
        void entrega(const DocumentoImpressao &) override
        {
            throw ErroExecucao(482, QStringLiteral("Erro de impressora"), QStringLiteral("Impressora"));
        }
    };
    impressora().defineDestino(std::make_shared<FalhaEntrega>());
    boa(QStringLiteral("NF1.TXT"), {QStringLiteral("0000096001")});
    informa();
    abrePasta(pasta.path());
    escolhe(QStringLiteral("NF1.TXT"));
    ui().ChkImpNFS->setChecked(true);
    msgs.clear();
    processa(Resposta::Nao);
    // The import itself is already done when the report fails: the file is renamed .OKK and the
    // order is stored with status " ". The failed delivery then ends the program, so fins is 1
    // here while the other runs expect 0.
    EXPECT_TRUE(existe(QStringLiteral("NF1.OKK")));
    EXPECT_EQ(status(QStringLiteral("0000096001")), QString(QLatin1Char(' ')));
    ASSERT_EQ(msgs.shown.size(), 2);
    EXPECT_EQ(msgs.shown[1].tipo, TipoCaixa::ErroPadrao);
    EXPECT_EQ(fins, 1);
}

TEST_F(ImportWindow, TheOccurrenceListEmptiesItselfWhenFull)
{
    // Fills the list to exactly MaximoOcorrencias entries. The next entry empties it and then adds
    // itself with a full stop appended, so the list holds one line; the entry after that makes
    // two.
    for (int i = 0; i < frmMovZQImp::MaximoOcorrencias; ++i)
        ui().lstOcorrências->addItem(QStringLiteral("linha"));
    janela->IncluiOcorrencia(QStringLiteral("Opções processadas"));
    EXPECT_EQ(ocorrencias(), QStringList{QStringLiteral("Opções processadas.")});
    janela->IncluiOcorrencia(QStringLiteral("Outra"));
    EXPECT_EQ(ocorrencias().size(), 2);
}

TEST_F(ImportWindow, ClearResetsTheFieldsAndRefillsTheDefaultUnit)
{
    // A depositor other than the default and one occurrence, so the reset of each of them is
    // visible.
    informa(QStringLiteral("00002"));
    janela->IncluiOcorrencia(QStringLiteral("Algo"));
    QTest::mouseClick(ui().cmdLimpar, Qt::LeftButton);
    EXPECT_TRUE(ocorrencias().isEmpty());
    EXPECT_EQ(ui().txtTipoEmpresa->text(), QStringLiteral("D"));
    EXPECT_EQ(ui().txtCódigoEmpresa->text(), QStringLiteral("00000"));
    EXPECT_TRUE(ui().lblNomeEmpresa->text().isEmpty());
    EXPECT_EQ(foco(), ui().txtUnidade);
    EXPECT_EQ(ui().txtUnidade->text(), ObtemUnidadePadrao());
}


// --- runs on the engine ---------------------------------------------------------------------------

TEST_F(ImportWindow, TheQuestionDecidesBetweenTheChosenFileAndEveryFileOfTheFolder)
{
    // Whether A.TXT is double-clicked before the run, the answer to the question, and whether
    // A.TXT and B.TXT are expected to be imported. Yes always reads the whole folder; No reads
    // only the chosen file, and nothing when none is chosen.
    struct Caso {
        const char *nome;
        bool escolhido;
        Resposta resposta;
        bool aLido, bLido;
    };
    const Caso casos[] = {
        {"chosen, Yes", true, Resposta::Sim, true, true},
        {"chosen, No", true, Resposta::Nao, true, false},
        {"none, Yes", false, Resposta::Sim, true, true},
        {"none, No", false, Resposta::Nao, false, false},
    };
    informa();
    const QString vazia = caminho(QStringLiteral("vazia"));
    QDir().mkpath(vazia);
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        ++n;
        const QString sub = caminho(QStringLiteral("caso%1").arg(n));
        QDir().mkpath(sub);
        // Invoice numbers unique per case: for n = 1, arg(11, 4, zero-filled) gives "0011", so A
        // gets "0000090011" and B gets "0000090012"; for n = 4 they are "0000090041" and
        // "0000090042". Fresh numbers and a fresh subfolder keep one case's imports from meeting
        // the next one's.
        const QString notaA = QStringLiteral("000009%1").arg(n * 10 + 1, 4, 10, QLatin1Char('0'));
        const QString notaB = QStringLiteral("000009%1").arg(n * 10 + 2, 4, 10, QLatin1Char('0'));
        boa(QStringLiteral("A.TXT"), {notaA}, 1, sub);
        boa(QStringLiteral("B.TXT"), {notaB}, 1, sub);
        abrePasta(sub);
        escolhe(QStringLiteral("A.TXT"));
        if (!c.escolhido) {
            // A run over an empty folder leaves no file chosen and the button enabled.
            abrePasta(vazia);
            processa(Resposta::Sim);
            ASSERT_TRUE(janela->arquivoEscolhido().isEmpty());
            abrePasta(sub);
        }
        ui().lstOcorrências->clear();
        msgs.clear();
        processa(c.resposta);
        ASSERT_GE(msgs.shown.size(), 1);
        EXPECT_EQ(msgs.shown[0].texto, Pergunta);
        EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::Pergunta);
        // A file that was read is renamed from .TXT to .OKK, and its invoice then has a status
        // row; a file that was not read keeps its name and its invoice has none.
        EXPECT_EQ(QFile::exists(sub + QStringLiteral("/A.OKK")), c.aLido);
        EXPECT_EQ(QFile::exists(sub + QStringLiteral("/B.OKK")), c.bLido);
        EXPECT_EQ(QFile::exists(sub + QStringLiteral("/A.TXT")), !c.aLido);
        EXPECT_EQ(QFile::exists(sub + QStringLiteral("/B.TXT")), !c.bLido);
        EXPECT_EQ(status(notaA).has_value(), c.aLido);
        EXPECT_EQ(status(notaB).has_value(), c.bLido);
        if (c.aLido)
            EXPECT_EQ(ocorrencias().value(ocorrencias().size() - 1), QStringLiteral("Opções processadas."));
        else
            EXPECT_TRUE(ocorrencias().isEmpty());
        EXPECT_TRUE(ui().cmdLimpar->isEnabled());
        EXPECT_TRUE(ui().cmdFim->isEnabled());
        // Every run, whatever was read, ends with no file chosen.
        EXPECT_TRUE(janela->arquivoEscolhido().isEmpty());
    }
    EXPECT_EQ(fins, 0);
}

TEST_F(ImportWindow, AnEmptyFolderAnsweredYesReportsItsHeaderAndZeroTotals)
{
    boa(QStringLiteral("A.TXT"), {QStringLiteral("0000091001")});
    const QString vazia = caminho(QStringLiteral("vazia"));
    QDir().mkpath(vazia);
    informa();
    // A.TXT is chosen in the root folder, but the run happens after switching to the empty folder,
    // so answering Yes reads nothing and A.TXT keeps its name.
    abrePasta(pasta.path());
    escolhe(QStringLiteral("A.TXT"));
    abrePasta(vazia);
    ui().ChkImpNFS->setChecked(true);
    processa(Resposta::Sim);
    EXPECT_EQ(ocorrencias(), QStringList{QStringLiteral("Opções processadas.")});
    EXPECT_TRUE(existe(QStringLiteral("A.TXT")));
    ASSERT_EQ(gravador->documentos.size(), 1);
    const QStringList p = gravador->paginas().value(0);
    // Even an empty run prints the validation report: twelve lines holding the header, the unit
    // and depositor line, and the three totals at zero.
    ASSERT_EQ(p.size(), 12);
    EXPECT_TRUE(p[2].startsWith(QStringLiteral("VALIDAÇÃO DE IMPORTAÇÃO DE ORDENS DE EXPEDIÇÃO")));
    EXPECT_EQ(p[3], QStringLiteral("UNIDADE: 01         DEPOSITANTE: 00001 DISTRIBUIDORA PAULISTA DE ALIMENTOS LTDA"));
    EXPECT_EQ(p[7], QStringLiteral("    Total Arquivos Certos    :0"));
    EXPECT_EQ(p[9], QStringLiteral("    Total Arquivos Rejeitados:0"));
    EXPECT_EQ(p[10], QStringLiteral("    Total Arquivos Lidos     :0"));
}

TEST_F(ImportWindow, AChosenGoodFileAndAChosenEmptyFile)
{
    // The third argument is the number of lines per invoice. The counts below bear this out: 6
    // invoices of 90 lines give 540, and 3 of 2 give 6.
    boa(QStringLiteral("nf1.txt"), {QStringLiteral("0000092001")}, 2);
    QFile(caminho(QStringLiteral("vazio.txt"))).open(QIODevice::WriteOnly);
    informa();
    abrePasta(pasta.path());
    ui().ChkImpNFS->setChecked(true);

    escolhe(QStringLiteral("nf1.txt"));
    processa(Resposta::Nao);
    const QString raiz = QDir(pasta.path()).absolutePath().toUpper();
    // Compared word for word, including the upper-cased absolute path and the text that follows
    // the file name with no space before it.
    EXPECT_EQ(ocorrencias(), (QStringList{QStringLiteral("Arquivo ") + raiz + QStringLiteral("/NF1.TXTProcessado ."),
                                          QStringLiteral("Opções processadas.")}));
    EXPECT_TRUE(existe(QStringLiteral("NF1.OKK")));
    EXPECT_EQ(status(QStringLiteral("0000092001")), QString(QLatin1Char(' ')));
    // NF1.TXT, now NF1.OKK, has dropped out of the *.TXT list, so only the empty file is left to
    // choose.
    EXPECT_EQ(ui().File1->arquivos(), QStringList{QStringLiteral("vazio.txt")});

    ui().lstOcorrências->clear();
    escolhe(QStringLiteral("vazio.txt"));
    processa(Resposta::Nao);
    // An empty file is refused as an invalid format and renamed with the .ERR extension; the
    // refusal is written as an occurrence.
    EXPECT_EQ(ocorrencias(), (QStringList{QStringLiteral("Erro no arquivo: ") + raiz
                                              + QStringLiteral("/VAZIO.TXT Formato Invalido - Renomeado para .ERR."),
                                          QStringLiteral("Opções processadas.")}));
    EXPECT_TRUE(existe(QStringLiteral("VAZIO.ERR")));
    // Each run prints a report, one per run with the print box ticked.
    ASSERT_EQ(gravador->documentos.size(), 2);
    const QStringList p = gravador->paginas().value(0);
    EXPECT_TRUE(p.contains(QStringLiteral("    Total Arquivos Rejeitados:1")));
    EXPECT_TRUE(p.contains(QStringLiteral("    Total Arquivos Certos    :0")));
    EXPECT_EQ(fins, 0);
}

TEST_F(ImportWindow, ALargeFileShowsItsProgressAndIgnoresClicksWhileItRuns)
{
    QStringList notas;
    for (int i = 1; i <= 6; ++i)
        notas << QStringLiteral("00000930%1").arg(i, 2, 10, QLatin1Char('0'));
    boa(QStringLiteral("GRANDE.TXT"), notas, 90);
    informa();
    abrePasta(pasta.path());
    escolhe(QStringLiteral("GRANDE.TXT"));

    QStringList progresso;
    bool desabilitada = true;
    bool clicou = false;
    QTimer espiao;
    // A zero-interval timer fires each time the run lets the event loop turn. It records each new
    // progress text, ANDs together the disabled state of every control, and clicks "&Fim" once
    // while the run is going.
    espiao.setInterval(0);
    QObject::connect(&espiao, &QTimer::timeout, [&] {
        if (!janela->emExecucao())
            return;
        const QString t = ui().lblProgresso->text();
        if (!t.isEmpty() && (progresso.isEmpty() || progresso.last() != t))
            progresso << t;
        for (QWidget *w : std::initializer_list<QWidget *>{ui().txtUnidade, ui().txtCódigoEmpresa, ui().Drive1, ui().Dir1, ui().File1,
                                                           ui().ChkImpNFS, ui().lstOcorrências, ui().cmdProcessar, ui().cmdLimpar,
                                                           ui().cmdFim})
            desabilitada = desabilitada && !w->isEnabled();
        if (!clicou) {
            clicou = true;
            QTest::mouseClick(ui().cmdFim, Qt::LeftButton);
        }
    });
    espiao.start();
    processa(Resposta::Nao);
    espiao.stop();
    QCoreApplication::processEvents();

    EXPECT_TRUE(clicou);
    // Stays true only if every control was disabled at every tick that happened during the run.
    EXPECT_TRUE(desabilitada);
    EXPECT_GE(progresso.size(), 2) << progresso.join(QLatin1Char('|')).toStdString();
    // "1 de 1": answered No, so only the chosen file is in the run.
    EXPECT_TRUE(progresso.value(0).startsWith(QStringLiteral("Arquivo 1 de 1: "))) << progresso.value(0).toStdString();
    EXPECT_TRUE(existe(QStringLiteral("GRANDE.OKK")));
    EXPECT_EQ(ContaLinhasOrdens(banco()), 540);
    // The click on "&Fim" during the run did nothing, also now that the run has ended.
    ASSERT_NE(janela->moldura(), nullptr);
    EXPECT_TRUE(janela->isVisible());
    EXPECT_TRUE(ui().cmdFim->isEnabled());
    EXPECT_TRUE(ui().lblProgresso->text().isEmpty());
}

TEST_F(ImportWindow, TheFileListFollowsEachFileOfARun)
{
    boa(QStringLiteral("A.TXT"), {QStringLiteral("0000097001")});
    boa(QStringLiteral("B.TXT"), {QStringLiteral("0000097002")});
    boa(QStringLiteral("C.TXT"), {QStringLiteral("0000097003")});
    informa();
    abrePasta(pasta.path());
    escolhe(QStringLiteral("A.TXT"));
    // What the file list shows whenever the window repaints during the run.
    QList<QStringList> vistos;
    QTimer espiao;
    espiao.setInterval(0);
    QObject::connect(&espiao, &QTimer::timeout, [&] {
        if (janela->emExecucao() && (vistos.isEmpty() || vistos.last() != ui().File1->arquivos()))
            vistos << ui().File1->arquivos();
    });
    espiao.start();
    processa(Resposta::Sim);
    espiao.stop();
    EXPECT_EQ(vistos, (QList<QStringList>{{QStringLiteral("A.TXT"), QStringLiteral("B.TXT"), QStringLiteral("C.TXT")},
                                          {QStringLiteral("B.TXT"), QStringLiteral("C.TXT")},
                                          {QStringLiteral("C.TXT")},
                                          {}}));
}

// On the demo data, as a user does it: a good three-invoice file and a file whose last line has
// a negative quantity, every file of the folder.
TEST_F(ImportWindow, AGoodFileIsImportedAndAFileWithANegativeQuantityIsRejectedWhole)
{
    // Counted before the run so that only the orders this run adds are checked: BOA.TXT's three
    // invoices add three orders, and RUIM.TXT adds none.
    const auto ordensAntes = ContaOrdens(banco());   // the demo's own orders
    boa(QStringLiteral("BOA.TXT"), {QStringLiteral("0000094001"), QStringLiteral("0000094002"), QStringLiteral("0000094003")}, 2);
    ArquivoOrdens ruim;
    for (const QString &n : {QStringLiteral("0000095001"), QStringLiteral("0000095002")}) {
        ruim.p1({.nota = n, .cliente = QStringLiteral("00002"), .tipoCliente = QStringLiteral("C"), .emissao = QStringLiteral("20241203"),
                 .transportadora = QStringLiteral("00002")});
        ruim.p2({.nota = n, .linha = QStringLiteral("01"), .item = QStringLiteral("AD-FEIJAO1KG"), .quantidade = ArquivoOrdens::milesimos(10000)});
    }
    // The quantity is written as raw text rather than through milesimos, giving the second
    // invoice's last line a negative value. That one line gets the whole file refused, including
    // the invoice 0000095001, whose own line is valid.
    ruim.p2({.nota = QStringLiteral("0000095002"), .linha = QStringLiteral("02"), .item = QStringLiteral("AD-ARROZ5KG"),
             .quantidade = QStringLiteral("-0000005000")});
    ruim.grava(caminho(QStringLiteral("RUIM.TXT")));

    confirma(ui().txtUnidade, QStringLiteral("01"));
    confirma(ui().txtCódigoEmpresa, QStringLiteral("1"));
    ASSERT_EQ(foco(), ui().Drive1);
    abrePasta(pasta.path());
    escolhe(QStringLiteral("BOA.TXT"));
    processa(Resposta::Sim);

    EXPECT_TRUE(existe(QStringLiteral("BOA.OKK")));
    EXPECT_TRUE(existe(QStringLiteral("RUIM.ERR")));
    for (const char *n : {"0000094001", "0000094002", "0000094003"})
        EXPECT_EQ(status(QString::fromLatin1(n)), QString(QLatin1Char(' '))) << n;
    for (const char *n : {"0000095001", "0000095002"})
        EXPECT_FALSE(status(QString::fromLatin1(n)).has_value()) << n;
    EXPECT_EQ(ContaOrdens(banco()), ordensAntes + 3);
    // Six lines: BOA.TXT's three invoices at two lines each, none from the refused file.
    EXPECT_EQ(ContaLinhasOrdens(banco()), 6);
    const QStringList l = ocorrencias();
    ASSERT_FALSE(l.isEmpty());
    EXPECT_EQ(l.last(), QStringLiteral("Opções processadas."));
    // The refusal of RUIM.TXT appears exactly once among the occurrences.
    EXPECT_TRUE(l.filter(QStringLiteral("RUIM.TXT Formato Invalido - Renomeado para .ERR.")).size() == 1) << l.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(ui().File1->arquivos().isEmpty());
    EXPECT_EQ(fins, 0);
}

// The demo's order files import whole: the depositor 00002's two files order 140 fans.
TEST_F(ImportWindow, TheDemoOrderFilesImportWhole)
{
    // The demo's order files are copied per depositor folder, so renaming them during the import
    // leaves the source tree untouched.
    const QString origem = test::sourcePath(QStringLiteral("schema/demo/ordens"));
    for (const char *d : {"D00001", "D00002"}) {
        const QString sub = caminho(QString::fromLatin1(d));
        QDir().mkpath(sub);
        for (const QString &f : QDir(origem + QLatin1Char('/') + QString::fromLatin1(d)).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(origem + QLatin1Char('/') + QString::fromLatin1(d) + QLatin1Char('/') + f, sub + QLatin1Char('/') + f));
    }
    for (const char *d : {"D00001", "D00002"}) {
        SCOPED_TRACE(d);
        const QString sub = caminho(QString::fromLatin1(d));
        confirma(ui().txtUnidade, QStringLiteral("01"));
        // The depositor code comes from the folder name: "D00002".mid(1) is "00002".
        confirma(ui().txtCódigoEmpresa, QString::fromLatin1(d).mid(1));
        abrePasta(sub);
        escolhe(ui().File1->arquivos().value(0));
        // Answered Yes, so every file in the folder is imported. The list ends empty and no file
        // is refused with .ERR.
        processa(Resposta::Sim);
        EXPECT_TRUE(ui().File1->arquivos().isEmpty());
        EXPECT_TRUE(QDir(sub).entryList({QStringLiteral("*.ERR")}, QDir::Files).isEmpty());
    }
    EXPECT_EQ(ContaOrdens(banco(), QStringLiteral(" ")), 5);
    const dao::Recordset rs = banco().openRecordset(QStringLiteral(
        "SELECT SUM(QUANTIDADE_OE) AS Q FROM ORDEMEXPNF WHERE DEPOSITANTE = '00002' AND COD_ITEM = 'EL-VENTILAD     '"));
    EXPECT_EQ(Decimal::deValor(rs.value(QStringLiteral("Q"))), Decimal(140));
    // Exactly two boxes, one question per folder, so the import showed no other warning.
    EXPECT_TRUE(msgs.shown.size() == 2) << msgs.texts().join(QLatin1Char('|')).toStdString();   // the two questions
}

TEST_F(ImportWindow, FromItsMenuEntryTickedWhileOpenWithItsHelpCode)
{
    // Drops the fixture's own MDI area so that the window opens inside a real main window, reached
    // through its menu action.
    area.reset();
    mdiMain principal;
    principal.show();
    principal.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));
    QAction *entrada = principal.acao(QStringLiteral("mnuMovZQImp"));
    ASSERT_NE(entrada, nullptr);
    entrada->trigger();
    ASSERT_NE(principal.area()->activeSubWindow(), nullptr);
    janela = qobject_cast<frmMovZQImp *>(principal.area()->activeSubWindow()->widget());
    ASSERT_NE(janela, nullptr);
    // The window opened from the menu carries the function code "21".
    EXPECT_EQ(janela->codigoFuncao(), QStringLiteral("21"));
    // The menu entry is ticked while its window is open and unticked once the window has closed
    // after "&Fim".
    EXPECT_TRUE(entrada->isChecked());
    QTest::mouseClick(ui().cmdFim, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return principal.area()->subWindowList().isEmpty(); }));
    EXPECT_FALSE(entrada->isChecked());
    EXPECT_EQ(fins, 0);
}

}   // namespace
