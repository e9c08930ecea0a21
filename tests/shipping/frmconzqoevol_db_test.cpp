// The label window on the demo data with a fixture service (two carriers, an order of three
// volumes and one of one), typed into and clicked as a user does: the service check and its pick
// list, the grouped list with its bold cells, and the label run into a print folder of the test,
// with the program starter scripted (and once real, over a folder whose name holds shell text).

#include "ChamadorTeste.h"
#include "Expedicao.h"
#include "JanelaSobTeste.h"
#include "NumerosExpedicao.h"
#include "ScriptedStarter.h"

#include "core/db/Comando.h"
#include "core/dialogs/frmGridAll.h"
#include "core/grid/Grade.h"
#include "platform/Arquivos.h"
#include "platform/Cp1252.h"
#include "shipping/Etiquetas.h"
#include "shipping/frmConZQOeVol.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <stdexcept>
#include <sys/resource.h>

namespace zq {
namespace {

// OE99001: carrier 00200, volumes A 12, A 12, A 1; OE99002: carrier 00300, volume B 5 (B has no VNDADFIT
// row); OE99003: service 2, no volumes.

// The test's template: two fields on the first line, a quoted field with a comma and an accent,
// a name cut to 26, and two placeholders on one line (only the first of the list is replaced).
const QString Modelo = QStringLiteral("NF %NUMERO_NFF%,VOL %TOTALVOLUMES_OE%\r\n"
                                      "\"%DESCTRANSP%, É\"\r\n"
                                      "%DESCCLIENTE%|\r\n"
                                      "%EAN18PRODUTO%%COD_PRODUTO%\r\n");

QByteArray etiqueta(const QString &nf, const QString &volumes, const QString &transportadora, const QString &ean)
{
    const QString texto = QStringLiteral("NF ") + nf + QStringLiteral("\r\nVOL ") + volumes + QStringLiteral("\r\n")
                          + transportadora.leftJustified(26) + QStringLiteral(", É\r\n")
                          + QStringLiteral("CLIENTE COM NOME MUITO COM|\r\n") + ean + QStringLiteral("%COD_PRODUTO%\r\n");
    return paraCp1252(texto);
}

// The four labels of service 1, in the run's order.
QByteArray etiquetasServico()
{
    const QString ean = QStringLiteral("EAN-A").leftJustified(16);
    return etiqueta(OE99001, QStringLiteral("1/3"), QStringLiteral("TRANSPORTADORA TESTE"), ean)
           + etiqueta(OE99001, QStringLiteral("2/3"), QStringLiteral("TRANSPORTADORA TESTE"), ean)
           + etiqueta(OE99001, QStringLiteral("3/3"), QStringLiteral("TRANSPORTADORA TESTE"), ean)
           + etiqueta(OE99002, QStringLiteral("1/1"), QStringLiteral("TRANSPORTES RAPIDOS"), QString());
}

class JanelaEtiquetas : public test::JanelaSobTeste<frmConZQOeVol>
{
protected:
    void preparaDados() override
    {
        test::MontaExpedicao m(banco(), tdb->serverKind());
        m.ordens()
            .parceiro(QStringLiteral("C"), QStringLiteral("00100"), QStringLiteral("CLIENTE COM NOME MUITO COMPRIDO LTDA"))
            .transportadora(QStringLiteral("00300"), QStringLiteral("TRANSPORTES RAPIDOS"));
        m.item(QStringLiteral("A"), QStringLiteral("A-01"), 12)
            .item(QStringLiteral("B"), QStringLiteral("B-02"), 12)
            .ordem(OE99001, {{"A", "25"}})
            .ordem(OE99002, {{"B", "5"}}, false, QStringLiteral("00300"))
            .ordem(OE99003, {{"A", "2"}})
            .atendimento(QStringLiteral("1"), {OE99001, OE99002})
            .atendimento(QStringLiteral("2"), {OE99003}, atendimento::Estado::AConfirmar)
            .volume(OE99001, QStringLiteral("00001"), QStringLiteral("A"), QStringLiteral("12"), QStringLiteral("5.050"))
            .volume(OE99001, QStringLiteral("00002"), QStringLiteral("A"), QStringLiteral("12"), QStringLiteral("5.050"))
            .volume(OE99001, QStringLiteral("00003"), QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("5.050"))
            .volume(OE99002, QStringLiteral("00001"), QStringLiteral("B"), QStringLiteral("5"), QStringLiteral("2.000"));
        const QString k = tdb->serverKind();
        banco().execute(Comando::alteracao(QStringLiteral("VNDADFIT"))
                            .valor(QStringLiteral("ADFIT_COD_EXTERNO"), Texto(QStringLiteral("EAN-A"), 16))
                            .onde(QStringLiteral("ADFIT_COD_ITEM"), Texto(QStringLiteral("A"), 16))
                            .sql(k));
        banco().execute(Comando::exclusao(QStringLiteral("VNDADFIT"))
                            .onde(QStringLiteral("ADFIT_COD_ITEM"), Texto(QStringLiteral("B"), 16))
                            .sql(k));
        ASSERT_TRUE(pasta.isValid());
        sessao().DiretorioAnexos = pasta.path();
        etiquetas::defineHoraEstacao([] { return QTime(14, 7); });
    }
    void TearDown() override
    {
        etiquetas::defineHoraEstacao({});
        test::JanelaSobTeste<frmConZQOeVol>::TearDown();
    }

    // The template and the batch, named as given (the program finds them in any letter case).
    void instala(const QString &modelo = QStringLiteral("modetiqt.txt"), const QString &lote = QStringLiteral("zymzqcopy.bat"))
    {
        if (!modelo.isEmpty())
            grava(modelo, paraCp1252(Modelo));
        if (!lote.isEmpty())
            grava(lote, QByteArrayLiteral("exit 0\n"));
    }
    void grava(const QString &nome, const QByteArray &bytes)
    {
        QFile f(QDir(pasta.path()).filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray le(const QString &nome) const
    {
        QFile f(QDir(pasta.path()).filePath(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
    }
    // The label files of the folder, by name.
    QStringList arquivosEtiquetas() const
    {
        return QDir(pasta.path()).entryList({QStringLiteral("ET*.TXT")}, QDir::Files, QDir::Name);
    }
    // The name the server's day and the test's 14:07 give.
    QString nomeEsperado(const QString &sufixo = {}) const
    {
        return etiquetas::BaseArquivoEtiquetas(DataHoraServidor().date(), QTime(14, 7)) + sufixo + QStringLiteral(".TXT");
    }

    // Unit, depositor and service typed with Enter, the range left as it is.
    void seleciona(const QString &servico = QStringLiteral("1"))
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return foco() == ui().txtUnidade; }));
        digita(ui().txtUnidade, QStringLiteral("01"));
        enter();
        ASSERT_EQ(foco(), ui().txtCódigoEmpresa);
        digita(ui().txtCódigoEmpresa, QStringLiteral("1"));
        enter();
        ASSERT_EQ(foco(), ui().txtAtendimento);
        digita(ui().txtAtendimento, servico);
        enter();
        ASSERT_EQ(foco(), ui().txtOrdemExpInicial);
        enter();
        ASSERT_EQ(foco(), ui().txtOrdemExpFinal);
        enter();
        ASSERT_EQ(foco(), ui().cmdConsultar);
    }
    Grade &lista() { return *ui().grdconsultaT; }

    QTemporaryDir pasta;
    test::ScriptedStarter starter;
};

TEST_F(JanelaEtiquetas, ServiceCheckRefusesPadsAndItsPickListOffersServicesWithVolumes)
{
    abre();
    ASSERT_TRUE(QTest::qWaitFor([this] { return foco() == ui().txtUnidade; }));
    digita(ui().txtUnidade, QStringLiteral("01"));
    enter();
    digita(ui().txtCódigoEmpresa, QStringLiteral("1"));
    enter();
    ASSERT_EQ(foco(), ui().txtAtendimento);
    EXPECT_FALSE(ui().cmdConsultar->isEnabled());
    for (const char *texto : {"abc", "0", "-3"}) {
        msgs.clear();
        digita(ui().txtAtendimento, QString::fromLatin1(texto));
        enter();
        EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Nº de Atendimento inválido. Verifique e corrija")}) << texto;
        EXPECT_EQ(foco(), ui().txtAtendimento) << texto;
        EXPECT_FALSE(ui().cmdConsultar->isEnabled()) << texto;
    }

    // F2: the services with volumes and their states; a double click picks one, whose check
    // then runs through the Enter that follows.
    QStringList linhas;
    test::PressionaF2<frmGridAll>(*area, ui().txtAtendimento, [&](frmGridAll &escolha) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !escolha.preenchimentoPendente(); }));
        const Grade &g = *escolha.ui.grdconsulta;
        for (int l = 1; l < g.rows(); ++l)
            linhas << g.textMatrix(l, 0).trimmed() + QLatin1Char('/') + g.textMatrix(l, 1).trimmed();
        QPoint p;
        QWidget *w = escolha.ui.grdconsulta->localCelula(1, 0, &p);
        ASSERT_NE(w, nullptr);
        QTest::mouseDClick(w, Qt::LeftButton, {}, p);
    });
    EXPECT_EQ(linhas, QStringList{QStringLiteral("0000000001/A IMPRIMIR")});
    EXPECT_EQ(foco(), ui().txtOrdemExpInicial);
    EXPECT_EQ(ui().txtAtendimento->text(), QStringLiteral("0000000001"));
    EXPECT_TRUE(ui().cmdConsultar->isEnabled());
    EXPECT_FALSE(ui().cmdCalcular->isEnabled());
}

TEST_F(JanelaEtiquetas, ListGroupsVolumesByCarrierAndOrderWithBoldCells)
{
    abre();
    seleciona();
    clica(ui().cmdConsultar);
    ASSERT_TRUE(QTest::qWaitFor([this] { return lista().isVisible(); }));
    Grade &g = lista();
    EXPECT_EQ(g.fixedRows(), 3);
    EXPECT_EQ(linha(g, 0), (QStringList{"Unidade", "", "", "Transportadora", "", "", "", ""}));
    EXPECT_EQ(linha(g, 1), (QStringList{"", "", "", "Cliente", "Ordem de Exp.", "Número NF", "", ""}));
    EXPECT_EQ(linha(g, 2), (QStringList{"", "", "Produto", "", "U/M", "Peso Bruto Unit.", "Quantidade", "Peso Bruto"}));
    const QStringList transp1{"01", "T", "00200", "TRANSPORTADORA TESTE", "", "", "", ""};
    const QStringList ordem1{"", "C", "00100", "CLIENTE COM NOME MUITO COMPRIDO LTDA", OE99001, OE99001, "", ""};
    const QStringList volA12{"", "", "A", "ITEM DE TESTE A", "UN", "5,050", "12,000", "60,600"};
    const QStringList volA1{"", "", "A", "ITEM DE TESTE A", "UN", "5,050", "1,000", "5,050"};
    const QStringList transp2{"01", "T", "00300", "TRANSPORTES RAPIDOS", "", "", "", ""};
    const QStringList ordem2{"", "C", "00100", "CLIENTE COM NOME MUITO COMPRIDO LTDA", OE99002, OE99002, "", ""};
    const QStringList volB{"", "", "B", "ITEM DE TESTE B", "UN", "2,000", "5,000", "10,000"};
    const QList<QStringList> esperadas{transp1, ordem1, volA12, volA12, volA1, transp2, ordem2, volB};
    ASSERT_EQ(g.rows(), 3 + esperadas.size());
    for (int i = 0; i < esperadas.size(); ++i)
        EXPECT_EQ(linha(g, 3 + i), esperadas[i]) << "row " << 3 + i;
    // The carrier's and the customer's type, code and name are bold; the rest is not.
    for (int l : {3, 4, 8, 9})
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(g.cellFontBold(l, c), c >= 1 && c <= 3) << l << "/" << c;
    EXPECT_FALSE(g.cellFontBold(5, 2));
    EXPECT_TRUE(ui().cmdCalcular->isEnabled());
    EXPECT_TRUE(ui().cmdConsultar->isEnabled());

    // A change of the service hides the list and turns the labels off.
    digita(ui().txtAtendimento, QStringLiteral("2"));
    EXPECT_FALSE(lista().isVisible());
    EXPECT_FALSE(ui().cmdCalcular->isEnabled());
}

TEST_F(JanelaEtiquetas, LabelRunWritesOneFilledTemplatePerVolumeAndHandsTheFileToTheBatch)
{
    instala();
    abre();
    seleciona();
    clica(ui().cmdConsultar);
    ASSERT_TRUE(ui().cmdCalcular->isEnabled());
    msgs.clear();
    clica(ui().cmdCalcular);
    EXPECT_EQ(msgs.texts(), QStringList{TextoEtiquetasGeradas});
    ASSERT_EQ(arquivosEtiquetas(), QStringList{nomeEsperado()});
    const QByteArray primeiro = le(nomeEsperado());
    EXPECT_EQ(primeiro, etiquetasServico());
    ASSERT_EQ(starter.started.size(), 1);
    const QString arquivo = QDir(pasta.path()).filePath(nomeEsperado());
    EXPECT_EQ(starter.started[0].programa, QStringLiteral("/bin/sh"));
    EXPECT_EQ(starter.started[0].argumentos, (QStringList{QDir(pasta.path()).filePath(QStringLiteral("zymzqcopy.bat")), arquivo}));
    EXPECT_EQ(starter.started[0].pasta, pasta.path());
    // Ordinary permissions: the batch may read the file under another account.
    EXPECT_TRUE(QFile::permissions(arquivo) & QFileDevice::ReadGroup);
    EXPECT_TRUE(ui().cmdCalcular->isEnabled());
    EXPECT_TRUE(ui().cmdLimpar->isEnabled());

    // The same minute again: a second file, the first left as it was.
    msgs.clear();
    clica(ui().cmdCalcular);
    EXPECT_EQ(msgs.texts(), QStringList{TextoEtiquetasGeradas});
    EXPECT_EQ(arquivosEtiquetas(), (QStringList{nomeEsperado(), nomeEsperado(QStringLiteral("_2"))}));
    EXPECT_EQ(le(nomeEsperado()), primeiro);
    EXPECT_EQ(le(nomeEsperado(QStringLiteral("_2"))), etiquetasServico());
    ASSERT_EQ(starter.started.size(), 2);
    EXPECT_EQ(starter.started[1].argumentos.value(1), QDir(pasta.path()).filePath(nomeEsperado(QStringLiteral("_2"))));
}

TEST_F(JanelaEtiquetas, NameTakenInAnotherCaseIsNotReused)
{
    instala();
    grava(nomeEsperado().toLower(), QByteArrayLiteral("de outra estação"));
    abre();
    seleciona();
    clica(ui().cmdConsultar);
    clica(ui().cmdCalcular);
    EXPECT_EQ(le(nomeEsperado().toLower()), QByteArrayLiteral("de outra estação"));
    EXPECT_EQ(le(nomeEsperado(QStringLiteral("_2"))), etiquetasServico());
}

TEST_F(JanelaEtiquetas, EmptySelectionWritesNoFileAndStartsNoBatch)
{
    instala();
    abre();
    seleciona(QStringLiteral("2"));
    clica(ui().cmdConsultar);
    // One blank row, and no labels to write.
    EXPECT_EQ(lista().rows(), 4);
    EXPECT_FALSE(ui().cmdCalcular->isEnabled());
    // The run itself, as "&Gera Etiquetas" runs it.
    msgs.clear();
    ASSERT_EQ(janela->protege([this] { janela->geraEtiquetas(); }), std::nullopt);
    EXPECT_EQ(msgs.texts(), QStringList{TextoSemVolumesImprimir});
    EXPECT_TRUE(arquivosEtiquetas().isEmpty());
    EXPECT_TRUE(starter.started.isEmpty());
}

// A template missing, empty, blank or unreadable, a missing batch, a batch that does not start, a
// folder that is no folder. A template that gives no label is refused before any file is made.
TEST_F(JanelaEtiquetas, RunEndsWithTheOrientationMessageAndNoBatch)
{
    enum class Modelo { Normal, Ausente, Vazio, EmBranco, Ilegivel };
    struct Caso {
        const char *nome;
        Modelo modelo;
        bool lote, inicia, pastaValida;
        QString mensagem;
        bool arquivoCompleto;   // the label file is left and holds every label; else no label file
    };
    const Caso casos[] = {
        {"template missing", Modelo::Ausente, true, true, true, TextoOrientacaoImpressao, false},
        {"template empty", Modelo::Vazio, true, true, true, TextoOrientacaoImpressao, false},
        {"template of blanks and line ends", Modelo::EmBranco, true, true, true, TextoOrientacaoImpressao, false},
        {"template unreadable", Modelo::Ilegivel, true, true, true, TextoOrientacaoImpressao, false},
        {"batch missing", Modelo::Normal, false, true, true, TextoOrientacaoImpressao, true},
        {"batch not started", Modelo::Normal, true, false, true, TextoOrientacaoImpressao, true},
        {"no folder", Modelo::Normal, true, true, false, TextoDiretorioImpressaoInvalido, false},
    };
    abre();
    seleciona();
    clica(ui().cmdConsultar);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        for (const QString &f : QDir(pasta.path()).entryList(QDir::Files | QDir::System))
            QFile::remove(QDir(pasta.path()).filePath(f));
        instala(c.modelo == Modelo::Normal ? QStringLiteral("MODETIQT.TXT") : QString(),
                c.lote ? QStringLiteral("ZYMZQCOPY.BAT") : QString());
        if (c.modelo == Modelo::Vazio)
            grava(QStringLiteral("MODETIQT.TXT"), QByteArray());
        if (c.modelo == Modelo::EmBranco)
            grava(QStringLiteral("MODETIQT.TXT"), QByteArrayLiteral("  \r\n\r\n \t\r\n"));
        // A file the system lists but will not read (tests run as root, whom no rights bit stops):
        // the warning goes on with the file and the system's reason, as a file failure words them.
        QString mensagem = c.mensagem;
        if (c.modelo == Modelo::Ilegivel) {
            const QString modelo = QDir(pasta.path()).filePath(QStringLiteral("MODETIQT.TXT"));
            ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), modelo));
            try {
                LeArquivo(modelo);
                ADD_FAILURE() << "the template was read";
            } catch (const ErroArquivo &e) {
                mensagem = TextoOrientacaoIlegivel.arg(TextoFalhaLeituraArquivo.arg(modelo, e.motivo()));
            }
        }
        sessao().DiretorioAnexos = c.pastaValida ? pasta.path() : QDir(pasta.path()).filePath(QStringLiteral("MODETIQT.TXT"));
        starter.started.clear();
        starter.succeeds = c.inicia;
        msgs.clear();
        clica(ui().cmdCalcular);
        EXPECT_EQ(msgs.texts(), QStringList{mensagem});
        EXPECT_EQ(fins, 0);
        const bool chamou = !starter.started.isEmpty();
        EXPECT_EQ(chamou, !c.inicia) << "only the start that failed was tried";
        EXPECT_TRUE(ui().cmdLimpar->isEnabled() && ui().cmdFim->isEnabled() && ui().cmdConsultar->isEnabled());
        if (!c.arquivoCompleto) {
            EXPECT_TRUE(arquivosEtiquetas().isEmpty());
            continue;
        }
        ASSERT_EQ(arquivosEtiquetas(), QStringList{nomeEsperado()});
        EXPECT_EQ(le(nomeEsperado()), etiquetasServico());
    }
    // Everything in place again: the next run works.
    sessao().DiretorioAnexos = pasta.path();
    instala(QStringLiteral("MODETIQT.TXT"), QStringLiteral("ZYMZQCOPY.BAT"));
    starter.succeeds = true;
    starter.started.clear();
    msgs.clear();
    clica(ui().cmdCalcular);
    EXPECT_EQ(msgs.texts(), QStringList{TextoEtiquetasGeradas});
    EXPECT_EQ(le(nomeEsperado()), etiquetasServico());
    EXPECT_EQ(starter.started.size(), 1);
}

// An error the run does not expect: the standard box, once more naming the installation (the batch
// never started), and the end of the program; the label file begun is removed.
TEST_F(JanelaEtiquetas, UnexpectedErrorShowsTheBoxTwiceAndEndsTheProgram)
{
    instala();
    abre();
    seleciona();
    clica(ui().cmdConsultar);
    // Not a failed database call: an error of the program itself in a volume's look-up.
    banco().setStatementHook([](const QString &sql, dao::HookStage) {
        if (sql.contains(QLatin1String("VNDADFIT")))
            throw std::runtime_error("unexpected");
    });
    msgs.clear();
    clica(ui().cmdCalcular);
    banco().setStatementHook({});
    ASSERT_EQ(msgs.shown.size(), 2) << msgs.texts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::ErroPadrao);
    EXPECT_FALSE(msgs.shown[0].texto.contains(ContextoInstalacao));
    EXPECT_EQ(msgs.shown[1].tipo, TipoCaixa::ErroPadrao);
    EXPECT_TRUE(msgs.shown[1].texto.contains(ContextoInstalacao));
    EXPECT_EQ(fins, 1);
    EXPECT_TRUE(starter.started.isEmpty());
    EXPECT_TRUE(arquivosEtiquetas().isEmpty());
}

// A failed database call in the run (a table gone, a full disk): the standard box once, the
// window usable, no label file and no batch; the program goes on.
TEST_F(JanelaEtiquetas, FailedDatabaseCallShowsTheBoxAndTheWindowGoesOn)
{
    instala();
    abre();
    seleciona();
    clica(ui().cmdConsultar);
    banco().execute(QStringLiteral("DROP TABLE VNDADFIT"));
    msgs.clear();
    clica(ui().cmdCalcular);
    ASSERT_EQ(msgs.shown.size(), 1) << msgs.texts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::ErroPadrao);
    EXPECT_TRUE(msgs.shown[0].texto.contains(QStringLiteral("3146")));
    EXPECT_EQ(fins, 0);
    EXPECT_TRUE(starter.started.isEmpty());
    EXPECT_TRUE(arquivosEtiquetas().isEmpty());
    EXPECT_TRUE(ui().cmdCalcular->isEnabled());
    EXPECT_TRUE(ui().cmdFim->isEnabled());
}

// The print folder's disk is full (or its share read-only): the label file cannot be written. A
// warning names the file and the system's reason, the window stays usable, nothing of the run is
// left in the folder and no batch starts; once the folder takes files again the run works.
TEST_F(JanelaEtiquetas, PrintFolderThatCannotBeWrittenWarnsAndTheWindowGoesOn)
{
    instala();
    abre();
    seleciona();
    clica(ui().cmdConsultar);
    const QStringList antes = QDir(pasta.path()).entryList(QDir::Files);
    {
        // No byte more in any file of this process while the run writes: the label file is made,
        // its labels are refused as a full disk refuses them.
        rlimit limite{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limite), 0);
        const rlimit cheio{0, limite.rlim_max};
        const auto sinal = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &cheio), 0);
        msgs.clear();
        clica(ui().cmdCalcular);
        setrlimit(RLIMIT_FSIZE, &limite);
        std::signal(SIGXFSZ, sinal);
    }
    const QString arquivo = QDir(pasta.path()).filePath(nomeEsperado());
    ASSERT_EQ(msgs.shown.size(), 1) << msgs.texts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::Aviso);
    EXPECT_EQ(msgs.shown[0].texto, TextoFalhaGravacaoArquivo.arg(arquivo, TextoArquivoGrandeDemais));
    EXPECT_EQ(fins, 0) << "the program goes on";
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), antes) << "no label file, whole or partial";
    EXPECT_TRUE(starter.started.isEmpty());
    EXPECT_TRUE(ui().cmdLimpar->isEnabled() && ui().cmdFim->isEnabled() && ui().cmdConsultar->isEnabled());

    msgs.clear();
    clica(ui().cmdCalcular);
    EXPECT_EQ(msgs.texts(), QStringList{TextoEtiquetasGeradas});
    EXPECT_EQ(le(nomeEsperado()), etiquetasServico());
    EXPECT_EQ(starter.started.size(), 1);
}

// The real starter, on a print folder whose name holds a blank and shell text: the batch gets the
// label file's path as its one argument, and nothing else runs.
TEST_F(JanelaEtiquetas, RealStarterHandsTheBatchOneArgumentWhateverTheFolderHolds)
{
    defineProcessos(nullptr);
    const QString nome = QStringLiteral("pasta de $(touch x) impressão");
    ASSERT_TRUE(QDir(pasta.path()).mkdir(nome));
    const QString impressao = QDir(pasta.path()).filePath(nome);
    sessao().DiretorioAnexos = impressao;
    {
        QFile m(QDir(impressao).filePath(QStringLiteral("MODETIQT.TXT")));
        ASSERT_TRUE(m.open(QIODevice::WriteOnly));
        m.write(paraCp1252(Modelo));
        QFile b(QDir(impressao).filePath(QStringLiteral("ZYMZQCOPY.BAT")));
        ASSERT_TRUE(b.open(QIODevice::WriteOnly));
        b.write("printf '%s\\n' \"$#\" \"$1\" > recebido.tmp && mv recebido.tmp recebido\n");
    }
    abre();
    seleciona();
    clica(ui().cmdConsultar);
    clica(ui().cmdCalcular);
    EXPECT_EQ(msgs.texts(), QStringList{TextoEtiquetasGeradas});
    const QString recebido = QDir(impressao).filePath(QStringLiteral("recebido"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(recebido); }, 10000));
    QFile r(recebido);
    ASSERT_TRUE(r.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(r.readAll()),
              QStringLiteral("1\n") + QDir(impressao).filePath(nomeEsperado()) + QLatin1Char('\n'));
    EXPECT_FALSE(QFile::exists(QDir(impressao).filePath(QStringLiteral("x"))));
    EXPECT_FALSE(QFile::exists(QDir(pasta.path()).filePath(QStringLiteral("x"))));
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("x"))));
    defineProcessos(&starter);
}

}   // namespace
}   // namespace zq
