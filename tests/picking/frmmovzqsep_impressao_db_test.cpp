// "&Imprimir Separação" of the service window: the picking list of the service's plan on the
// recorder (or a PDF file), the printed stamp written only once the job ended and only while
// the service is confirmed and open, and the interruption line when the window closes mid-job.

#include "FusoHorario.h"
#include "JanelaSeparacaoTeste.h"
#include "ScriptedPrintDialog.h"

#include "picking/ImpressaoServico.h"
#include "picking/ListaSeparacao.h"
#include "platform/Erro.h"
#include "stock/PostoEstoque.h"

#include <QDialog>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace zq;
using atendimento::Estado;

namespace {

const QString Numero = QStringLiteral("0000000001");

// A back-end that cannot take the document.
class DestinoFalho : public GravadorImpressao
{
public:
    void entrega(const DocumentoImpressao &) override
    {
        throw ErroExecucao(482, QStringLiteral("Erro de impressora: não foi possível iniciar a impressão"),
                           QStringLiteral("Impressora"));
    }
};

// A recorder that runs something when the document arrives (another station acting between the
// end of the job and the stamp).
class DestinoComAcao : public GravadorImpressao
{
public:
    void entrega(const DocumentoImpressao &d) override
    {
        GravadorImpressao::entrega(d);
        if (acao)
            acao();
    }
    std::function<void()> acao;
};

class ImpressaoJanela : public test::JanelaSeparacaoTeste
{
protected:
    // A service of depositor 00001 holding the order, in the state given, with a plan of two
    // items: rice from two locations, beans without origins.
    // 'n' numbers the service and its order (service 1 holds order 901).
    test::MontaAtendimento servicoComPlano(Estado estado, bool comItens = true, int n = 1)
    {
        numero = QString::number(n).rightJustified(10, QLatin1Char('0'));
        const QString oe = QString::number(900 + n).rightJustified(10, QLatin1Char('0'));
        ordem(oe, "1", "1", QDate(2024, 3, 1), {{"AD-ARROZ5KG", "12"}, {"AD-FEIJAO1KG", "3"}});
        test::MontaAtendimento m(banco(), tdb->serverKind(), numero, estado);
        m.ordem(oe);
        if (comItens) {
            m.plano(QStringLiteral("AD-ARROZ5KG"), QStringLiteral("12.000"), QStringLiteral("2.400"))
                .origem(QStringLiteral("AD-ARROZ5KG"), QStringLiteral("A-01-01"), QStringLiteral("L2023-1120"),
                        QStringLiteral("7.000"), QStringLiteral("EXP-01"))
                .origem(QStringLiteral("AD-ARROZ5KG"), QStringLiteral("A-01-02"), QStringLiteral("L2023-1120"),
                        QStringLiteral("5.000"), QStringLiteral("EXP-01"));
            m.plano(QStringLiteral("AD-FEIJAO1KG"), QStringLiteral("3.000"), QStringLiteral("3.000"));
        }
        return m;
    }
    atendimento::ChaveAtendimento chave()
    {
        return *atendimento::ChaveAtendimento::de(QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("00001"), numero);
    }
    atendimento::DatasAtendimento datas() { return *atendimento::LeDatas(PostoEstoque::daSessao(), chave()); }
    QString matriculaImpressao()
    {
        return banco()
            .openRecordset(Comando::selecao(QStringLiteral("MATR_IMPRESSAO"), QStringLiteral("ATENDIMENTO")).onde(chave().condicoes()).sql())
            .text(0)
            .trimmed();
    }
    // Every text line of the last document, header lines included.
    QStringList linhasImpressas()
    {
        QStringList out;
        for (const QStringList &p : dialogo.recorder->paginas())
            out += p;
        return out;
    }
    void imprime()
    {
        abre();
        seleciona(numero);
        ASSERT_TRUE(ui().cmdImprimir->isEnabled());
        ui().cmdImprimir->click();
    }
    void esperaJanelaLivre()
    {
        for (QPushButton *b : {ui().cmdImprimir, ui().cmdConsultar, ui().cmdLimpar, ui().cmdFim})
            EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        // The focus on "&Fim", which shows its hint (the area's focus child: a preview that
        // closed leaves the area inactive until it is activated again).
        EXPECT_EQ(area->focusWidget(), ui().cmdFim);
        EXPECT_NE(ui().lblComentário->text(), separacao::TextoImprimindo);
    }

    test::ScriptedPrintDialog dialogo;
    QString numero = Numero;
};

}   // namespace

TEST_F(ImpressaoJanela, PrintsThePlanAndStampsTheService)
{
    servicoComPlano(Estado::AImprimir);
    imprime();

    EXPECT_EQ(msgs.texts(), QStringList());
    ASSERT_EQ(dialogo.recorder->documentos.size(), 1);
    EXPECT_EQ(dialogo.recorder->documentos[0].orientacao, OrientacaoPaisagem);
    const QStringList linhas = linhasImpressas();
    EXPECT_TRUE(linhas[2].startsWith(separacao::TituloListaSeparacao)) << linhas[2].toStdString();
    EXPECT_TRUE(linhas[3].contains(QStringLiteral("ATENDIMENTO: 0000000001"))) << linhas[3].toStdString();
    // Rice with its two origins, beans without any, the total of 2.4 + 3 volumes.
    const QStringList corpo = linhas.mid(6);
    ASSERT_EQ(corpo.size(), 4) << corpo.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(corpo[0].startsWith(QStringLiteral("AD-ARROZ5KG")));
    EXPECT_EQ(corpo[0].mid(109).split(QLatin1Char(' '), Qt::SkipEmptyParts),
              QStringList({"A-01-01", "7,000", "L2023-1120"}));
    EXPECT_EQ(corpo[1].trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts),
              QStringList({"A-01-02", "5,000", "L2023-1120"}));
    EXPECT_TRUE(corpo[2].startsWith(QStringLiteral("AD-FEIJAO1KG")));
    EXPECT_LE(corpo[2].size(), 109);
    EXPECT_EQ(corpo[3], QString(73, QLatin1Char(' ')) + QStringLiteral("TOTAL DE VOLUMES:") + QString(16, QLatin1Char(' ')) +
                            QStringLiteral("5"));

    const atendimento::DatasAtendimento d = datas();
    EXPECT_EQ(atendimento::EstadoDe(d), Estado::AEncerrar);
    EXPECT_EQ(matriculaImpressao(), QStringLiteral("DEMO"));
    // The grid was filled again: "Impresso" shows the stamp's date.
    EXPECT_EQ(servico().textMatrix(1, 13), d.impressao.date().toString(QStringLiteral("dd/MM/yyyy")));
    esperaJanelaLivre();
}

TEST_F(ImpressaoJanela, AnEmptyPlanPrintsNothingAndIsStampedAllTheSame)
{
    servicoComPlano(Estado::AImprimir, false);
    imprime();
    EXPECT_EQ(msgs.texts(), QStringList());
    EXPECT_TRUE(dialogo.recorder->documentos.isEmpty());
    EXPECT_EQ(atendimento::EstadoDe(datas()), Estado::AEncerrar);
    esperaJanelaLivre();
}

TEST_F(ImpressaoJanela, PrintingAgainReplacesTheStamp)
{
    servicoComPlano(Estado::AEncerrar);   // printed on 01/03/2024 by the builder
    const QDateTime antiga = datas().impressao;
    ASSERT_TRUE(antiga.isValid());
    imprime();
    const QDateTime primeira = datas().impressao;
    EXPECT_GT(primeira, antiga);
    ui().cmdImprimir->click();
    const QDateTime segunda = datas().impressao;
    EXPECT_GE(segunda, primeira);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM ATENDIMENTO WHERE DEPOSITANTE = '00001'"), 1);   // the demo's 00004 aside
    ASSERT_EQ(dialogo.recorder->documentos.size(), 2);
    // The same list both times (the frame's clock aside).
    for (qsizetype k = 0; k < 2; ++k)
        dialogo.recorder->documentos[k].paginas[0].itens.removeAt(2);
    EXPECT_EQ(dialogo.recorder->documentos[0].paginas[0].itens.size(), dialogo.recorder->documentos[1].paginas[0].itens.size());
    for (qsizetype i = 0; i < dialogo.recorder->documentos[0].paginas[0].itens.size(); ++i)
        EXPECT_EQ(dialogo.recorder->documentos[0].paginas[0].itens[i].texto, dialogo.recorder->documentos[1].paginas[0].itens[i].texto);
    EXPECT_EQ(atendimento::EstadoDe(datas()), Estado::AEncerrar);
}

TEST_F(ImpressaoJanela, NothingPrintedNothingStamped)
{
    struct Caso {
        const char *nome;
        bool cancela;
        int orientacao;
    };
    int n = 0;
    for (const Caso c : {Caso{"the print dialog cancelled", true, OrientacaoPaisagem},
                         Caso{"No to the orientation question", false, OrientacaoRetrato}}) {
        SCOPED_TRACE(c.nome);
        servicoComPlano(Estado::AImprimir, true, ++n);
        dialogo.cancel = c.cancela;
        dialogo.orientation = c.orientacao;
        msgs.answers = {Resposta::Nao};
        imprime();
        EXPECT_TRUE(dialogo.recorder->documentos.isEmpty());
        EXPECT_FALSE(datas().impresso());
        EXPECT_TRUE(ui().cmdImprimir->isEnabled());
        EXPECT_TRUE(ui().cmdFim->isEnabled());
        EXPECT_EQ(fins, 0);
        area.reset();
        msgs.clear();
    }
}

TEST_F(ImpressaoJanela, APreviewClosedWithoutPrintingStampsNothing)
{
    class Previa : public test::ScriptedPrintDialog
    {
    public:
        std::shared_ptr<DestinoImpressao> visualizacao() const override { return std::make_shared<DestinoVisualizacao>(); }
    };
    Previa previa;   // the print dialog while it lives, with "Visualizar" chosen
    servicoComPlano(Estado::AImprimir);
    abre();
    seleciona(numero);
    ASSERT_TRUE(ui().cmdImprimir->isEnabled());
    bool mostrada = false;
    QTimer::singleShot(0, [&mostrada] {
        auto *dialogo = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialogo, nullptr);
        mostrada = true;
        dialogo->reject();
    });
    ui().cmdImprimir->click();
    EXPECT_TRUE(mostrada);
    EXPECT_EQ(msgs.texts(), QStringList());
    EXPECT_FALSE(datas().impresso());
    EXPECT_EQ(fins, 0);
    esperaJanelaLivre();
}

TEST_F(ImpressaoJanela, AnEndOfJobThatFailsStampsNothing)
{
    servicoComPlano(Estado::AImprimir);
    dialogo.target = std::make_shared<DestinoFalho>();
    imprime();
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::ErroPadrao);
    EXPECT_TRUE(msgs.shown[0].texto.contains(QStringLiteral("482"))) << msgs.shown[0].texto.toStdString();
    EXPECT_EQ(fins, 1);
    EXPECT_FALSE(datas().impresso());
    EXPECT_EQ(matriculaImpressao(), QString());
}

TEST_F(ImpressaoJanela, AServiceClosedByAnotherStationBeforeTheStampStaysUnstamped)
{
    servicoComPlano(Estado::AImprimir);
    outra = tdb->open();
    auto destino = std::make_shared<DestinoComAcao>();
    destino->acao = [this] {
        outra->execute(Comando::alteracao(QStringLiteral("ATENDIMENTO"))
                           .valor(QStringLiteral("DATA_ENCERRAMENTO"), DataHora(QDateTime(QDate(2024, 3, 2), QTime(8, 0))))
                           .onde(chave().condicoes())
                           .sql(tdb->serverKind()));
    };
    dialogo.target = destino;
    imprime();
    EXPECT_EQ(destino->documentos.size(), 1);
    EXPECT_EQ(msgs.texts(), QStringList());
    const atendimento::DatasAtendimento d = datas();
    EXPECT_FALSE(d.impresso());
    EXPECT_EQ(atendimento::EstadoDe(d), Estado::Encerrado);
    // The grid shows the service as it stands: closed, no list to print any more.
    EXPECT_EQ(servico().textMatrix(1, 14), QStringLiteral("02/03/2024"));
    EXPECT_EQ(servico().textMatrix(1, 13).trimmed(), QString());
    EXPECT_TRUE(janela->encerrado());
    EXPECT_FALSE(ui().cmdImprimir->isEnabled());
    EXPECT_TRUE(ui().cmdFim->isEnabled());
}

// Services stamped in the hour the station's zone skipped (São Paulo, 04/11/2018 00:00 to 00:59
// did not exist there, while the server's clock went through it): confirmed in that hour, the
// list is offered; closed in that hour, it is not, and the grid shows the stamps' dates.
TEST_F(ImpressaoJanela, AServiceStampedInTheSkippedHourIsPrintableOnlyUntilItIsClosed)
{
    if (!test::NoFusoHorario(QStringLiteral("America/Sao_Paulo")))
        return;
    const auto noSalto = [&](const QStringList &colunas) {
        Comando c = Comando::alteracao(QStringLiteral("ATENDIMENTO"));
        for (const QString &coluna : colunas)
            c.valor(coluna, DataHora(QDateTime(QDate(2018, 11, 4), QTime(0, 31, 0))));   // written by its fields
        banco().execute(c.onde(chave().condicoes()).sql(tdb->serverKind()));
    };
    servicoComPlano(Estado::Encerrado, true, 2);
    noSalto({QStringLiteral("DATA_CONFIRMACAO"), QStringLiteral("DATA_IMPRESSAO"), QStringLiteral("DATA_ENCERRAMENTO")});
    servicoComPlano(Estado::AImprimir, true, 1);
    noSalto({QStringLiteral("DATA_CONFIRMACAO")});

    abre();
    seleciona(numero);
    EXPECT_EQ(msgs.texts(), QStringList());
    EXPECT_EQ(servico().textMatrix(1, 12), QStringLiteral("04/11/2018"));
    EXPECT_TRUE(janela->confirmado());
    EXPECT_FALSE(janela->encerrado());
    EXPECT_TRUE(ui().cmdImprimir->isEnabled());

    ui().cmdLimpar->click();
    msgs.clear();
    seleciona(QStringLiteral("0000000002"));
    EXPECT_EQ(servico().textMatrix(1, 12), QStringLiteral("04/11/2018"));
    EXPECT_EQ(servico().textMatrix(1, 13), QStringLiteral("04/11/2018"));
    EXPECT_EQ(servico().textMatrix(1, 14), QStringLiteral("04/11/2018"));
    EXPECT_TRUE(janela->encerrado());
    EXPECT_FALSE(ui().cmdImprimir->isEnabled());
}

TEST_F(ImpressaoJanela, AnErrorMidJobEndsTheListWithTheInterruptionLine)
{
    servicoComPlano(Estado::AImprimir);
    // The program's end closes the main window, and with it the service window.
    defineFimPrograma([this] {
        ++fins;
        area->closeAllSubWindows();
    });
    abre();
    seleciona(numero);
    // The origins of the second item cannot be read.
    janela->leitorOrigens = [](const QString &item) {
        if (item.trimmed() == QLatin1String("AD-FEIJAO1KG"))
            throw ErroExecucao(3146, QStringLiteral("ODBC--falha na chamada."), QStringLiteral("DAO.Database"));
        return std::vector<separacao::OrigemPlano>{{QStringLiteral("A-01-01"), QStringLiteral("L1"), Decimal(12)}};
    };
    QPointer<frmMovZQSep> aberta(janela);
    ASSERT_TRUE(ui().cmdImprimir->isEnabled());
    ui().cmdImprimir->click();

    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].tipo, TipoCaixa::ErroPadrao);
    EXPECT_EQ(fins, 1);
    EXPECT_TRUE(!aberta || !aberta->isVisible());
    ASSERT_EQ(dialogo.recorder->documentos.size(), 1);
    const QStringList linhas = linhasImpressas();
    ASSERT_GE(linhas.size(), 8);
    EXPECT_TRUE(linhas[6].startsWith(QStringLiteral("AD-ARROZ5KG")));
    EXPECT_EQ(linhas.last(), separacao::TextoRelatorioInterrompido);
    EXPECT_FALSE(linhas.join(QLatin1Char('\n')).contains(separacao::TextoTotalVolumes));
    EXPECT_FALSE(datas().impresso());
}

// On the demo: a service confirmed through the window, its picking list printed to a PDF file.
TEST_F(ImpressaoJanela, TheDemosConfirmedServicePrintedToPdf)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString arquivo = pasta.filePath(QStringLiteral("separacao.pdf"));
    ordem(Oe, "1", "1", QDate(2024, 3, 1), {{"AD-ARROZ5KG", "12"}, {"AD-OLEO900", "20"}});
    servico(QStringLiteral("1"), Estado::AConfirmar, {Oe});
    abre();
    seleciona(numero);
    ASSERT_TRUE(ui().cmdConfirmar->isEnabled());
    ui().cmdConfirmar->click();
    ASSERT_EQ(msgs.texts(), QStringList());
    ASSERT_EQ(atendimento::EstadoDe(datas()), Estado::AImprimir);
    dialogo.target = std::make_shared<DestinoPdf>(arquivo);
    ASSERT_TRUE(ui().cmdImprimir->isEnabled());
    ui().cmdImprimir->click();
    EXPECT_EQ(msgs.texts(), QStringList());

    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(texto.contains(separacao::TituloListaSeparacao)) << texto.toStdString();
    EXPECT_TRUE(texto.contains(separacao::TextoTotalVolumes));
    for (const char *item : {"AD-ARROZ5KG", "AD-OLEO900"}) {
        const qsizetype i = texto.indexOf(QString::fromLatin1(item));
        ASSERT_GE(i, 0) << item;
        const QString linha = texto.mid(i, texto.indexOf(QLatin1Char('\n'), i) - i);
        EXPECT_TRUE(linha.contains(QRegularExpression(QStringLiteral("[A-Z]-\\d\\d-\\d\\d"), QRegularExpression::CaseInsensitiveOption))) << "first origin: " << linha.toStdString();
    }
    const atendimento::DatasAtendimento d = datas();
    EXPECT_TRUE(d.impresso());
    EXPECT_EQ(atendimento::NomeEstado(atendimento::EstadoDe(d)), QStringLiteral("A ENCERRAR"));
}
